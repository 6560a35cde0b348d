// Envoi_Entete and the identity, EEPROM, pointer and flash commands against the simulator.
#include "LinkHarness.h"

#include "link/TavroCommands.h"
#include "link/protocol/TrameCommande.h"

#include <QStringList>
#include <ostream>

namespace linktest {
namespace {

using Octets = std::vector<uint8_t>;
// Filler for the unused tail of the expected EEPROM, flash and context frames. Frames sent through
// Envoi_Entete are padded with zeros instead.
constexpr uint8_t E = 0x20;

// Fixture for TavroCommands. Derived fixtures choose the firmware bytes and the number of stored
// records by setting fields before configure copies them into the simulated logger.
class Commandes : public LinkTest {
protected:
    // Called from SetUp before the logger is added, so a later change to these fields has no
    // effect on it. Each record is eight zero bytes.
    void configure(sim::LoggerConfig& c) override
    {
        c.versionHigh = versionHigh;
        c.versionLow = versionLow;
        c.records.assign(records, {0, 0, 0, 0, 0, 0, 0, 0});
    }
    // The request frames the simulated logger received, in order, without its replies.
    std::vector<std::string> ecritures() { return Ecritures(simulateur.exchangeLog(kId)); }

    uint8_t versionHigh = 20;
    uint8_t versionLow = 98;
    std::size_t records = 0;
    // The lookup puts "T:" before the key, so a message reading "T:Tavro Absent" proves that the
    // text went through it. Waits asked of the clock are found in ui.attentes.
    loggerlink::TavroCommands cmd{usb, etat, [](const QString& cle) { return "T:" + cle; }, ui::UiClock()};
};

// Every command's reply length against what the simulated logger sends back: a wrong
// length desynchronises every later reply.
TEST_F(Commandes, ReplyLengthsAreWhatTheLoggerAnswers)
{
    using namespace loggerlink;
    const Commande commandes[] = {
        CmdEcritDepart,          CmdLitPeriode,           CmdEcritMode,         CmdLitMode,
        CmdEcritNumeroSerie,     CmdLitNumeroSerie,       CmdEcritHorloge,      CmdLitHorloge,
        CmdLitIdentite,          CmdLitEnregistrement,    CmdEcritCommentaire1, CmdEcritCommentaire2,
        CmdLitCommentaire1,      CmdLitCommentaire2,      CmdRazNumeroSerie,    CmdLitDepart,
        CmdEcritFlashDonnees,    CmdEcritFlashAdresse,    CmdLitFlash,          CmdLitPointeurEcriture,
        CmdLitPointeurLecture,   CmdEcritPointEtalonnage, CmdSortieEtalonnage,  CmdLitEtalonnage,
        CmdEcritDateEtalonnage,  CmdLitDateEtalonnage,    CmdLitEEprom,         CmdEcritEEprom,
        CmdEcritCorrectionTemps, CmdLitDetectionCapteur,  CmdForceContexte,
    };
    for (Commande code : commandes) {
        // A read of more than the reply fails the link: each code gets one of its own.
        etat.TimeOut = false;
        // Asking for 32 bytes made the previous read fail, which closed the link, so each code
        // needs a new opening as well as a cleared TimeOut.
        usb.UsbOpen(etat.UsbID);
        simulateur.clearExchangeLog(kId);
        usb.UsbWrite(TrameEntete(code));
        // The result is ignored: the read is there to make the exchange happen, and the real
        // length is taken from the simulator's log.
        usb.UsbRead(32, QString(), false);
        std::string reponse;
        // Keeps the last reply line in the log, which was emptied just before this exchange.
        for (const std::string& l : simulateur.exchangeLog(kId))
            if (l.rfind("R ", 0) == 0)
                reponse = l;
        // Also protects the subtraction below from wrapping on an empty string. A nine-byte reply
        // gives a line of 10 + 9 * 3 = 37 characters, and (37 - 10) / 3 = 9. An empty reply,
        // logged as " -", gives 2 / 3 = 0.
        ASSERT_FALSE(reponse.empty()) << int(code);
        // "R 00001A2B" then " XX" per byte.
        EXPECT_EQ(LongueurReponse(code), static_cast<int>((reponse.size() - 10) / 3)) << int(code);
    }
}

TEST_F(Commandes, EnvoiEnteteWritesTheHeaderAndShiftsTheReplyByOne)
{
    usb.UsbOpen(etat.UsbID);
    loggerlink::TamponEntete b;
    // A marker value that shows which cells the call leaves alone.
    b.fill(0xAB);
    // The reply goes in from index 1, so reply byte n is found at b[n + 1] and b[0] keeps its
    // marker.
    ASSERT_TRUE(cmd.Envoi_Entete(9, b, false, 0));
    EXPECT_EQ(b[0], 0xAB);
    EXPECT_EQ(b[1], 9);     // r0
    EXPECT_EQ(b[2], 1);     // r1, device type
    EXPECT_EQ(b[3], 20);    // r2
    EXPECT_EQ(b[5], 98);    // r4
    EXPECT_EQ(b[10], 0xAB); // past combien
    // The last argument travels as the second byte of the frame: 26 with 2 gives 1A 02, then
    // zeros.
    ASSERT_TRUE(cmd.Envoi_Entete(26, b, false, 2));
    EXPECT_EQ(ecritures(), (std::vector<std::string>{Ligne('W', {9, 0, 0, 0, 0, 0, 0, 0}),
                                                     Ligne('W', {0x1A, 2, 0, 0, 0, 0, 0, 0})}));
}

// A caller can pass a buffer holding earlier values: on a miss it comes back unchanged, and the
// false result is the sign not to use it.
TEST_F(Commandes, EnvoiEnteteWithoutReplyLeavesTheBufferAlone)
{
    faute(sim::FaultKind::NoReply, loggerlink::CmdLitIdentite);
    usb.UsbOpen(etat.UsbID);
    loggerlink::TamponEntete b;
    b.fill(0xAB);
    EXPECT_FALSE(cmd.Envoi_Entete(9, b, true, 0));
    loggerlink::TamponEntete attendu;
    attendu.fill(0xAB);
    EXPECT_EQ(b, attendu);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, "T:Tavro Absent");
    // Short-circuited from now on: no message, still false.
    EXPECT_FALSE(cmd.Envoi_Entete(6, b, true, 0));
    // The first miss set TimeOut, so the second call neither reads nor shows its message again.
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Looking a text up adds a missing key to config.xml, so the lookup happens whether
// the message will be shown or not.
TEST_F(Commandes, AbsentTextIsLookedUpForEveryReadShownOrNot)
{
    QStringList recherches;
    // A second command object on the same link and state, with a lookup that records each key it
    // is asked for.
    loggerlink::TavroCommands compte{usb, etat,
                                     [&](const QString& cle) {
                                         recherches << cle;
                                         return cle;
                                     },
                                     ui::UiClock()};
    usb.UsbOpen(etat.UsbID);
    loggerlink::TamponEntete b{};
    ASSERT_TRUE(compte.Envoi_Entete(9, b, false));
    EXPECT_EQ(recherches, QStringList{"Tavro Absent"});
    // Set by hand while the link is open, to reach the path where no read takes place.
    etat.TimeOut = true;
    EXPECT_FALSE(compte.Envoi_Entete(9, b, true)); // short-circuited, nothing shown
    EXPECT_EQ(recherches.size(), 2);
    // The type comes back although TimeOut was set: this reader starts a new operation and clears
    // the earlier failure. Its own lookup is the third one counted below.
    EXPECT_EQ(compte.LitTypeTavro(), "1");
    EXPECT_EQ(recherches.size(), 3);
    EXPECT_TRUE(ui.messages.empty());
}

// One firmware version: the two reply bytes that carry it, then the number and the text expected
// from them.
struct CasVersion {
    uint8_t r2, r4;
    double version;
    const char* texte;
};

// Found by GoogleTest when it prints a failing case. The casts make the bytes print as numbers and
// not as characters.
void PrintTo(const CasVersion& c, std::ostream* os)
{
    *os << int(c.r2) << "-" << int(c.r4);
}

class Versions : public Commandes, public ::testing::WithParamInterface<CasVersion> {
protected:
    // The fields must be set before the base call, which copies them into the logger's
    // configuration.
    void configure(sim::LoggerConfig& c) override
    {
        versionHigh = GetParam().r2;
        versionLow = GetParam().r4;
        Commandes::configure(c);
    }
};

TEST_P(Versions, VersionReaderBuildsNumberAndText)
{
    bool lu = false;
    // A failure left by an earlier operation must not stop this reader, which also opens the link
    // by itself.
    etat.TimeOut = true; // cleared by the reader
    EXPECT_EQ(cmd.LitVersionTavro(lu), GetParam().texte);
    EXPECT_TRUE(lu);
    EXPECT_DOUBLE_EQ(etat.VersionAppareil, GetParam().version);
    EXPECT_EQ(usb.HandleLecture(), 0); // closed again
}

// The numbers are the decimal digits of both bytes side by side, divided by 1000: 20 and 98 give
// 2098, so 2.098. That is why 21-12 and 2-112 share 2.112 while their texts differ, and why 2-5
// gives 25, so 0.025.
INSTANTIATE_TEST_SUITE_P(Table, Versions,
                         ::testing::Values(CasVersion{20, 98, 2.098, "Tavro = 1 20-98"},
                                           CasVersion{21, 12, 2.112, "Tavro = 1 21-12"},
                                           CasVersion{2, 112, 2.112, "Tavro = 1 2-112"},
                                           CasVersion{2, 5, 0.025, "Tavro = 1 2-5"},
                                           CasVersion{21, 20, 2.12, "Tavro = 1 21-20"}));

TEST_F(Commandes, IdentityWithoutEchoOrReplyChangesNothing)
{
    // A value no reply could leave by chance, to show that a failed read does not touch the known
    // version.
    etat.VersionAppareil = 1.5;
    for (const auto genre : {sim::FaultKind::WrongEcho, sim::FaultKind::NoReply}) {
        // Removes the wrong echo before the silent round, so each fault is tried alone. A rule
        // added without a count serves both readers below.
        simulateur.clearFaults(kId);
        faute(genre, loggerlink::CmdLitIdentite);
        bool lu = false;
        EXPECT_EQ(cmd.LitVersionTavro(lu), "");
        EXPECT_FALSE(lu);
        EXPECT_EQ(etat.VersionAppareil, 1.5);
        EXPECT_EQ(cmd.LitTypeTavro(), "");
    }
    // Both readers report a miss by an empty text and show no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Commandes, TypeReaderGivesTheCode)
{
    EXPECT_EQ(cmd.LitTypeTavro(), "1");
}

class ChartSeries : public Commandes {
protected:
    void configure(sim::LoggerConfig& c) override
    {
        Commandes::configure(c);
        // The top bit is set: read as a signed 32-bit number, this would print as -2147483647.
        c.serial = 0x80000001;
    }
};

TEST_F(ChartSeries, SerialIsUnsignedDecimal)
{
    EXPECT_EQ(cmd.LitNumeroSerieTavro(), "2147483649");
    EXPECT_EQ(ecritures(), std::vector<std::string>{Ligne('W', {6, 0, 0, 0, 0, 0, 0, 0})});
}

// Unlike the version and type readers, this one does not clear TimeOut. After a failure it returns
// an empty text, without a message.
TEST_F(ChartSeries, SerialReaderInheritsAnEarlierFailure)
{
    etat.TimeOut = true;
    EXPECT_EQ(cmd.LitNumeroSerieTavro(), "");
    EXPECT_TRUE(ui.messages.empty());
}

// The pulse weight (1, at 112) and the flow time base (86400, at 125) as a parameter
// write sends them: one byte per exchange, least significant first, each with its wait;
// read back as the same reals on the caller's link.
TEST_F(Commandes, RealCellsWriteByteByByteWithTheirWaitsAndReadBack)
{
    // The commands below use this opening, and it has to survive all the writes and both reads.
    usb.UsbOpen(etat.UsbID);
    const struct {
        uint16_t adresse;
        Octets octets;
        float valeur;
    } cellules[] = {{112, {0x00, 0x00, 0x80, 0x3F}, 1.0f}, {125, {0x00, 0xC0, 0xA8, 0x47}, 86400.0f}};
    // The bytes are the little-endian IEEE 754 forms: 1.0 is 3F800000 and 86400.0 is 47A8C000,
    // stored from the last byte to the first. The highest address is 125 + 3 = 128, so the frame's
    // high address byte stays 0.
    for (const auto& c : cellules) {
        // Log and waits start empty for each cell, as both are compared whole below.
        simulateur.clearExchangeLog(kId);
        ui.attentes.clear();
        for (uint16_t i = 0; i < 4; ++i)
            cmd.EcritEEpromInterne(static_cast<uint16_t>(c.adresse + i), c.octets[i]);
        std::vector<std::string> attendu;
        for (uint8_t i = 0; i < 4; ++i)
            attendu.push_back(
                Ligne('W', {30, 0, static_cast<uint8_t>(c.adresse + i), c.octets[i], E, E, E, E}));
        EXPECT_EQ(ecritures(), attendu);
        // One wait for each byte written, four for a real.
        EXPECT_EQ(ui.attentes, (std::vector<int>{50, 50, 50, 50}));
        const auto eeprom = simulateur.state(kId).eeprom;
        EXPECT_EQ(Octets(eeprom.begin() + c.adresse, eeprom.begin() + c.adresse + 4), c.octets);
        // The read returns eight bytes from the address; the real is in the first four, hence
        // offset 0. The bits are the same, so exact comparison is right.
        const auto lu = cmd.LitEEpromInterne(c.adresse, false);
        ASSERT_TRUE(lu.has_value());
        EXPECT_EQ(loggerlink::ReelLE(*lu, 0), c.valeur);
    }
    EXPECT_GT(usb.HandleLecture(), 0); // the caller's opening is kept
}

// The first miss shows the message and sets TimeOut; the second read then fails on that state,
// without another message.
TEST_F(Commandes, EepromCellsGiveNothingOnceTheLinkFailed)
{
    faute(sim::FaultKind::NoReply, loggerlink::CmdLitEEprom);
    usb.UsbOpen(etat.UsbID);
    EXPECT_FALSE(cmd.LitEEpromInterne(112, false).has_value());
    EXPECT_FALSE(cmd.LitEEpromInterne(125, false).has_value());
    EXPECT_EQ(ui.messages.size(), 1u); // once
}

// With true as second argument the read manages its own link: it takes two handles and leaves the
// link closed.
TEST_F(Commandes, EepromReadWithInitOpensAndCloses)
{
    const auto v = cmd.LitEEpromInterne(112, true);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(acces.ouvertures, 2);
    EXPECT_EQ(usb.HandleLecture(), 0);
    EXPECT_EQ(ecritures(), std::vector<std::string>{Ligne('W', {29, 0, 112, E, E, E, E, E})});
    const auto eeprom = simulateur.state(kId).eeprom;
    // The eight bytes come in memory order, starting at the address asked for.
    EXPECT_EQ(Octets(v->begin(), v->end()), Octets(eeprom.begin() + 112, eeprom.begin() + 120));
}

TEST_F(Commandes, EepromReadWithoutInitUsesTheCallersLink)
{
    usb.UsbOpen(etat.UsbID);
    const platform::Handle l = usb.HandleLecture();
    // The opening made by the test is not to be counted.
    acces.ouvertures = 0;
    ASSERT_TRUE(cmd.LitEEpromInterne(300, false).has_value());
    EXPECT_EQ(acces.ouvertures, 0);
    EXPECT_EQ(usb.HandleLecture(), l);
    // The address goes high byte first: 300 is 1 * 256 + 44, so 01 2C.
    EXPECT_EQ(ecritures().back(), Ligne('W', {0x1D, 0x01, 0x2C, E, E, E, E, E}));
}

// With false the read relies on the caller's opening and does not make one. The request goes out
// on a closed link, reaches no logger, and ends as an ordinary miss with its message.
TEST_F(Commandes, EepromReadWithoutInitOnAClosedLinkFails)
{
    EXPECT_FALSE(cmd.LitEEpromInterne(112, false).has_value());
    EXPECT_EQ(acces.ouvertures, 0);
    EXPECT_TRUE(etat.TimeOut);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, "T:Tavro Absent");
    EXPECT_TRUE(ecritures().empty());
    // Later reads fail at once, without a message.
    EXPECT_FALSE(cmd.LitEEpromInterne(112, true).has_value());
    // Asking for an opening does not clear the failure either, so a caller must start a new
    // operation before reading again.
    EXPECT_EQ(ui.messages.size(), 1u);
}

// UsbRead alone leaves the handles open when TimeOut is already set. This command closes them, so
// after an empty result the caller no longer has a link.
TEST_F(Commandes, EepromReadAfterAnEarlierFailureClosesTheCallersLink)
{
    usb.UsbOpen(etat.UsbID);
    etat.TimeOut = true;
    EXPECT_FALSE(cmd.LitEEpromInterne(112, false).has_value());
    EXPECT_EQ(acces.lectures, 0);
    EXPECT_EQ(usb.HandleEcriture(), 0);
    EXPECT_EQ(usb.HandleLecture(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Commandes, ForceContexteWaitsASecondBeforeItsRead)
{
    usb.UsbOpen(etat.UsbID);
    cmd.ForceContexte();
    EXPECT_EQ(ecritures(), std::vector<std::string>{Ligne('W', {99, E, E, E, E, E, E, E})});
    // The wait is requested from the clock, which the scripted services record.
    EXPECT_EQ(ui.attentes, std::vector<int>{1000});
    EXPECT_FALSE(etat.TimeOut);
}

// Called with data, Memoire_Flash writes; without, it reads. The page and then the offset follow
// the code as two bytes each, high byte first.
TEST_F(Commandes, FlashReadGivesTheRecordBytes)
{
    const Octets donnees{1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(cmd.Memoire_Flash(3, 16, std::span<const uint8_t, 8>(donnees.data(), 8)));
    const auto lu = cmd.Memoire_Flash(3, 16);
    ASSERT_TRUE(lu.has_value());
    // Seven bytes are compared, not eight: the data frame has eight bytes and the first is its
    // command code, so the last value is never sent.
    EXPECT_EQ(Octets(lu->begin(), lu->begin() + 7), Octets(donnees.begin(), donnees.begin() + 7));
    EXPECT_EQ(usb.HandleLecture(), 0);
    EXPECT_EQ(ecritures().back(), Ligne('W', {20, 0, 3, 0, 16, E, E, E}));
}

TEST_F(Commandes, FlashWriteSendsDataThenAddressOnOneOpening)
{
    const Octets valeurs{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(cmd.Memoire_Flash(3, 16, std::span<const uint8_t, 8>(valeurs.data(), 8)));
    // The data frame goes first, and the address frame after it says where the bytes belong. Both
    // share one opening, hence two handles.
    EXPECT_EQ(ecritures(), (std::vector<std::string>{Ligne('W', {18, 1, 2, 3, 4, 5, 6, 7}),
                                                     Ligne('W', {19, 0, 3, 0, 16, E, E, E})}));
    EXPECT_EQ(acces.ouvertures, 2);
    EXPECT_EQ(usb.HandleLecture(), 0);
}

// A missing reply to the data frame must stop the write there: sending the address anyway would
// act on data the logger may not have taken.
TEST_F(Commandes, FlashWriteStopsWhenTheFirstStepGetsNoReply)
{
    faute(sim::FaultKind::NoReply, loggerlink::CmdEcritFlashDonnees);
    const Octets valeurs{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(cmd.Memoire_Flash(3, 16, std::span<const uint8_t, 8>(valeurs.data(), 8)));
    EXPECT_EQ(ecritures(), std::vector<std::string>{Ligne('W', {18, 1, 2, 3, 4, 5, 6, 7})});
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(usb.HandleLecture(), 0);
}

TEST_F(Commandes, FlashReadWithoutReplyIsEmpty)
{
    faute(sim::FaultKind::NoReply, loggerlink::CmdLitFlash);
    EXPECT_FALSE(cmd.Memoire_Flash(1000, 264).has_value());
    // Both numbers need their high byte here: 1000 is 3 * 256 + 232, so 03 E8, and 264 is 256 + 8,
    // so 01 08.
    EXPECT_EQ(ecritures(), std::vector<std::string>{Ligne('W', {0x14, 0x03, 0xE8, 0x01, 0x08, E, E, E})});
    EXPECT_EQ(ui.messages.size(), 1u);
}

// One firmware and memory content, with the record count, the gauge text and the firmware flag
// expected from them.
struct CasPointeurs {
    uint8_t r2, r4;
    std::size_t records;
    int n;
    const char* legende;
    bool depuis211;
};

// Names the case in a failure report by version and record count.
void PrintTo(const CasPointeurs& c, std::ostream* os)
{
    *os << int(c.r2) << "-" << int(c.r4) << " with " << c.records << " records";
}

class Pointeurs : public Commandes, public ::testing::WithParamInterface<CasPointeurs> {
protected:
    // Version and record count must be in the fields before the base call builds the logger from
    // them.
    void configure(sim::LoggerConfig& c) override
    {
        versionHigh = GetParam().r2;
        versionLow = GetParam().r4;
        records = GetParam().records;
        Commandes::configure(c);
    }
};

TEST_P(Pointeurs, FillCountsRecordsByFirmware)
{
    // The argument is the gauge's capacity in records. The result has optional parts that are
    // filled as the steps succeed.
    const loggerlink::PointerRead lu = cmd.Lecture_Pointeurs(540606);
    // Positions are compared with the simulator's own pointers, so the test does not depend on how
    // it lays out the records.
    const auto s = simulateur.state(kId);
    ASSERT_TRUE(lu.ecriture && lu.lecture && lu.remplissage);
    EXPECT_EQ(std::make_pair(lu.ecriture->page, lu.ecriture->offset),
              std::make_pair(s.writePointer.page, s.writePointer.offset));
    EXPECT_EQ(std::make_pair(lu.lecture->page, lu.lecture->offset),
              std::make_pair(s.readPointer.page, s.readPointer.offset));
    // The same 66 records count as 66 on 21-10 but as 74 on 2-100, so the expected count belongs
    // to the firmware and is not always the number stored.
    EXPECT_EQ(lu.remplissage->enregistrements, GetParam().n);
    EXPECT_EQ(lu.remplissage->valeurCapacite, GetParam().legende);
    // 21-10 reads as 2.110 and sets the flag; 2-100 reads as 2.100 and does not. With the flag
    // set, the gauge text drops the capacity: "66" instead of "74 / 540606".
    EXPECT_EQ(lu.depuis211, GetParam().depuis211);
    EXPECT_EQ(usb.HandleLecture(), 0);
    // Both pointers, then the version on its own opening.
    EXPECT_EQ(ecritures(), (std::vector<std::string>{Ligne('W', {21, 0, 0, 0, 0, 0, 0, 0}),
                                                     Ligne('W', {22, 0, 0, 0, 0, 0, 0, 0}),
                                                     Ligne('W', {9, 0, 0, 0, 0, 0, 0, 0})}));
}

// 66 records fill one page of 528 bytes: the pointers are 526 bytes apart.
INSTANTIATE_TEST_SUITE_P(Table, Pointeurs,
                         ::testing::Values(CasPointeurs{20, 98, 0, 0, "0 / 540606", false},
                                           CasPointeurs{21, 12, 0, 0, "0", true},
                                           CasPointeurs{21, 10, 66, 66, "66", true},
                                           CasPointeurs{2, 100, 66, 74, "74 / 540606", false}));

// The write pointer already read is kept, but without the second pointer no fill can be computed,
// so that part stays empty.
TEST_F(Commandes, PointerReadStopsAtAMissingReadPointer)
{
    faute(sim::FaultKind::NoReply, loggerlink::CmdLitPointeurLecture);
    const loggerlink::PointerRead lu = cmd.Lecture_Pointeurs(540606);
    EXPECT_TRUE(lu.ecriture.has_value()); // shown already
    EXPECT_FALSE(lu.lecture.has_value());
    EXPECT_FALSE(lu.remplissage.has_value());
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(usb.HandleLecture(), 0);
}

// The first miss ends the sequence: neither the read pointer nor the version is requested.
TEST_F(Commandes, PointerReadStopsAtAMissingWritePointer)
{
    faute(sim::FaultKind::NoReply, loggerlink::CmdLitPointeurEcriture);
    const loggerlink::PointerRead lu = cmd.Lecture_Pointeurs(540606);
    EXPECT_FALSE(lu.ecriture || lu.lecture || lu.remplissage);
    EXPECT_EQ(ecritures(), std::vector<std::string>{Ligne('W', {21, 0, 0, 0, 0, 0, 0, 0})});
    EXPECT_EQ(usb.HandleLecture(), 0);
}

// A memory that holds records, on the default 20-98 firmware, whose gauge text includes the
// capacity.
class PointeursPleins : public Commandes {
protected:
    void configure(sim::LoggerConfig& c) override
    {
        records = 66;
        Commandes::configure(c);
    }
};

// A reply with the wrong echo is not a missing reply: the sequence goes on, and the write box is
// filled with page 1, offset 0.
TEST_F(PointeursPleins, PointerRepliesWithoutEchoStillGiveTheirBoxes)
{
    faute(sim::FaultKind::WrongEcho, loggerlink::CmdLitPointeurEcriture);
    const loggerlink::PointerRead lu = cmd.Lecture_Pointeurs(540606);
    ASSERT_TRUE(lu.ecriture && lu.remplissage);
    EXPECT_EQ(std::make_pair(lu.ecriture->page, lu.ecriture->offset),
              std::make_pair(uint16_t{1}, uint16_t{0}));
    // The write position kept its start value 0, equal to the read position of a memory
    // that is not empty: it reads as full, capped at the gauge's maximum.
    EXPECT_EQ(lu.remplissage->enregistrements, 540606);
    EXPECT_EQ(lu.remplissage->valeurCapacite, "540606 / 540606");
}

} // namespace
} // namespace linktest
