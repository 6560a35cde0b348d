// Request frames, the mode and scale bytes, MSB/LSB and the reply decoders, as bytes.
#include "link/protocol/ByteOrder.h"
#include "link/protocol/Replies.h"
#include "link/protocol/TrameCommande.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using loggerlink::TrameCommande;
using Octets = std::vector<uint8_t>;

// Copies an array of whatever length into a vector, so that frames of 2 and of 8 bytes fit in one
// table and compare with the same operator.
template <std::size_t N> Octets Vers(const std::array<uint8_t, N>& a)
{
    return Octets(a.begin(), a.end());
}

struct CasTrame {
    std::string nom;
    Octets trame;
    Octets attendu;
};

// Numbers go most significant byte first: 1000 is 03 E8, and address 300 is 01 2C. Only the clock
// correction is reversed, as a 32-bit two's complement number: -2 gives FE FF FF FF and 258 gives
// 02 01 00 00. Unused bytes are 0 in some requests and 0x20 in others, so each row fixes its
// padding too.
TEST(Frames, EveryRequestOfTheCommandTable)
{
    // With the command code these fill the 8 bytes of the flash data frame, which leaves no room
    // for padding.
    const std::array<uint8_t, 7> septOctets{1, 2, 3, 4, 5, 6, 7};
    // Codes 20 and 29 each open two different requests, which differ only in the bytes after the
    // code; the self-test is 29 followed by zeros alone. A comment is sent in parts of 7
    // characters: part 2 of "ABCDEFGHIJ" starts at H and is filled up with spaces. Bytes above
    // 0x7F, such as 0xE9, pass unchanged.
    const std::vector<CasTrame> cas = {
        {"header 9", Vers(loggerlink::TrameEntete(9)), {0x09, 0, 0, 0, 0, 0, 0, 0}},
        {"header 26 point 2", Vers(loggerlink::TrameEntete(26, 2)), {0x1A, 0x02, 0, 0, 0, 0, 0, 0}},
        {"start", Vers(loggerlink::TrameEcritDepart(0x01020304, 0x0506)), {1, 1, 2, 3, 4, 5, 6, 0}},
        {"mode",
         Vers(loggerlink::TrameEcritMode(0x8D, 0x0102, 0x0304, 0x18, true)),
         {3, 0x8D, 1, 2, 3, 4, 0x18, 1}},
        {"mode, no fast charge",
         Vers(loggerlink::TrameEcritMode(0, 0, 1023, 0, false)),
         {3, 0, 0, 0, 3, 0xFF, 0, 0}},
        {"serial", Vers(loggerlink::TrameEcritNumeroSerie(0x80000001)), {5, 0x80, 0, 0, 1, 0x20, 0x20, 0x20}},
        {"clock",
         Vers(loggerlink::TrameEcritHorloge(0xA1B2C3D4, 0x0010)),
         {7, 0xA1, 0xB2, 0xC3, 0xD4, 0, 0x10, 0x20}},
        {"comment 1",
         Vers(loggerlink::TrameEcritCommentaire(1, "ABCDEFGHIJ")),
         {11, 'A', 'B', 'C', 'D', 'E', 'F', 'G'}},
        {"comment 2 past the end",
         Vers(loggerlink::TrameEcritCommentaire(2, "ABCDEFGHIJ")),
         {12, 'H', 'I', 'J', 0x20, 0x20, 0x20, 0x20}},
        {"comment ANSI byte",
         Vers(loggerlink::TrameEcritCommentaire(1, QByteArray("\xE9t\xE9"))),
         {11, 0xE9, 't', 0xE9, 0x20, 0x20, 0x20, 0x20}},
        {"clear serial", Vers(loggerlink::TrameRazNumeroSerie()), {15, 0, 0, 0, 0, 0, 0, 0}},
        {"read-out first", Vers(loggerlink::TrameLitEnregistrement(true)), {0x0A, 0x01}},
        {"read-out next", Vers(loggerlink::TrameLitEnregistrement(false)), {0x0A, 0x00}},
        {"flash data", Vers(loggerlink::TrameEcritFlashDonnees(septOctets)), {18, 1, 2, 3, 4, 5, 6, 7}},
        {"flash address",
         Vers(loggerlink::TrameEcritFlashAdresse(3, 16)),
         {19, 0, 3, 0, 16, 0x20, 0x20, 0x20}},
        {"flash read",
         Vers(loggerlink::TrameLitFlash(1000, 264)),
         {0x14, 0x03, 0xE8, 0x01, 0x08, 0x20, 0x20, 0x20}},
        {"flow test on", Vers(loggerlink::TrameTestDebit(true)), {20, 1, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
        {"flow test off",
         Vers(loggerlink::TrameTestDebit(false)),
         {20, 0, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
        {"calibration point",
         Vers(loggerlink::TrameEcritPointEtalonnage(520, 2)),
         {24, 0x02, 0x08, 2, 0, 0, 0, 0}},
        {"calibration date",
         Vers(loggerlink::TrameEcritDateEtalonnage(0x01020304, 0x29)),
         {27, 1, 2, 3, 4, 0x29, 0, 0}},
        {"EEPROM read 300",
         Vers(loggerlink::TrameLitEEprom(300)),
         {0x1D, 0x01, 0x2C, 0x20, 0x20, 0x20, 0x20, 0x20}},
        {"EEPROM read 112",
         Vers(loggerlink::TrameLitEEprom(112)),
         {29, 0, 112, 0x20, 0x20, 0x20, 0x20, 0x20}},
        {"self-test", Vers(loggerlink::TrameAutoTest()), {29, 0, 0, 0, 0, 0, 0, 0}},
        {"EEPROM write",
         Vers(loggerlink::TrameEcritEEprom(114, 0x80)),
         {30, 0, 114, 0x80, 0x20, 0x20, 0x20, 0x20}},
        {"clock correction -2",
         Vers(loggerlink::TrameEcritCorrectionTemps(-2)),
         {31, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0}},
        {"clock correction 258", Vers(loggerlink::TrameEcritCorrectionTemps(258)), {31, 2, 1, 0, 0, 0, 0, 0}},
        {"sensor detection", Vers(loggerlink::TrameLitDetectionCapteur()), {32, 0, 0, 0, 0, 0, 0, 0}},
        {"force context",
         Vers(loggerlink::TrameForceContexte()),
         {99, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
    };
    // Vector equality covers the length as well, so a read-out request padded to 8 bytes would
    // fail.
    for (const auto& c : cas)
        EXPECT_EQ(c.trame, c.attendu) << c.nom;
}

// Both functions must round the whole value before splitting it. 255.5 becomes 256, so MSB is 1
// and LSB 0; an MSB taken from the unrounded value would be 0 and the pair would read as 0. Halves
// go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
TEST(Frames, MsbLsbRoundHalvesToEven)
{
    struct Cas {
        double valeur;
        uint8_t msb, lsb;
    };
    const std::vector<Cas> cas = {
        {258, 1, 2},
        {255.5, 1, 0},
        {254.5, 0, 254},
        {2.5, 0, 2},
        {3.5, 0, 4},
        {65535, 255, 255},
        {0, 0, 0},
        // Outside 0 to 65535: the nearest limit, never a wrapped address.
        {70000, 255, 255},
        {-3, 0, 0},
    };
    // For 70000 the limit 65535 gives 255 and 255, where wrapping to 16 bits would give 4464, that
    // is 17 and 112.
    for (const auto& c : cas) {
        EXPECT_EQ(loggerlink::MSB(c.valeur), c.msb) << c.valeur;
        EXPECT_EQ(loggerlink::LSB(c.valeur), c.lsb) << c.valeur;
    }
}

TEST(Frames, ScaleByte)
{
    // The high four bits hold the scale and the low four the unit: 0x29 splits into 2 and 9, and 1
    // with 8 composes to 1 * 16 + 8 = 0x18.
    EXPECT_EQ(loggerlink::EchelleDe(0x29), 2);
    EXPECT_EQ(loggerlink::UniteDe(0x29), 9);
    EXPECT_EQ(loggerlink::ComposeEchelle(1, 8), 0x18);
    EXPECT_EQ(loggerlink::ComposeEchelle(15, 15), 0xFF);
}

TEST(Frames, ModeByte)
{
    loggerlink::ModeByte m;
    // The low two bits hold the threshold mode. A band is 0x02, dessus adds 0x04 and absolu 0x80,
    // which makes 0x86.
    m.seuil = loggerlink::ThresholdMode::Bande;
    m.dessus = true;
    m.absolu = true;
    EXPECT_EQ(loggerlink::ComposeMode(m), 0x86);
    // These values follow the declaration order of ModeByte, so reordering its bool members would
    // still compile but change their meaning. The sum is 0x01 + 0x08 + 0x10 = 0x19.
    m = {loggerlink::ThresholdMode::Un, false, true, true, false};
    EXPECT_EQ(loggerlink::ComposeMode(m), 0x19);

    // Bit 1 is read first: 11 is a band.
    EXPECT_EQ(loggerlink::DecomposeMode(0x03).seuil, loggerlink::ThresholdMode::Bande);
    EXPECT_EQ(loggerlink::DecomposeMode(0x01).seuil, loggerlink::ThresholdMode::Un);
    EXPECT_EQ(loggerlink::DecomposeMode(0x00).seuil, loggerlink::ThresholdMode::Aucun);
    // 0x9C is 0x80 + 0x10 + 0x08 + 0x04: all four flags set and the two threshold bits clear.
    const loggerlink::ModeByte d = loggerlink::DecomposeMode(0x9C);
    EXPECT_TRUE(d.dessus);
    EXPECT_TRUE(d.tournant);
    EXPECT_TRUE(d.unCoup);
    EXPECT_TRUE(d.absolu);
    EXPECT_EQ(d.seuil, loggerlink::ThresholdMode::Aucun);
}

TEST(Replies, HeaderBufferHoldsR0InElementOne)
{
    loggerlink::TamponEntete tampon{};
    // Reply byte n sits in element n + 1; this marker would turn up in r[0] if the reply were
    // taken from element 0.
    tampon[0] = 0xEE; // not part of the reply
    tampon[1] = 9;
    tampon[2] = 1;
    const loggerlink::ReplyBytes r = loggerlink::ReponseDe(tampon);
    EXPECT_EQ(r.size(), 16u);
    EXPECT_EQ(r[0], 9);
    EXPECT_EQ(r[1], 1);
}

TEST(Replies, DecodersReadTheirFieldsBigEndian)
{
    // One buffer serves the decoders below. Its neighbouring bytes differ, so an offset wrong by
    // one changes the decoded value.
    const Octets r = {0x09, 0x01, 0x14, 0x77, 0x62, 0x01, 0x2C, 0x04, 0x88, 0x99};

    // r[3], 0x77, is skipped: the second version byte is r[4], 0x62 = 98. The battery value is
    // r[5] and r[6], 0x012C = 300.
    const auto id = loggerlink::DecodeIdentite(r);
    EXPECT_EQ(id.typeAppareil, 1);
    EXPECT_EQ(id.version1, 20);
    EXPECT_EQ(id.version2, 98);
    EXPECT_EQ(id.batterie, 300);
    EXPECT_EQ(id.codeTaille, 4);

    // The time takes r[1] to r[4] and the period r[5] and r[6]; the count is r[7] alone, as two
    // bytes would give 0x0488.
    const auto periode = loggerlink::DecodePeriode(r);
    EXPECT_EQ(periode.prochaineMesure, 0x01147762u);
    EXPECT_EQ(periode.periode, 300);
    EXPECT_EQ(periode.nombreMesures, 4);

    const auto mode = loggerlink::DecodeMode(r);
    EXPECT_EQ(mode.mode, 0x01);
    EXPECT_EQ(mode.seuil1, 0x1477);
    EXPECT_EQ(mode.seuil2, 0x6201);
    EXPECT_EQ(mode.echelle, 0x2C);

    const auto pointeur = loggerlink::DecodePointeur(r);
    EXPECT_EQ(pointeur.page, 0x0114);
    EXPECT_EQ(pointeur.offset, 0x7762);
    EXPECT_TRUE(pointeur.memoireVide);

    const auto etalonnage = loggerlink::DecodeEtalonnage(r);
    EXPECT_EQ(etalonnage.reference, 0x0114);
    EXPECT_EQ(etalonnage.mesure, 0x7762);
    EXPECT_EQ(etalonnage.pointEnCours, 1);

    const auto date = loggerlink::DecodeDateEtalonnage(r);
    EXPECT_EQ(date.date, 0x01147762u);
    EXPECT_EQ(date.echelle, 0x01);

    EXPECT_EQ(loggerlink::DecodeDepart(r), 0x01147762u);
    const auto test = loggerlink::DecodeAutoTest(r);
    EXPECT_EQ(test.code, 0x01);
    EXPECT_EQ(test.mesure, 0x1477);

    // r[1] is the end flag, and the recording is the eight bytes from r[2] to r[9].
    const auto enr = loggerlink::DecodeEnregistrement(r);
    EXPECT_TRUE(enr.fin);
    EXPECT_EQ(Vers(enr.recording), (Octets{0x14, 0x77, 0x62, 0x01, 0x2C, 0x04, 0x88, 0x99}));
    // These eight bytes start at r[0] itself, unlike the comment, which skips r[0] and takes
    // seven.
    EXPECT_EQ(Vers(loggerlink::DecodeHuitOctets(r)),
              (Octets{0x09, 0x01, 0x14, 0x77, 0x62, 0x01, 0x2C, 0x04}));
    EXPECT_EQ(Vers(loggerlink::DecodeCommentaire(r)), (Octets{0x01, 0x14, 0x77, 0x62, 0x01, 0x2C, 0x04}));
}

TEST(Replies, SingleByteFlags)
{
    // The SD flag is r7 = 1 exactly; r5 of the read pointer is "empty" when not 0.
    EXPECT_TRUE(loggerlink::DecodeHorloge(Octets{8, 0, 0, 0, 0, 0, 0, 1}).carteSD);
    EXPECT_FALSE(loggerlink::DecodeHorloge(Octets{8, 0, 0, 0, 0, 0, 0, 2}).carteSD);
    EXPECT_FALSE(loggerlink::DecodePointeur(Octets{22, 0, 0, 0, 0, 0, 0, 0}).memoireVide);
    EXPECT_FALSE(loggerlink::DecodeEnregistrement(Octets{10, 0, 0, 0, 0, 0, 0, 0, 0, 0}).fin);
}

TEST(Replies, SerialIsUnsigned)
{
    // The number occupies r[3] to r[6]. Read as a signed value, the first would be -2147483647 and
    // the second -1.
    EXPECT_EQ(loggerlink::DecodeNumeroSerie(Octets{6, 0, 0, 0x80, 0, 0, 1, 0}), 2147483649u);
    EXPECT_EQ(loggerlink::DecodeNumeroSerie(Octets{6, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}), 4294967295u);
}

TEST(Replies, LittleEndianExceptions)
{
    // The low byte comes first and there is no command code ahead of it: 0x34 + 0x12 * 256 =
    // 0x1234, with the bytes after it ignored.
    EXPECT_EQ(loggerlink::DecodeDetectionCapteur(Octets{0x34, 0x12, 0xAA, 0xBB}), 0x1234);
    // The value is r[3], the same position at which the EEPROM write request carries it.
    EXPECT_EQ(loggerlink::DecodeEcritEEprom(Octets{30, 0, 0, 0x5A}), 0x5A);
}

TEST(Replies, EchoNeedsTheCodeInR0)
{
    EXPECT_TRUE(loggerlink::Echo(Octets{21, 0}, 21));
    EXPECT_FALSE(loggerlink::Echo(Octets{0, 21}, 21));
    // An empty reply counts as no echo, so r[0] must not be read before the length is known.
    EXPECT_FALSE(loggerlink::Echo(Octets{}, 21));
}

} // namespace
