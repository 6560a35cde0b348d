#pragma once
// The logger commands shared by the windows: the header exchange Envoi_Entete, the
// identity readers, the calibration point, the internal EEPROM, the context command,
// the memory pointers and single flash records. Each builds its frames with
// TrameCommande.h and reads its replies with Replies.h over the one Multiusb; those
// that open the link do so through a Session.
#include "link/Multiusb.h"
#include "link/Session.h"
#include "link/protocol/ByteOrder.h"
#include "link/protocol/Calibration.h"
#include "link/protocol/DeviceState.h"
#include "link/protocol/Pointers.h"
#include "link/protocol/Replies.h"
#include "link/protocol/TrameCommande.h"
#include "platform/clock/Clock.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace loggerlink {

// T(key): the key's text in the main window's language for the connected device type.
using Translate = std::function<QString(const QString& cle)>;

using EightBytes = std::array<uint8_t, 8>;

// What Lecture_Pointeurs read, for the main window to show. Each step stops the read at
// a missing reply, so a later field is empty when an earlier one is.
struct PointerRead {
    std::optional<PointerReply> ecriture;   // the write pointer's page and offset
    std::optional<PointerReply> lecture;    // the read pointer's page and offset
    std::optional<Remplissage> remplissage; // both pointers read: the fill of the gauges
    bool depuis211 = false;                 // firmware 2.11 or later (counts records only)
};

class TavroCommands {
public:
    // horloge: what the pauses after some writes go through.
    TavroCommands(Multiusb& usb, DeviceState& etat, Translate T, platform::Clock& horloge);

    // Writes [code, extracode, 0 x 6] and reads the command's reply into buffer elements
    // 1 on (r0 in element 1, see ByteOrder.h). No reply: false, buffer untouched. Neither
    // opens nor closes the link.
    bool Envoi_Entete(uint8_t code, TamponEntete& buffer, bool erreur, uint8_t extracode = 0);

    // Identity readers: each opens and closes the link; "" when the logger did not
    // answer with the echo, and no message.
    QString LitNumeroSerieTavro();
    // Clears TimeOut first. On a reply: ELocal := true and VersionAppareil updated.
    QString LitVersionTavro(bool& ELocal);
    QString LitTypeTavro();

    // One calibration point (request 26; point 0 is a one-point logger's, 1 or 2 one of
    // two) on the caller's link, without a message when it goes unanswered: no value.
    std::optional<CalibrationPointRead> LitPointEtalonnage(uint8_t point);

    // The 8 EEPROM bytes at offset to offset + 7; no value when the link failed (the link
    // is then closed). init: open and close the link here, else the caller holds it.
    std::optional<EightBytes> LitEEpromInterne(uint16_t offset, bool init);

    // The caller holds the link for these.
    uint8_t EcritEEpromInterne(uint16_t offset, uint8_t Valeur);
    void ForceContexte();

    // Reads both pointers, then re-reads the version on an opening of its own, and works
    // out the fill against the gauge's maximum. Does not clear TimeOut first.
    PointerRead Lecture_Pointeurs(double maximumProgressBar1);

    // One flash record: the read gives the 8 bytes at page and offset; the write sends
    // Valeurs 0 to 6 and then the address (Valeurs 7 travels in neither frame) and is
    // false when the logger stopped answering. No value / false: the link failed.
    std::optional<EightBytes> Memoire_Flash(uint16_t page, uint16_t offset);
    bool Memoire_Flash(uint16_t page, uint16_t offset, std::span<const uint8_t, 8> Valeurs);

    // Writes trame, waits attente ms when asked, reads the reply of its command (byte 0,
    // LongueurReponse); a missing reply shows "Tavro Absent" when show is set. The caller
    // holds the link.
    std::vector<uint8_t> Echange(std::span<const uint8_t> trame, bool show = true, int attente = 0);

private:
    QString Absent() const;
    // Single exchange on its own opening; the reply, or nothing without the echo.
    std::optional<TamponEntete> LitIdentite(uint8_t code, Session::Opening debut);
    // One pointer exchange: the boxes take the reply whatever r0 was, position only
    // follows a reply with its echo. No value: no reply.
    std::optional<PointerReply> LitPointeur(Commande code, double& position);

    Multiusb& usb_;
    DeviceState& etat_;
    Translate T_;
    platform::Clock& horloge_;
    double positionEcriture_ = 0; // last pointer positions that came with their echo
    double positionLecture_ = 0;
};

} // namespace loggerlink
