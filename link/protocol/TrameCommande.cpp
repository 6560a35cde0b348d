/*
 * Builds the request frames for the logger and gives the length of the reply each command expects.
 * An 8-byte builder starts from Trame, directly or through another builder, then writes its fields
 * over the filler; the 2-byte read-out request is made without it. Frames are returned by value
 * and nothing is sent or kept here, so the builders share no state and can be called in any order.
 */
#include "link/protocol/TrameCommande.h"

#include "link/protocol/ByteOrder.h"

#include "foundation/General.h"

#include <algorithm>

namespace loggerlink {

namespace {

constexpr uint8_t kEspace = 0x20;

// The fill comes before the code and before any field a builder sets, since it overwrites all
// eight bytes. Bytes a builder leaves alone therefore go out as remplissage.
TrameCommande Trame(uint8_t code, uint8_t remplissage)
{
    TrameCommande t;
    t.fill(remplissage);
    t[0] = code;
    return t;
}

// Writes t[k] and t[k + 1] without a range check, so k may be at most 6.
void PoseBE16(TrameCommande& t, int k, uint16_t v)
{
    t[k] = static_cast<uint8_t>(v >> 8);
    t[k + 1] = static_cast<uint8_t>(v);
}

// High half first: 0x12345678 at k = 1 puts 12 34 56 78 in bytes 1 to 4. k may be at most 4.
void PoseBE32(TrameCommande& t, int k, uint32_t v)
{
    PoseBE16(t, k, static_cast<uint16_t>(v >> 16));
    PoseBE16(t, k + 2, static_cast<uint16_t>(v));
}

// Page 300 and offset 16 give 01 2C 00 10 in bytes 1 to 4, and bytes 5 to 7 stay 0x20.
TrameCommande TrameAdresseFlash(uint8_t code, uint16_t page, uint16_t offset)
{
    TrameCommande t = Trame(code, kEspace);
    PoseBE16(t, 1, page);
    PoseBE16(t, 3, offset);
    return t;
}

} // namespace

int LongueurReponse(Commande code)
{
    // Every code is listed, so that a new one cannot take a length without saying so
    // (-Wswitch names any code left out).
    switch (code) {
    case CmdLitIdentite:
        return 9;
    case CmdLitEnregistrement:
        return 10;
    case CmdEcritEEprom:
    case CmdLitDetectionCapteur:
        return 4;
    case CmdRazNumeroSerie:
    case CmdEcritFlashDonnees:
    case CmdEcritFlashAdresse:
    case CmdEcritCorrectionTemps:
    case CmdForceContexte:
        return 1;
    case CmdEcritDepart:
    case CmdLitPeriode:
    case CmdEcritMode:
    case CmdLitMode:
    case CmdEcritNumeroSerie:
    case CmdLitNumeroSerie:
    case CmdEcritHorloge:
    case CmdLitHorloge:
    case CmdEcritCommentaire1:
    case CmdEcritCommentaire2:
    case CmdLitCommentaire1:
    case CmdLitCommentaire2:
    case CmdLitDepart:
    case CmdLitFlash:
    case CmdLitPointeurEcriture:
    case CmdLitPointeurLecture:
    case CmdEcritPointEtalonnage:
    case CmdSortieEtalonnage:
    case CmdLitEtalonnage:
    case CmdEcritDateEtalonnage:
    case CmdLitDateEtalonnage:
    case CmdLitEEprom:
        return 8;
    }
    // Reached through the overload that casts byte 0 of a frame: a code without an enumerator,
    // such as 16 or 23, matches no case.
    return 8; // not a command of the table: the length of a header frame's reply
}

// The threshold kind takes bits 0 and 1 and each flag its own bit: a band with dessus and tournant
// gives 0x02 | 0x04 | 0x08 = 0x0E.
uint8_t ComposeMode(const ModeByte& m)
{
    return static_cast<uint8_t>(static_cast<uint8_t>(m.seuil) | (m.dessus ? 0x04 : 0) |
                                (m.tournant ? 0x08 : 0) | (m.unCoup ? 0x10 : 0) | (m.absolu ? 0x80 : 0));
}

// Bits 0x20 and 0x40 are dropped, so composing the result again does not always return the same
// byte: 0x63 reads as a band and composes to 0x02.
ModeByte DecomposeMode(uint8_t octet)
{
    ModeByte m;
    m.seuil = (octet & 0x02)   ? ThresholdMode::Bande
              : (octet & 0x01) ? ThresholdMode::Un
                               : ThresholdMode::Aucun;
    m.dessus = octet & 0x04;
    m.tournant = octet & 0x08;
    m.unCoup = octet & 0x10;
    m.absolu = octet & 0x80;
    return m;
}

// Scale 3 with unit 5 gives 0x35. The masks keep a value above 15 from spilling into the other
// half, but it wraps: 16 is sent as 0.
uint8_t ComposeEchelle(int echelle, int unite)
{
    return static_cast<uint8_t>(((echelle & 0x0F) << 4) | (unite & 0x0F));
}

TrameCommande TrameEntete(uint8_t code, uint8_t parametre)
{
    TrameCommande t = Trame(code, 0);
    t[1] = parametre;
    return t;
}

TrameCommande TrameEcritDepart(uint32_t depart, uint16_t periode)
{
    TrameCommande t = Trame(CmdEcritDepart, 0);
    PoseBE32(t, 1, depart);
    PoseBE16(t, 5, periode);
    return t;
}

TrameCommande TrameEcritMode(uint8_t mode, uint16_t seuil1, uint16_t seuil2, uint8_t echelle,
                             bool chargeRapide)
{
    TrameCommande t = Trame(CmdEcritMode, 0);
    t[1] = mode;
    PoseBE16(t, 2, seuil1);
    PoseBE16(t, 4, seuil2);
    t[6] = echelle;
    t[7] = chargeRapide ? 1 : 0;
    return t;
}

// The number goes out in bytes 1 to 4, whereas DecodeNumeroSerie finds it in bytes 3 to 6 of the
// reply, so the two layouts are not interchangeable.
TrameCommande TrameEcritNumeroSerie(uint32_t numero)
{
    TrameCommande t = Trame(CmdEcritNumeroSerie, kEspace);
    PoseBE32(t, 1, numero);
    return t;
}

TrameCommande TrameEcritHorloge(uint32_t maintenant, uint16_t periodeDeclenchement)
{
    TrameCommande t = Trame(CmdEcritHorloge, kEspace);
    PoseBE32(t, 1, maintenant);
    PoseBE16(t, 5, periodeDeclenchement);
    return t;
}

TrameCommande TrameEcritCommentaire(int partie, const QByteArray& texteAnsi)
{
    TrameCommande t = Trame(partie == 1 ? CmdEcritCommentaire1 : CmdEcritCommentaire2, kEspace);
    const int debut = partie == 1 ? 0 : 7;
    // The second test stops at the end of the text and leaves the 0x20 filler. With 9 characters,
    // part 2 starts at index 7, carries two characters and five fillers; with 7 or fewer it is all
    // filler. Characters past the 14th are never sent.
    for (int i = 0; i < 7 && debut + i < texteAnsi.size(); ++i)
        t[1 + i] = static_cast<uint8_t>(texteAnsi[debut + i]);
    return t;
}

TrameCommande TrameRazNumeroSerie()
{
    return Trame(CmdRazNumeroSerie, 0);
}

TrameLecture TrameLitEnregistrement(bool premier)
{
    return {CmdLitEnregistrement, static_cast<uint8_t>(premier ? 1 : 0)};
}

TrameCommande TrameEcritFlashDonnees(std::span<const uint8_t, 7> octets)
{
    // The seven data bytes use up the frame, which leaves no room for a page or offset; those have
    // their own frame, TrameEcritFlashAdresse.
    TrameCommande t = Trame(CmdEcritFlashDonnees, 0);
    for (int i = 0; i < 7; ++i)
        t[1 + i] = octets[i];
    return t;
}

TrameCommande TrameEcritFlashAdresse(uint16_t page, uint16_t offset)
{
    return TrameAdresseFlash(CmdEcritFlashAdresse, page, offset);
}

TrameCommande TrameLitFlash(uint16_t page, uint16_t offset)
{
    return TrameAdresseFlash(CmdLitFlash, page, offset);
}

// Shares its code with TrameLitFlash: byte 1 holds 1 or 0 where the flash read carries the high
// byte of the page, and the other bytes stay 0x20.
TrameCommande TrameTestDebit(bool marche)
{
    TrameCommande t = Trame(CmdLitFlash, kEspace);
    t[1] = marche ? 1 : 0;
    return t;
}

TrameCommande TrameEcritPointEtalonnage(uint16_t reference, uint8_t point)
{
    TrameCommande t = Trame(CmdEcritPointEtalonnage, 0);
    PoseBE16(t, 1, reference);
    t[3] = point;
    return t;
}

TrameCommande TrameEcritDateEtalonnage(uint32_t maintenant, uint8_t echelle)
{
    TrameCommande t = Trame(CmdEcritDateEtalonnage, 0);
    PoseBE32(t, 1, maintenant);
    t[5] = echelle;
    return t;
}

TrameCommande TrameLitEEprom(uint16_t adresse)
{
    TrameCommande t = Trame(CmdLitEEprom, kEspace);
    t[1] = MSB(adresse);
    t[2] = LSB(adresse);
    return t;
}

TrameCommande TrameAutoTest()
{
    // For address 0, a TrameLitEEprom frame differs from this one only by its filler, 0x20 against
    // 0 in bytes 3 to 7, so the two fillers must not be made alike.
    return TrameEntete(CmdLitEEprom);
}

TrameCommande TrameEcritEEprom(uint16_t adresse, uint8_t valeur)
{
    // The write frame is the read frame with another code and the value in byte 3; a change to the
    // address layout of TrameLitEEprom changes both.
    TrameCommande t = TrameLitEEprom(adresse);
    t[0] = CmdEcritEEprom;
    t[3] = valeur;
    return t;
}

TrameCommande TrameEcritCorrectionTemps(int32_t correction)
{
    TrameCommande t = Trame(CmdEcritCorrectionTemps, 0);
    // PoseBE32 would reverse the order this command uses: a correction of 1 travels as 01 00 00
    // 00, and -1 as four FF bytes.
    const std::array<uint8_t, 4> octets = General::LongVersOctets(correction);
    std::copy(octets.begin(), octets.end(), t.begin() + 1);
    return t;
}

TrameCommande TrameLitDetectionCapteur()
{
    return Trame(CmdLitDetectionCapteur, 0);
}

TrameCommande TrameForceContexte()
{
    return Trame(CmdForceContexte, kEspace);
}

} // namespace loggerlink
