// The page dump file, and the texts of a single flash record.
#include "service/readout/FlashDump.h"

#include "tests/support/ProgramFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace service;

namespace {

// Dumps simulated flash pages to a file and checks its bytes, then the text forms of one record
// and of a typed address. The fixture's Vide hands FlashDump three callbacks: one reads a record
// from a map, one yields and can cancel, one counts progress. Tests fill the map or set a failure
// or cancel point before calling Vide, then look at the result, the addresses read and the file.
// The pressure record and the erased one serve throughout.
constexpr EnregistrementMesure kPression = {0, 0, 101, 94, 63, 128, 170, 16};
constexpr EnregistrementMesure kEfface = {255, 255, 255, 255, 255, 255, 255, 255};

MeasurementConversion Conversion()
{
    MeasurementConversion c;
    // With a full scale of 10.24 a count is worth 0.01: 528 is written 5,28 and the erased 1023 is
    // written 10,23.
    c.selections.FacteurUnite = 10000;
    c.selections.EchelleMaxi = 10.24;
    c.etat.etalonnage.valeur_etalonnage_bas = 100; // never applied by these tools
    c.pressionAbsolue = true;                      // nor this
    c.separateur = QStringLiteral(",");
    return c;
}

QByteArray Contenu(const QString& chemin)
{
    return testsupport::readFile(chemin, "<missing>");
}

class VidageFlashTest : public ::testing::Test {
protected:
    DumpResult Vide(uint16_t premiere, uint16_t derniere)
    {
        // Local on purpose: the dump object is gone before a test reads the file back.
        FlashDump vidage(Conversion());
        EXPECT_TRUE(vidage.Cree(chemin));
        return vidage.Vide(
            premiere, derniere,
            [this](uint16_t page, uint16_t offset) -> std::optional<EnregistrementMesure> {
                // Noted before the failure check, so a failing read is in the list too.
                lus.emplace_back(page, offset);
                if (echecA && *echecA == std::pair(page, offset))
                    return std::nullopt;
                const auto it = flash.find({page, offset});
                // An address not in the map reads as erased flash.
                return it != flash.end() ? it->second : kEfface;
            },
            [this] { return ++cessions != annuleA; }, [this] { ++pas; });
    }

    testsupport::ScopedEnv date{"TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy")};
    QTemporaryDir dossier;
    // Built from dossier, which must stay declared before it.
    QString chemin = dossier.filePath(QStringLiteral("2024-3-5-9-7-2.dmp"));
    std::map<std::pair<uint16_t, uint16_t>, EnregistrementMesure> flash;
    std::optional<std::pair<uint16_t, uint16_t>> echecA;
    std::vector<std::pair<uint16_t, uint16_t>> lus;
    int cessions = 0;
    // The yield count starts at 1, so -1 never cancels.
    int annuleA = -1; // the yield at which the dump is cancelled
    int pas = 0;
};

TEST_F(VidageFlashTest, OnePageInOffsetOrder)
{
    flash[{3, 0}] = kPression;
    EnregistrementMesure impulsion = kPression;
    impulsion[0] = 2;
    impulsion[1] = 1;
    flash[{3, 520}] = impulsion;
    const DumpResult r = Vide(3, 3);
    EXPECT_TRUE(r.complet);
    // 66 records of 8 bytes, at offsets 0 to 520.
    EXPECT_EQ(r.lignes, 66);
    ASSERT_EQ(lus.size(), 66u);
    for (int n = 0; n < 66; ++n)
        EXPECT_EQ(lus[n], std::pair(uint16_t{3}, uint16_t(n * 8)));
    EXPECT_EQ(cessions, 66);
    EXPECT_EQ(pas, 66);

    // The file is compared as bytes: the é of the header is the single byte E9.
    QByteArray attendu = "page;buffer;Date Heure;Valeur;Pression;unit\xE9\r\n"
                         "1700675456; 22/11/2023 17:50:56;528;5,28;;0;\r\n";
    for (int n = 1; n < 65; ++n)
        attendu += "4294967295; 07/02/2106 06:28:15;1023;10,23;;65535;\r\n";
    // The last field is bytes 0 and 1, high byte first: 2 * 256 + 1 = 513.
    attendu += "1700675456; 22/11/2023 17:50:56;528;5,28;;513;\r\n";
    EXPECT_EQ(Contenu(chemin), attendu);
}

