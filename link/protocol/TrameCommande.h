#pragma once
// Request frames of the logger protocol. Every request is one 8-byte write (the
// read-out request alone is 2 bytes); byte 0 is the command code, bytes 1 to 7 carry
// the command's data and its filler, 0x20 or 0 as each command has it. Multi-byte
// numbers are big-endian unless a builder says otherwise.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <span>

namespace loggerlink {

using TrameCommande = std::array<uint8_t, 8>;
using TrameLecture = std::array<uint8_t, 2>;

enum Commande : uint8_t {
    CmdEcritDepart = 1,
    CmdLitPeriode = 2,
    CmdEcritMode = 3,
    CmdLitMode = 4,
    CmdEcritNumeroSerie = 5,
    CmdLitNumeroSerie = 6,
    CmdEcritHorloge = 7,
    CmdLitHorloge = 8,
    CmdLitIdentite = 9,
    CmdLitEnregistrement = 10,
    CmdEcritCommentaire1 = 11,
    CmdEcritCommentaire2 = 12,
    CmdLitCommentaire1 = 13,
    CmdLitCommentaire2 = 14,
    CmdRazNumeroSerie = 15,
    CmdLitDepart = 17,
    CmdEcritFlashDonnees = 18,
    CmdEcritFlashAdresse = 19,
    CmdLitFlash = 20, // also the flow test
    CmdLitPointeurEcriture = 21,
    CmdLitPointeurLecture = 22,
    CmdEcritPointEtalonnage = 24,
    CmdSortieEtalonnage = 25,
    CmdLitEtalonnage = 26,
    CmdEcritDateEtalonnage = 27,
    CmdLitDateEtalonnage = 28,
    CmdLitEEprom = 29, // also the self-test
    CmdEcritEEprom = 30,
    CmdEcritCorrectionTemps = 31,
    CmdLitDetectionCapteur = 32,
    CmdForceContexte = 99,
};

// Reply length of each command, in bytes.
int LongueurReponse(Commande code);
// The reply length of a request: its command's, from byte 0.
inline int LongueurReponse(std::span<const uint8_t> trame)
{
    return LongueurReponse(static_cast<Commande>(trame[0]));
}

// Mode byte of commands 3 and 4.
enum class ThresholdMode : uint8_t { Aucun = 0, Un = 1, Bande = 2 };
struct ModeByte {
    ThresholdMode seuil = ThresholdMode::Aucun;
    bool dessus = false;   // above the threshold (band: outside); else below (band: inside)
    bool tournant = false; // rotating memory; else it stops when full
    bool unCoup = false;   // one-shot
    bool absolu = false;   // absolute pressure
    friend bool operator==(const ModeByte&, const ModeByte&) = default;
};
uint8_t ComposeMode(const ModeByte& m);
// Bit 1 is read first, so 11 reads as a band.
ModeByte DecomposeMode(uint8_t octet);

// Scale byte of commands 3, 4, 27 and 28: scale index x 16 + unit index, both 0 to 15.
uint8_t ComposeEchelle(int echelle, int unite);
inline int EchelleDe(uint8_t octet)
{
    return octet >> 4;
}
inline int UniteDe(uint8_t octet)
{
    return octet & 0x0F;
}

// [code, parametre, 0 x 6]: every plain read command and the commands without data.
TrameCommande TrameEntete(uint8_t code, uint8_t parametre = 0);

TrameCommande TrameEcritDepart(uint32_t depart, uint16_t periode);
TrameCommande TrameEcritMode(uint8_t mode, uint16_t seuil1, uint16_t seuil2, uint8_t echelle,
                             bool chargeRapide);
TrameCommande TrameEcritNumeroSerie(uint32_t numero);
TrameCommande TrameEcritHorloge(uint32_t maintenant, uint16_t periodeDeclenchement);
// partie 1 carries characters 1-7 (command 11), partie 2 characters 8-14 (command 12);
// texteAnsi is the comment in the ANSI code page, 0x20 past its end.
TrameCommande TrameEcritCommentaire(int partie, const QByteArray& texteAnsi);
TrameCommande TrameRazNumeroSerie();
// [10, 1] restarts the read-out stream, [10, 0] advances it.
TrameLecture TrameLitEnregistrement(bool premier);
TrameCommande TrameEcritFlashDonnees(std::span<const uint8_t, 7> octets);
TrameCommande TrameEcritFlashAdresse(uint16_t page, uint16_t offset);
TrameCommande TrameLitFlash(uint16_t page, uint16_t offset);
TrameCommande TrameTestDebit(bool marche);
// The bytes of this frame that carry nothing go out as 0.
TrameCommande TrameEcritPointEtalonnage(uint16_t reference, uint8_t point);
TrameCommande TrameEcritDateEtalonnage(uint32_t maintenant, uint8_t echelle);
TrameCommande TrameLitEEprom(uint16_t adresse);
TrameCommande TrameAutoTest();
TrameCommande TrameEcritEEprom(uint16_t adresse, uint8_t valeur);
// The correction travels little-endian, as 32-bit two's complement.
TrameCommande TrameEcritCorrectionTemps(int32_t correction);
TrameCommande TrameLitDetectionCapteur();
TrameCommande TrameForceContexte();

} // namespace loggerlink
