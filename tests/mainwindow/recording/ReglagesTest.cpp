// The recording parameter block without a window: frames and EEPROM bytes of a write,
// the replies of a read, and a write then a read through the logger model giving every
// setting back.
#include "mainwindow/recording/Reglages.h"

#include "link/protocol/TrameCommande.h"
#include "simulator/model/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enregistrement::LectureParametres;
using enregistrement::OctetEEprom;
using enregistrement::Reglages;
using liaison::ModeSeuil;
using Octets = std::vector<uint8_t>;

// Turns a fixed-size frame into a vector, so that frames of whatever size compare with the
// expected lists and print on failure.
template <std::size_t N> Octets Vers(const std::array<uint8_t, N>& a)
{
    return Octets(a.begin(), a.end());
}

// A block with every field set. The multi-byte values have distinct bytes (65 A1 B2 C3, 01 02, 03
// 04), so a swapped or misplaced byte shows in the expected frames. The other tests start from it
// and change what they need.
Reglages Exemple()
{
    Reglages r;
    r.depart = 0x65A1B2C3;
    r.periode = 0x0140;
    r.mode = {ModeSeuil::Bande, true, true, true, true};
    r.seuil1 = 0x0102;
    r.seuil2 = 0x0304;
    r.echelle = 1;
    r.unite = 8;
    r.chargeRapide = true;
    r.periodeDeclenchement = 0x0028;
    r.commentaire = "ABCDEFGHIJ";
    r.horloge24h = false;
    r.poidsImpulsion = 1.0f;
    r.uniteImpulsion = "psi";
    r.tempsDebit = 60.0f;
    return r;
}

// Each frame opens with its command byte, and numbers go high byte first: depart 0x65A1B2C3
// becomes 65 A1 B2 C3 and periode 0x0140 becomes 01 40. In the second frame echelle 1 and unite 8
// share the byte 0x18, one hexadecimal digit each. The third carries the time passed as second
// argument, then periodeDeclenchement. The comment takes the last two frames, seven characters in
// each.
TEST(ParameterBlock, WriteFramesCarryEveryFieldInItsBytes)
{
    const auto trames = enregistrement::TramesEcriture(Exemple(), 0x11223344);
    const std::vector<Octets> attendu = {
        {1, 0x65, 0xA1, 0xB2, 0xC3, 0x01, 0x40, 0},    {3, 0x9E, 0x01, 0x02, 0x03, 0x04, 0x18, 1},
        {7, 0x11, 0x22, 0x33, 0x44, 0x00, 0x28, 0x20}, {11, 'A', 'B', 'C', 'D', 'E', 'F', 'G'},
        {12, 'H', 'I', 'J', ' ', ' ', ' ', ' '},
    };
    for (std::size_t i = 0; i < trames.size(); ++i)
        EXPECT_EQ(Vers(trames[i]), attendu[i]) << "frame " << i;
}

TEST(ParameterBlock, ShortAndEmptyCommentsFillWithBlanks)
{
    Reglages r = Exemple();
    // Three characters leave four blanks in the first comment frame and seven in the second. Both
    // frames are still sent, so an older, longer comment cannot show through.
    r.commentaire = "ABC";
    auto trames = enregistrement::TramesEcriture(r, 0);
    EXPECT_EQ(Vers(trames[3]), (Octets{11, 65, 66, 67, 32, 32, 32, 32}));
    EXPECT_EQ(Vers(trames[4]), (Octets{12, 32, 32, 32, 32, 32, 32, 32}));
    r.commentaire = "ABCDEFGHIJKLMNOPQ"; // cut to the 14 the logger keeps
    trames = enregistrement::TramesEcriture(r, 0);
    EXPECT_EQ(Vers(trames[4]), (Octets{12, 'H', 'I', 'J', 'K', 'L', 'M', 'N'}));
}