TEST_F(VidageFlashTest, FailedReadStopsTheDumpAndKeepsWhatWasRead)
{
    echecA = std::pair(uint16_t{4}, uint16_t{16});
    const DumpResult r = Vide(3, 5);
    EXPECT_FALSE(r.complet);
    EXPECT_TRUE(r.lectureEchouee);
    EXPECT_EQ(r.page, 4);
    EXPECT_EQ(r.offset, 16);
    // Page 4 gives offsets 0 and 8 before 16 fails: two lines, but three reads.
    EXPECT_EQ(r.lignes, 66 + 2);
    EXPECT_EQ(lus.size(), 66u + 3u); // nothing read after the failure
    EXPECT_EQ(Contenu(chemin).count("\r\n"), 1 + 66 + 2);
}

TEST_F(VidageFlashTest, CancelEndsAsAfterTheLastPage)
{
    // The yield comes before the read, so cancelling at the fifth of page 4 leaves four records
    // there, and the dump still counts as complete.
    annuleA = 66 + 5;
    const DumpResult r = Vide(3, 5);
    EXPECT_TRUE(r.complet);
    EXPECT_FALSE(r.lectureEchouee);
    EXPECT_EQ(r.lignes, 66 + 4);
    EXPECT_EQ(lus.size(), 66u + 4u); // nothing read once cancelled
    EXPECT_EQ(Contenu(chemin).count("\r\n"), 1 + 66 + 4);
}

TEST(EnregistrementFlash, RawTextRoundTrip)
{
    EXPECT_EQ(TexteBrut(kPression), QStringLiteral(" 0 0 101 94 63 128 170 16"));
    EXPECT_EQ(ValeursBrutes(TexteBrut(kPression)), kPression);
    EXPECT_EQ(ValeursBrutes(TexteBrut(kEfface)), kEfface);
    // Text after the eighth value is ignored.
    EXPECT_EQ(ValeursBrutes(QStringLiteral(" 1 2 3 4 5 6 7 8 extra")),
              (EnregistrementMesure{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(EnregistrementFlash, RawTextRefused)
{
    // Each value needs exactly one blank before it, the first included, and must be a whole number
    // from 0 to 255.
    for (const char* texte :
         {"", " 1 2 3 4 5 6 7", "1 2 3 4 5 6 7 8", " 1 2 3 4 5 6 7 256", " 1 2 3 4 5 6 7 -1",
          " 1 2 3 4 5 6 7 x", " 1 2 3  4 5 6 7 8", " 1 2 3 4 5 6 7 8.5"}) {
        EXPECT_FALSE(ValeursBrutes(QString::fromUtf8(texte)).has_value()) << texte;
    }
}

TEST(EnregistrementFlash, DecodedText)
{
    testsupport::ScopedEnv date("TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy"));
    EXPECT_EQ(TexteDecode(kPression, Conversion(), QStringLiteral("bar")),
              QStringLiteral("22/11/2023 17:50:56-528-5,28  bar-0"));
}

TEST(EnregistrementFlash, AddressesAreSixteenBitWholeNumbers)
{
    // Blanks around the number are dropped; signs, decimals and exponents are refused, and so is
    // 65536, one past the 16-bit range.
    EXPECT_EQ(AdresseFlash(QStringLiteral(" 8191 ")), 8191);
    EXPECT_EQ(AdresseFlash(QStringLiteral("65535")), 65535);
    for (const char* texte : {"", "65536", "-1", "3.5", "abc", "1e3"})
        EXPECT_FALSE(AdresseFlash(QString::fromUtf8(texte)).has_value()) << texte;
}

} // namespace
