#pragma once
// The recording parameter block: every setting the main window writes to a logger and
// reads back, as the logger holds it, and the frames and EEPROM cells that carry it.
// The window only moves this struct to and from its controls.
#include "link/Octets.h"
#include "link/TrameCommande.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace enregistrement {

// EEPROM cells of the settings kept there (little-endian; the two reals are IEEE single).
inline constexpr uint16_t kAdresseHorloge24h = 116;
inline constexpr uint16_t kAdresseUniteImpulsion = 117;
inline constexpr int kLongueurUniteImpulsion = 8;
inline constexpr int kLongueurCommentaire = 14;
// The flow time bases of the entries of the time-base list, in seconds.
inline constexpr std::array<float, 4> kTempsDebit = {1, 60, 3600, 86400};

struct Reglages {
    uint32_t depart = 0;     // programmed start, logger time
    uint16_t periode = 0;    // sampling period, eighths of a second
    liaison::OctetMode mode; // threshold mode and direction, memory, one-shot, absolute
    uint16_t seuil1 = 0;     // raw sensor points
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

    friend bool operator==(const Reglages&, const Reglages&) = default;
};

// The five frames of a write, in the order sent: start and period (1), mode (3), clock
// and trigger period (7), comment characters 1-7 (11) and 8-14 (12). maintenant is the
// PC's time as a logger count, taken when the clock frame is built.
std::array<liaison::TrameCommande, 5> TramesEcriture(const Reglages& r, uint32_t maintenant);

struct OctetEEprom {
    uint16_t adresse;
    uint8_t valeur;
    friend bool operator==(const OctetEEprom&, const OctetEEprom&) = default;
};
// The EEPROM bytes of a write, in the order sent: the 12 h / 24 h cell, the pulse weight
// (when it has a value), the pulse unit, the flow time base (when it has a value).
std::vector<OctetEEprom> OctetsEEprom(const Reglages& r);

// The comment or the pulse unit as the logger stores it: the ANSI bytes cut to length,
// blanks past the end.
QByteArray Complete(const QByteArray& texte, int longueur);

// The fields of one read reply (codes 2, 17, 4, 8, 13, 14) taken into r. False, and r
// unchanged, when a reply that carries its echo (all but 13 and 14) does not.
bool LitReponse(Reglages& r, liaison::Commande code, liaison::Reponse reponse);
// The fields of the 8 EEPROM bytes read at adresse (116, 117, or a real's cell 112 or 125).
void LitEEprom(Reglages& r, uint16_t adresse, const std::array<uint8_t, 8>& octets);

} // namespace enregistrement