// The order is part of the contract: cell 116, the clock choice, comes before 112 to 115. Floats
// go low byte first, so 1.0f (0x3F800000) is 00 00 80 3F and 60.0f (0x42700000) is 00 00 70 42.
// The unit fills cells 117 to 124, padded with blanks.
TEST(ParameterBlock, EepromBytesInTheOrderWritten)
{
    const std::vector<OctetEEprom> attendu = {
        {116, 0},   {112, 0x00}, {113, 0x00}, {114, 0x80}, {115, 0x3F}, {117, 'p'},
        {118, 's'}, {119, 'i'},  {120, 32},   {121, 32},   {122, 32},   {123, 32},
        {124, 32},  {125, 0x00}, {126, 0x00}, {127, 0x70}, {128, 0x42},
    };
    EXPECT_EQ(enregistrement::OctetsEEprom(Exemple()), attendu);

    Reglages sansReels = Exemple();
    // An absent float writes no cell at all rather than a zero, which takes the 17 bytes down by
    // two times 4 to 9.
    sansReels.poidsImpulsion.reset();
    sansReels.tempsDebit.reset();
    sansReels.horloge24h = true;
    const auto octets = enregistrement::OctetsEEprom(sansReels);
    ASSERT_EQ(octets.size(), 9u); // the clock cell and the unit alone
    EXPECT_EQ(octets.front(), (OctetEEprom{116, 1}));
    EXPECT_EQ(octets.back(), (OctetEEprom{124, 32}));
}

