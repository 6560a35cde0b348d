// The recording file pair: header, pressure and pulse lines, the parity-error file, names.
#include "service/readout/RecordingFile.h"

#include "foundation/Gestion_Date.h"
#include "foundation/Windows1252.h"
#include "tests/support/DiskLimit.h"
#include "tests/support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace service;

namespace {

constexpr uint32_t t = 0x655E3F80; // 22/11/2023 17:50:56

QByteArray Contenu(const QString& chemin)
{
    return testsupport::readFile(chemin, "<missing>");
}

// With the scale from 0 to 10.24, sample 528 becomes 5.28 and sample 1023 becomes 10.23, so
// expected pressures can be read straight off the sample. The comma set here is the decimal sign
// in the files.
MeasurementConversion Conversion(bool absolue)
{
    MeasurementConversion c;
    c.selections.FacteurUnite = 10000; // bar
    c.selections.EchelleMini = 0;
    c.selections.EchelleMaxi = 10.24; // 0.01 bar per point
    c.pressionAbsolue = absolue;
    c.separateur = QStringLiteral(",");
    return c;
}

// Pressure lines have no rate, so the debit field is filled with 0 to reach the parity flag behind
// it.
MeasurementLine Pression(int64_t temps, int ms, uint16_t echantillon, bool correct = true)
{
    return MeasurementLine{MeasurementLine::Kind::Pression, temps, ms, echantillon, 0, correct};
}

MeasurementLine Impulsion(int64_t temps, int ms, uint16_t echantillon, double debit, bool correct = true)
{
    return MeasurementLine{MeasurementLine::Kind::Impulsion, temps, ms, echantillon, debit, correct};
}

class FichierEnregistrementTest : public ::testing::Test {
protected:
    QString Chemin(const char* extension) const
    {
        return dossier.filePath(QStringLiteral("base") + extension);
    }

    // Fixes the short date format before a test body runs, so that the expected dates do not
    // depend on the machine's settings.
    testsupport::ScopedEnv date{"TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy")};
    QTemporaryDir dossier;
};

TEST_F(FichierEnregistrementTest, WholePairAsWritten)
{
    // Good lines must end up in the .txt file and bad-parity lines in the .err file, each in the
    // order written, although both kinds pass through the same Ecrit.
    RecordingFiles f(Conversion(true));
    ASSERT_EQ(f.Cree(dossier.path(), QStringLiteral("base"), QStringLiteral("mètre")), QString());
    f.Ecrit(Impulsion(t, 375, 100, 0));
    f.Ecrit(Pression(t + 1, 0, 528));
    f.Ecrit(Pression(t + 1, 500, 1023));
    f.Ecrit(Impulsion(t + 1, 875, 0, 0.3333));
    f.Ecrit(Pression(t + 2, 0, 528, false));
    f.Ecrit(Impulsion(t + 2, 0, 528, 2, false));
    EXPECT_EQ(f.Termine(), QString());

    // The unit is written as one Windows-1252 byte, E8, and not as UTF-8. The hex escape ends at
    // the t, which is no hex digit; a unit with a letter from a to f there would need the literal
    // split.
    const QByteArray entete = "Temps;Date Heure;Valeur;Pression;m\xE8tre;comptage;M3/sec.\r\n";
    // The first column is seconds * 1000 + milliseconds: 1700675456 and 375 give 1700675456375.
    // Pulse lines have a space after the rate, pressure lines do not.
    EXPECT_EQ(Contenu(Chemin(".txt")), entete + "1700675456375;22/11/2023 17:50:56:375;100;1;;0 ;\r\n"
                                                "1700675457000;22/11/2023 17:50:57:000;528;5,28;;0;\r\n"
                                                "1700675457500;22/11/2023 17:50:57:500;1023;10,23;;0;\r\n"
                                                "1700675457875;22/11/2023 17:50:57:875;0;0;;0,3333 ;\r\n");
    // Pressure lines of the error file take the absolute offset off; pulse lines never do.
    EXPECT_EQ(Contenu(Chemin(".err")), entete + "1700675458000;22/11/2023 17:50:58:000;528;4,256;;0;\r\n"
                                                "1700675458000;22/11/2023 17:50:58:0;528;5,28;;2 ;\r\n"
                                                "End Parity Control");
}

