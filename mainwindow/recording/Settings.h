#pragma once
// The recording parameter block: every setting the main window writes to a logger and
// reads back, as the logger holds it, and the frames and EEPROM cells that carry it;
// a parameter read's replies, each decoded once into what the window shows.
// The window only moves these structs to and from its controls.
#include "link/protocol/ByteOrder.h"
#include "link/protocol/Calibration.h"
#include "link/protocol/Replies.h"
#include "link/protocol/TrameCommande.h"

#include <QByteArray>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace recording {

// EEPROM cells of the settings kept there (little-endian; the two reals are IEEE single).
inline constexpr uint16_t kAdressePoidsImpulsion = 112;
inline constexpr uint16_t kAdresseHorloge24h = 116;
inline constexpr uint16_t kAdresseUniteImpulsion = 117;
inline constexpr uint16_t kAdresseTempsDebit = 125;
inline constexpr int kLongueurUniteImpulsion = 8;
inline constexpr int kLongueurCommentaire = 14;
// The flow time bases of the entries of the time-base list, in seconds.
inline constexpr std::array<float, 4> kTempsDebit = {1, 60, 3600, 86400};

struct Settings {
    uint32_t depart = 0;       // programmed start, logger time
    uint16_t periode = 0;      // sampling period, eighths of a second
    loggerlink::ModeByte mode; // threshold mode and direction, memory, one-shot, absolute
    uint16_t seuil1 = 0;       // raw sensor points
    uint16_t seuil2 = 0;
    int echelle = 0;                   // scale index, 0 to 15
    int unite = 0;                     // unit index, 0 to 15
    bool chargeRapide = false;         // written, never read back
    uint16_t periodeDeclenchement = 0; // sampling period after a trigger, eighths
    QByteArray commentaire;            // up to 14 ANSI bytes; blanks fill the rest
    bool horloge24h = true;
    std::optional<float> poidsImpulsion; // no value: the logger keeps its own
    QByteArray uniteImpulsion;           // up to 8 ANSI bytes; blanks fill the rest
    std::optional<float> tempsDebit;     // 1, 60, 3600 or 86400 s; no value: kept

    friend bool operator==(const Settings&, const Settings&) = default;
};

// The five frames of a write, in the order sent: start and period (1), mode (3), clock
// and trigger period (7), comment characters 1-7 (11) and 8-14 (12). maintenant is the
// PC's time as a logger count, taken when the clock frame is built.
std::array<loggerlink::TrameCommande, 5> TramesEcriture(const Settings& r, uint32_t maintenant);

struct EepromByte {
    uint16_t adresse;
    uint8_t valeur;
    friend bool operator==(const EepromByte&, const EepromByte&) = default;
};
// The EEPROM bytes of a write, in the order sent: the 12 h / 24 h cell, the pulse weight
// (when it has a value), the pulse unit, the flow time base (when it has a value).
std::vector<EepromByte> OctetsEEprom(const Settings& r);

// The comment or the pulse unit as the logger stores it: the ANSI bytes cut to length,
// blanks past the end.
QByteArray Complete(const QByteArray& texte, int longueur);

// What the calibration requests of a parameter read gave.
struct CalibrationRead {
    // The calibration their replies make; none: a reply without its echo, or a point
    // being calibrated, leaves the one known.
    std::optional<loggerlink::Etalonnage> etalonnage;
    bool ligne = false;   // the report gives the calibration's line
    bool enCours = false; // the logger was calibrating a point: the read stopped there
};

// A parameter read as the logger answered it. Each reply that came is marked answered;
// its fields are taken when it carries its echo (the comment replies need none). The
// fields of a reply not taken keep their defaults: the window keeps what it showed.
struct ParameterRead {
    Settings reglages;          // chargeRapide is never read
    bool horloge24hLue = false; // reglages.horloge24h came from the logger
    loggerlink::IdentityReply identite{};
    uint32_t serie = 0;
    loggerlink::CalibrationDateReply dateEtalonnage{};
    CalibrationRead etalonnage;
    uint32_t prochaineMesure = 0; // of the period reply
    uint8_t nombreMesures = 0;
    uint32_t horloge = 0; // of the clock reply
    bool carteSD = false;
    std::bitset<32> repondues; // by command code
    std::bitset<32> prises;

    bool Repondue(loggerlink::Commande c) const { return c < repondues.size() && repondues.test(c); }
    bool Prise(loggerlink::Commande c) const { return c < prises.size() && prises.test(c); }
};

// The replies of the settings, in the order a read asks for them, after the identity, the
// serial number and the calibration.
inline constexpr std::array<loggerlink::Commande, 6> kCommandesReglages = {
    loggerlink::CmdLitPeriode, loggerlink::CmdLitDepart,       loggerlink::CmdLitMode,
    loggerlink::CmdLitHorloge, loggerlink::CmdLitCommentaire1, loggerlink::CmdLitCommentaire2};
// The EEPROM cells a read takes, in its order.
inline constexpr std::array<uint16_t, 4> kCellulesLues = {kAdresseHorloge24h, kAdressePoidsImpulsion,
                                                          kAdresseUniteImpulsion, kAdresseTempsDebit};

// One reply of a read (codes 9, 6, 28 and those of kCommandesReglages) taken into l.
// False, with only the answer marked, when a reply that carries its echo (all but 13 and
// 14) does not; false, and l unchanged, for a code a read does not send this way.
bool LitReponse(ParameterRead& l, loggerlink::Commande code, loggerlink::ReplyBytes reponse);
// The fields of the 8 EEPROM bytes read at adresse, a cell of kCellulesLues.
void LitEEprom(ParameterRead& l, uint16_t adresse, const std::array<uint8_t, 8>& octets);
// The comment as far as its two parts came, in order: 0, 7 or 14 bytes.
QByteArray CommentaireLu(const ParameterRead& l);

} // namespace recording
