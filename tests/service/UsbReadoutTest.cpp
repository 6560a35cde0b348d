// The read-out loop through the real Ostrel library and link against the in-process
// simulator: the frames on the wire, the retries on empty reads, the files.
#include "service/UsbReadoutLink.h"
#include "service/readout/ReadoutLoop.h"
#include "service/readout/RecordingFile.h"

#include "simulator/model/Record.h"
#include "tests/link/LinkHarness.h"
#include "tests/support/ProgramFolder.h"

#include <QTemporaryDir>

using namespace service;

namespace {

// The five records are placed relative to this second, and the expected rows carry it multiplied
// by 1000. As a date it is 22/11/2023 17:50:56 in UTC, and the rows show exactly that, with no
// zone offset.
constexpr uint32_t t = 0x655E3F80;

class SuiviSimple : public ReadoutProgress {
public:
    void Avance() override { ++avances; }
    void Compte(int, int) override {}
    // Never asks to stop, so a read-out here ends on the logger's side: end of data, or too many
    // empty reads.
    bool Continue() override { return true; }
    int avances = 0;
};

class LectureUsbTest : public linktest::LinkTest {
protected:
    void configure(sim::LoggerConfig& c) override
    {
        // Two records share the second t, and a plain and a pulse record share t + 1, so the rows
        // must be told apart by their milliseconds.
        c.records = {sim::encodeRecord(0, t, 100), sim::encodeRecord(0, t, 200),
                     sim::encodeRecord(0, t + 1, 300), sim::encodePulseRecord(t + 1, 4, 400),
                     sim::encodeRecord(0, t + 2, 500)};
    }

    ReadoutEnd Lit()
    {
        // With a full scale of 10.24 and this factor, raw 100 is written as 1 bar and raw 500 as
        // 5.
        MeasurementConversion c;
        c.selections.FacteurUnite = 10000;
        c.selections.EchelleMaxi = 10.24;
        RecordingFiles fichiers(c);
        EXPECT_EQ(fichiers.Cree(dossier.path(), QStringLiteral("r"), QStringLiteral("bar")), QString());
        ReadoutEnd fin;
        {
            // The inner braces end the link's life before the handle is checked below; the files
            // outlive it because the loop's callback writes to them.
            UsbReadoutLink lien(usb, etat, QStringLiteral("absent"));
            ReadoutLoop lecture(
                lien, suivi, [&](const MeasurementLine& l) { return fichiers.Ecrit(l); }, 5);
            fin = lecture.Execute();
        }
        EXPECT_EQ(usb.HandleLecture(), 0); // closed with the read-out's link
        // An abandoned read-out must not go through Termine, whose empty string means the files
        // were completed without an error.
        if (fin == ReadoutEnd::Abandon)
            fichiers.Abandonne();
        else
            EXPECT_EQ(fichiers.Termine(), QString());
        return fin;
    }
    QByteArray Txt() const { return testsupport::readFile(dossier.filePath(QStringLiteral("r.txt"))); }
    std::vector<std::string> Ecrites() { return linktest::Ecritures(simulateur.exchangeLog(linktest::kId)); }

    // Fixes the date layout so that the text can be compared exactly on a machine with other
    // regional settings.
    testsupport::ScopedEnv date{"TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy")};
    QTemporaryDir dossier;
    SuiviSimple suivi;
};

TEST_F(LectureUsbTest, WholeReadOut)
{
    EXPECT_EQ(Lit(), ReadoutEnd::FinDesDonnees);
    const std::vector<std::string> w = Ecrites();
    // One request more than there are records. Only the first carries 01; the later ones carry 00.
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0], "W 00001A2B 0A 01");
    for (std::size_t i = 1; i < w.size(); ++i)
        EXPECT_EQ(w[i], "W 00001A2B 0A 00");
    // The second record of a given second is stamped 500 ms later. The row order is checked too:
    // the pulse record's row, at :500, stands before the plain one at :000.
    EXPECT_EQ(Txt(), "Temps;Date Heure;Valeur;Pression;bar;comptage;M3/sec.\r\n"
                     "1700675456000;22/11/2023 17:50:56:000;100;1;;0;\r\n"
                     "1700675456500;22/11/2023 17:50:56:500;200;2;;0;\r\n"
                     "1700675457500;22/11/2023 17:50:57:500;400;4;;0 ;\r\n"
                     "1700675457000;22/11/2023 17:50:57:000;300;3;;0;\r\n"
                     "1700675458000;22/11/2023 17:50:58:000;500;5;;0;\r\n");
    EXPECT_TRUE(ui.messages.empty());
}

// The logger restarts its stream at [10, 1], so it goes out again until a reply came.
TEST_F(LectureUsbTest, FirstRequestRepeatedAfterAnEmptyRead)
{
    faute(sim::FaultKind::NoReply, loggerlink::CmdLitEnregistrement, 0, 2);
    EXPECT_EQ(Lit(), ReadoutEnd::FinDesDonnees);
    const std::vector<std::string> w = Ecrites();
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ(w[0], "W 00001A2B 0A 01");
    EXPECT_EQ(w[1], "W 00001A2B 0A 01");
    EXPECT_EQ(w[2], "W 00001A2B 0A 01");
    EXPECT_EQ(w[3], "W 00001A2B 0A 00");
    // The header and five records make six line ends.
    EXPECT_EQ(Txt().count("\r\n"), 6); // nothing lost, nothing twice
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LectureUsbTest, SixEmptyReadsInARowAbortWithOneMessage)
{
    faute(sim::FaultKind::NoReply, loggerlink::CmdLitEnregistrement);
    EXPECT_EQ(Lit(), ReadoutEnd::Abandon);
    // The first request plus the five retries given to ReadoutLoop.
    EXPECT_EQ(Ecrites().size(), 6u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("absent"));
    EXPECT_EQ(acces.ouvertures, 2 + 5 * 2); // the first opening and one per retry
}

} // namespace