// A mode reply must begin with its echo, which is 4 in the next test; here it is 0, so the
// settings stay as they were. Repondue and Prise differ on purpose: the first says a reply came,
// the second that its content was used. A comment reply is taken whatever its first byte, and
// replaces its whole half: HIJ gives way to abcdefg.
TEST(ParameterBlock, ReplyWithoutItsEchoChangesNothingCommentsNeedNone)
{
    LectureParametres l;
    l.reglages = Exemple();
    const Reglages avant = l.reglages;
    const Octets mode = {0, 0x00, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(enregistrement::LitReponse(l, liaison::CmdLitMode, mode));
    EXPECT_EQ(l.reglages, avant);
    // Answered all the same: the read went past it.
    EXPECT_TRUE(l.Repondue(liaison::CmdLitMode));
    EXPECT_FALSE(l.Prise(liaison::CmdLitMode));
    const Octets commentaire = {0, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    EXPECT_TRUE(enregistrement::LitReponse(l, liaison::CmdLitCommentaire2, commentaire));
    EXPECT_EQ(l.reglages.commentaire, QByteArray("ABCDEFGabcdefg"));
}

// The byte written for a band above is 0x9E, whose low bits are 10. This one ends in 11 and must
// give Bande too.
TEST(ParameterBlock, ModeByteThreeReadsAsABand)
{
    LectureParametres l;
    const Octets mode = {4, 0x03, 0, 0, 0, 0, 0x18, 0};
    ASSERT_TRUE(enregistrement::LitReponse(l, liaison::CmdLitMode, mode));
    EXPECT_EQ(l.reglages.mode.seuil, ModeSeuil::Bande);
    EXPECT_EQ(l.reglages.echelle, 1);
    EXPECT_EQ(l.reglages.unite, 8);
}

// The comment shows what came of it: part 1 alone when the read stopped after it.
TEST(ParameterBlock, CommentAsFarAsItsPartsCame)
{
    LectureParametres l;
    // With no part taken the result is empty, not 14 blanks. Once part 2 has come, its trailing
    // blanks are kept.
    EXPECT_EQ(enregistrement::CommentaireLu(l), QByteArray());
    const Octets partie1 = {0, 'A', 'B', 'C', 'D', 'E', 'F', 'G'},
                 partie2 = {0, 'H', 'I', 'J', ' ', ' ', ' ', ' '};
    enregistrement::LitReponse(l, liaison::CmdLitCommentaire1, partie1);
    EXPECT_EQ(enregistrement::CommentaireLu(l), QByteArray("ABCDEFG"));
    enregistrement::LitReponse(l, liaison::CmdLitCommentaire2, partie2);
    EXPECT_EQ(enregistrement::CommentaireLu(l), QByteArray("ABCDEFGHIJ    "));
}

// A reply a read does not take this way is left alone, whatever its code.
TEST(ParameterBlock, OtherRepliesAreNotTaken)
{
    LectureParametres l;
    for (const liaison::Commande c : {liaison::CmdLitEtalonnage, liaison::CmdForceContexte}) {
        // The first byte is the right echo, so the refusal rests on the command alone. Unlike a
        // mode reply without its echo, these are not even marked as answered.
        EXPECT_FALSE(enregistrement::LitReponse(l, c, Octets{c, 0, 0, 0, 0, 0, 0, 0})) << int{c};
        EXPECT_FALSE(l.Repondue(c)) << int{c};
    }
}

// A write through the logger model, then the reads the parameter read sends.
Reglages EcritPuisLit(sim::Logger& logger, const Reglages& ecrits)
{
    for (const auto& t : enregistrement::TramesEcriture(ecrits, 1700000000))
        EXPECT_TRUE(logger.handle(t).has_value());
    // The EEPROM cells go one per frame, after the parameter frames, and the model must answer
    // every one.
    for (const OctetEEprom& o : enregistrement::OctetsEEprom(ecrits))
        EXPECT_TRUE(logger.handle(liaison::TrameEcritEEprom(o.adresse, o.valeur)).has_value());
    LectureParametres lus;
    lus.reglages.chargeRapide = ecrits.chargeRapide; // written, never read back
    for (const liaison::Commande c : enregistrement::kCommandesReglages) {
        const auto reponse = logger.handle(liaison::TrameEntete(c));
        EXPECT_TRUE(reponse && enregistrement::LitReponse(lus, c, *reponse)) << int{c};
    }
    for (const uint16_t adresse : enregistrement::kCellulesLues) {
        const auto reponse = logger.handle(liaison::TrameLitEEprom(adresse));
        // LitEEprom takes exactly 8 bytes, so the start of the reply is copied into an array of
        // that size.
        std::array<uint8_t, 8> octets{};
        std::copy_n(reponse->begin(), 8, octets.begin());
        enregistrement::LitEEprom(lus, adresse, octets);
    }
    EXPECT_TRUE(lus.horloge24hLue);
    return lus.reglages;
}

// All cases run on the same logger, one after the other. A setting that a write failed to carry
// would therefore come back with the previous case's value and fail the comparison.
TEST(ParameterBlock, WriteThenReadGivesEverySettingBack)
{
    sim::LoggerConfig config;
    config.uniqueId = 0x1A2B;
    sim::Logger logger(config);

    struct Cas {
        std::string nom;
        Reglages r;
    };
    std::vector<Cas> cas;
    const auto ajoute = [&](std::string nom, auto change) {
        Reglages r = Exemple();
        change(r);
        cas.push_back({std::move(nom), r});
    };
    ajoute("band outside, every flag", [](Reglages&) {});
    ajoute("no threshold, non-rotating", [](Reglages& r) {
        r.mode = {ModeSeuil::Aucun, false, false, false, false};
    });
    ajoute("one threshold below", [](Reglages& r) { r.mode = {ModeSeuil::Un, false, true, false, false}; });
    ajoute("one threshold above, one-shot", [](Reglages& r) {
        r.mode = {ModeSeuil::Un, true, false, true, false};
    });
    ajoute("band inside, absolute", [](Reglages& r) {
        r.mode = {ModeSeuil::Bande, false, true, false, true};
    });
    ajoute("empty comment, 24 h", [](Reglages& r) {
        r.commentaire = "";
        r.horloge24h = true;
    });
    ajoute("7 characters", [](Reglages& r) { r.commentaire = "ABCDEFG"; });
    // Exactly 14 bytes: the accents are single bytes, and each \x escape ends at the next
    // character because t and the blank are no hexadecimal digits.
    ajoute("14 characters, accents", [](Reglages& r) { r.commentaire = "\xC9t\xE9 2024 ABCDE"; });
    ajoute("longest period", [](Reglages& r) {
        r.periode = 32767;
        r.periodeDeclenchement = 32767;
    });
    ajoute("unit of 8", [](Reglages& r) { r.uniteImpulsion = "Gallon/h"; });
    for (Cas& c : cas) {
        const Reglages lus = EcritPuisLit(logger, c.r);
        // The logger gives text back at full width, so the expected side is padded the same way:
        // an empty comment is compared as 14 blanks.
        c.r.commentaire = enregistrement::Complete(c.r.commentaire, 14);
        c.r.uniteImpulsion = enregistrement::Complete(c.r.uniteImpulsion, 8);
        EXPECT_EQ(lus, c.r) << c.nom;
        // The read never returns this setting, and EcritPuisLit copies it across, so only the
        // model's own state shows that it arrived.
        EXPECT_EQ(logger.state().settings.fastCharge, 1) << c.nom;
    }
}

} // namespace