TEST_F(FichierEnregistrementTest, EmptyRecordingAndAbort)
{
    {
        // The inner block destroys the first pair before the same names are created again below.
        RecordingFiles f(Conversion(false));
        ASSERT_EQ(f.Cree(dossier.path(), QStringLiteral("base"), QStringLiteral("bar")), QString());
        EXPECT_EQ(f.Termine(), QString());
    }
    const QByteArray entete = "Temps;Date Heure;Valeur;Pression;bar;comptage;M3/sec.\r\n";
    EXPECT_EQ(Contenu(Chemin(".txt")), entete);
    EXPECT_EQ(Contenu(Chemin(".err")), entete + "End Parity Control");

    RecordingFiles f(Conversion(false));
    ASSERT_EQ(f.Cree(dossier.path(), QStringLiteral("base"), QStringLiteral("bar")), QString());
    f.Ecrit(Pression(t, 0, 1, false));
    // Unlike Termine, this leaves out the closing text of the .err file; the lines written so far
    // stay.
    f.Abandonne();
    EXPECT_EQ(Contenu(Chemin(".txt")), entete); // replaced, not appended to
    EXPECT_EQ(Contenu(Chemin(".err")), entete + "1700675456000;22/11/2023 17:50:56:000;1;0,01;;0;\r\n");
}

TEST_F(FichierEnregistrementTest, FileThatCannotBeCreatedIsNamedAndNothingIsLeft)
{
    RecordingFiles absent(Conversion(false));
    const QString ailleurs = dossier.filePath(QStringLiteral("missing"));
    // Cree returns an empty string on success and otherwise the path of the file that failed, here
    // the .txt file because the folder does not exist.
    EXPECT_EQ(absent.Cree(ailleurs, QStringLiteral("base"), QStringLiteral("bar")),
              QDir(ailleurs).filePath(QStringLiteral("base.txt")));

    // A folder with the name of the .err file blocks that half of the pair. The .txt file, which
    // could be created, must then be gone as well.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("base.err")));
    RecordingFiles f(Conversion(false));
    EXPECT_EQ(f.Cree(dossier.path(), QStringLiteral("base"), QStringLiteral("bar")), Chemin(".err"));
    EXPECT_FALSE(QFile::exists(Chemin(".txt")));
}

// A disk too full for the headers: no recording starts, and no headerless file is left.
TEST_F(FichierEnregistrementTest, HeadersThatDoNotFitAreACreationFailure)
{
    RecordingFiles f(Conversion(false));
    {
        // The header line takes 55 bytes, so it cannot fit. The limit ends with this block, before
        // the checks on what is left.
        testsupport::ScopedFileSizeLimit disque(20);
        EXPECT_EQ(f.Cree(dossier.path(), QStringLiteral("base"), QStringLiteral("bar")), Chemin(".txt"));
    }
    EXPECT_FALSE(QFile::exists(Chemin(".txt")));
    EXPECT_FALSE(QFile::exists(Chemin(".err")));
}

TEST_F(FichierEnregistrementTest, CalibrationIsApplied)
{
    MeasurementConversion c = Conversion(false);
    // A low calibration point of 100 that measured 102 takes two points off: 528 is converted as
    // 526 and gives 5,26. The raw sample column keeps 528.
    c.etat.etalonnage.valeur_etalonnage_bas = 100;
    c.etat.etalonnage.mesure_etalonnage_bas = 102;
    RecordingFiles f(c);
    ASSERT_EQ(f.Cree(dossier.path(), QStringLiteral("base"), QStringLiteral("bar")), QString());
    f.Ecrit(Pression(t, 0, 528));
    f.Termine();
    EXPECT_TRUE(Contenu(Chemin(".txt")).endsWith(";528;5,26;;0;\r\n"));
}

TEST(Horodatage, PaddedOrPlain)
{
    const QDateTime novembre(QDate(2023, 11, 22), QTime(17, 50, 56));
    const QDateTime mars(QDate(2024, 3, 5), QTime(9, 7, 2));
    EXPECT_EQ(Horodatage(novembre, true), QStringLiteral("2023-11-22-17-50-56"));
    EXPECT_EQ(Horodatage(mars, true), QStringLiteral("2024-03-05-09-07-02"));
    EXPECT_EQ(Horodatage(mars, false), QStringLiteral("2024-3-5-9-7-2"));
}

// The day-by-day texts are those of Gestion_Date, across the leap-year day and the end
// of the unsigned range.
TEST(DateTexts, SameAsTheDateConversion)
{
    testsupport::ScopedEnv date("TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy"));
    // One object serves all the cases, so whatever it keeps from one call to the next is tested as
    // well: the list crosses midnight from 86399 to 86400, covers 29 February 2024 from 1709164800
    // to 1709251199, then jumps back to t and to -1.
    DateTexts dates;
    const int64_t cas[] = {0,          59,         86399,      86400,      t,          t + 1,
                           t + 86400,  1709164800, 1709251199, 1709251200, 1709337600, 2147483647,
                           2147483648, 4294967295, t,          -1};
    for (int64_t s : cas)
        EXPECT_EQ(ansi::decode(dates.Texte(s)), Gestion_Date::SecondesEnDate(static_cast<double>(s))) << s;
    // The loop only compares two conversions with each other; this fixed date catches an error
    // they might share.
    EXPECT_EQ(ansi::decode(dates.Texte(4294967295)).left(10), QStringLiteral("07/02/2106"));
}

} // namespace
