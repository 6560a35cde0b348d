// The recording parameter block without a window: frames and EEPROM bytes of a write,
// the replies of a read, and a write then a read through the logger model giving every
// setting back.
#include "mainwindow/recording/Settings.h"

#include "link/protocol/TrameCommande.h"
#include "simulator/model/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using loggerlink::ThresholdMode;
using recording::EepromByte;
using recording::ParameterRead;
using recording::Settings;
using Octets = std::vector<uint8_t>;

// The expected frames are written as vectors, and std::array does not compare with std::vector,
// hence this copy.
template <std::size_t N> Octets Vers(const std::array<uint8_t, N>& a)
{
    return Octets(a.begin(), a.end());
}

// The common starting block. No field keeps a value that could pass for a default by accident in
// the frames: the thresholds are 0x0102 and 0x0304, the periods 0x0140 and 0x0028, so each byte
// can be traced to its field.
Settings Exemple()
{
    Settings r;
    r.depart = 0x65A1B2C3;
    r.periode = 0x0140;
    r.mode = {ThresholdMode::Bande, true, true, true, true};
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

// The lists give the wire layout: a command byte, then seven data bytes. The thresholds 0x0102 and
// 0x0304 go out high byte first as 01 02 03 04, followed by 0x18, which holds echelle 1 and unite
// 8. The frame with command 7 starts with the current time, here 11 22 33 44, and continues with
// the trigger period 00 28.
TEST(ParameterBlock, WriteFramesCarryEveryFieldInItsBytes)
{
    const auto trames = recording::TramesEcriture(Exemple(), 0x11223344);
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
    Settings r = Exemple();
    r.commentaire = "ABC";
    auto trames = recording::TramesEcriture(r, 0);
    EXPECT_EQ(Vers(trames[3]), (Octets{11, 65, 66, 67, 32, 32, 32, 32}));
    EXPECT_EQ(Vers(trames[4]), (Octets{12, 32, 32, 32, 32, 32, 32, 32}));
    // Seventeen characters are typed; A to G fill frame 11, H to N fill frame 12, and O, P and Q
    // are lost.
    r.commentaire = "ABCDEFGHIJKLMNOPQ"; // cut to the 14 the logger keeps
    trames = recording::TramesEcriture(r, 0);
    EXPECT_EQ(Vers(trames[4]), (Octets{12, 'H', 'I', 'J', 'K', 'L', 'M', 'N'}));
}

// Compared as an ordered list, so moving a write fails even if every cell gets the right value.
// The two floats are stored low byte first in 112 to 115 and 125 to 128, the opposite of the
// frames, and the three letters of psi are followed by five blanks.
TEST(ParameterBlock, EepromBytesInTheOrderWritten)
{
    const std::vector<EepromByte> attendu = {
        {116, 0},   {112, 0x00}, {113, 0x00}, {114, 0x80}, {115, 0x3F}, {117, 'p'},
        {118, 's'}, {119, 'i'},  {120, 32},   {121, 32},   {122, 32},   {123, 32},
        {124, 32},  {125, 0x00}, {126, 0x00}, {127, 0x70}, {128, 0x42},
    };
    EXPECT_EQ(recording::OctetsEEprom(Exemple()), attendu);

    // Both floats are optional. Without them their eight cells are left out and so keep what the
    // logger holds.
    Settings sansReels = Exemple();
    sansReels.poidsImpulsion.reset();
    sansReels.tempsDebit.reset();
    sansReels.horloge24h = true;
    const auto octets = recording::OctetsEEprom(sansReels);
    ASSERT_EQ(octets.size(), 9u); // the clock cell and the unit alone
    EXPECT_EQ(octets.front(), (EepromByte{116, 1}));
    EXPECT_EQ(octets.back(), (EepromByte{124, 32}));
}

// The reply starts with 0 instead of the mode command's echo, so LitReponse returns false and must
// not touch a single field. The reply is still recorded as received, which lets a caller tell a
// useless answer from silence.
TEST(ParameterBlock, ReplyWithoutItsEchoChangesNothingCommentsNeedNone)
{
    ParameterRead l;
    l.reglages = Exemple();
    const Settings avant = l.reglages;
    const Octets mode = {0, 0x00, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(recording::LitReponse(l, loggerlink::CmdLitMode, mode));
    EXPECT_EQ(l.reglages, avant);
    // Answered all the same: the read went past it.
    EXPECT_TRUE(l.Repondue(loggerlink::CmdLitMode));
    EXPECT_FALSE(l.Prise(loggerlink::CmdLitMode));
    const Octets commentaire = {0, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    // The first byte is 0 here as well, yet the comment part is accepted. It overwrites characters
    // 8 to 14 only, so ABCDEFG from the first half remains.
    EXPECT_TRUE(recording::LitReponse(l, loggerlink::CmdLitCommentaire2, commentaire));
    EXPECT_EQ(l.reglages.commentaire, QByteArray("ABCDEFGabcdefg"));
}

// The reply carries the echo 4, then mode byte 3, which must be read as a band, just like the 0x9E
// that a write produces. The seventh byte, 0x18, is split again into echelle 1 and unite 8.
TEST(ParameterBlock, ModeByteThreeReadsAsABand)
{
    ParameterRead l;
    const Octets mode = {4, 0x03, 0, 0, 0, 0, 0x18, 0};
    ASSERT_TRUE(recording::LitReponse(l, loggerlink::CmdLitMode, mode));
    EXPECT_EQ(l.reglages.mode.seuil, ThresholdMode::Bande);
    EXPECT_EQ(l.reglages.echelle, 1);
    EXPECT_EQ(l.reglages.unite, 8);
}

// The comment shows what came of it: part 1 alone when the read stopped after it.
TEST(ParameterBlock, CommentAsFarAsItsPartsCame)
{
    // CommentaireLu depends on which parts have been taken, not only on the text stored, so this
    // starts from an empty ParameterRead and adds the parts in order.
    ParameterRead l;
    EXPECT_EQ(recording::CommentaireLu(l), QByteArray());
    const Octets partie1 = {0, 'A', 'B', 'C', 'D', 'E', 'F', 'G'},
                 partie2 = {0, 'H', 'I', 'J', ' ', ' ', ' ', ' '};
    recording::LitReponse(l, loggerlink::CmdLitCommentaire1, partie1);
    EXPECT_EQ(recording::CommentaireLu(l), QByteArray("ABCDEFG"));
    recording::LitReponse(l, loggerlink::CmdLitCommentaire2, partie2);
    EXPECT_EQ(recording::CommentaireLu(l), QByteArray("ABCDEFGHIJ    "));
}

// A reply a read does not take this way is left alone, whatever its code.
TEST(ParameterBlock, OtherRepliesAreNotTaken)
{
    ParameterRead l;
    for (const loggerlink::Commande c : {loggerlink::CmdLitEtalonnage, loggerlink::CmdForceContexte}) {
        // Each reply repeats its own command, so a wrong echo cannot be the reason it is refused.
        EXPECT_FALSE(recording::LitReponse(l, c, Octets{c, 0, 0, 0, 0, 0, 0, 0})) << int{c};
        EXPECT_FALSE(l.Repondue(c)) << int{c};
    }
}

// A write through the logger model, then the reads the parameter read sends.
Settings EcritPuisLit(sim::Logger& logger, const Settings& ecrits)
{
    for (const auto& t : recording::TramesEcriture(ecrits, 1700000000))
        EXPECT_TRUE(logger.handle(t).has_value());
    // One frame for each cell, in the order OctetsEEprom gives, each of which the model has to
    // acknowledge.
    for (const EepromByte& o : recording::OctetsEEprom(ecrits))
        EXPECT_TRUE(logger.handle(loggerlink::TrameEcritEEprom(o.adresse, o.valeur)).has_value());
    ParameterRead lus;
    lus.reglages.chargeRapide = ecrits.chargeRapide; // written, never read back
    // A reply must both arrive and be accepted; the failure message names the command, since all
    // of them share this line.
    for (const loggerlink::Commande c : recording::kCommandesReglages) {
        const auto reponse = logger.handle(loggerlink::TrameEntete(c));
        EXPECT_TRUE(reponse && recording::LitReponse(lus, c, *reponse)) << int{c};
    }
    // The cells are read one address at a time, and LitEEprom puts the values together inside lus.
    for (const uint16_t adresse : recording::kCellulesLues) {
        const auto reponse = logger.handle(loggerlink::TrameLitEEprom(adresse));
        std::array<uint8_t, 8> octets{};
        std::copy_n(reponse->begin(), 8, octets.begin());
        recording::LitEEprom(lus, adresse, octets);
    }
    // Shows that the clock cell was among those read; otherwise a false horloge24h could merely be
    // the default.
    EXPECT_TRUE(lus.horloge24hLue);
    return lus.reglages;
}

TEST(ParameterBlock, WriteThenReadGivesEverySettingBack)
{
    sim::LoggerConfig config;
    config.uniqueId = 0x1A2B;
    // Shared by every case, so each write has to replace all that the one before it left behind.
    sim::Logger logger(config);

    struct Cas {
        std::string nom;
        Settings r;
    };
    std::vector<Cas> cas;
    // Every case is the example block with one change, which ties a failure to the aspect its name
    // gives.
    const auto ajoute = [&](std::string nom, auto change) {
        Settings r = Exemple();
        change(r);
        cas.push_back({std::move(nom), r});
    };
    ajoute("band outside, every flag", [](Settings&) {});
    ajoute("no threshold, non-rotating", [](Settings& r) {
        r.mode = {ThresholdMode::Aucun, false, false, false, false};
    });
    ajoute("one threshold below", [](Settings& r) {
        r.mode = {ThresholdMode::Un, false, true, false, false};
    });
    ajoute("one threshold above, one-shot", [](Settings& r) {
        r.mode = {ThresholdMode::Un, true, false, true, false};
    });
    ajoute("band inside, absolute", [](Settings& r) {
        r.mode = {ThresholdMode::Bande, false, true, false, true};
    });
    ajoute("empty comment, 24 h", [](Settings& r) {
        r.commentaire = "";
        r.horloge24h = true;
    });
    ajoute("7 characters", [](Settings& r) { r.commentaire = "ABCDEFG"; });
    ajoute("14 characters, accents", [](Settings& r) { r.commentaire = "\xC9t\xE9 2024 ABCDE"; });
    // 32767 is the largest period the settings rules let through, and the largest value of a
    // signed 16-bit number.
    ajoute("longest period", [](Settings& r) {
        r.periode = 32767;
        r.periodeDeclenchement = 32767;
    });
    ajoute("unit of 8", [](Settings& r) { r.uniteImpulsion = "Gallon/h"; });
    for (Cas& c : cas) {
        const Settings lus = EcritPuisLit(logger, c.r);
        // Short text comes back padded with blanks, so the expected block is filled to 14 and 8
        // characters before the comparison. Text that is already full, such as Gallon/h, stays the
        // same.
        c.r.commentaire = recording::Complete(c.r.commentaire, 14);
        c.r.uniteImpulsion = recording::Complete(c.r.uniteImpulsion, 8);
        EXPECT_EQ(lus, c.r) << c.nom;
        // Checked in the model because EcritPuisLit fills this field itself, which makes the
        // comparison above blind to it.
        EXPECT_EQ(logger.state().settings.fastCharge, 1) << c.nom;
    }
}

} // namespace
