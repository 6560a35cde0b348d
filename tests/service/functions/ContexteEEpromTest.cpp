// The context map and its dump, and the reset counter's decoding.
#include "service/functions/ContexteEEprom.h"

#include "foundation/Gestion_Date.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

namespace {

using service::ContextImage;

// Checks a layout table, the text dump built from it, and the decoding of a reset count and date.
// The dump cases write bytes into an image of zeros, have LignesContexte turn it into lines, and
// pick one by its offset prefix. The fixture fixes the date format and decimal separator, so the
// expected texts do not depend on the machine. The table comes first because the dump's offsets
// rest on it.
TEST(ContexteEEprom, TheCellsCoverEveryByteOnceInOffsetOrder)
{
    int suivant = 0;
    for (const service::ContextCell& c : service::CellulesContexte()) {
        // Each cell must start where the one before ended, so a gap or an overlap fails here.
        EXPECT_EQ(c.offset, suivant);
        EXPECT_EQ(c.libelle == nullptr,
                  c.genre == service::CellKind::NonDecode || c.genre == service::CellKind::Reel)
            << c.offset;
        suivant = c.offset + c.largeur;
    }
    // The running end must also reach the full size, or trailing bytes would go unnoticed.
    EXPECT_EQ(suivant, service::kTailleContexte);
}

class Dump : public ::testing::Test {
protected:
    // Callers end the prefix with a blank, or "Ofs - 1" would also match "Ofs - 11". A missing
    // line is a failure, and the empty result lets the test go on.
    QString ligne(const QString& debut) const
    {
        for (const QString& l : service::LignesContexte(image, echelles)) {
            if (l.startsWith(debut))
                return l;
        }
        ADD_FAILURE() << "no line " << debut.toStdString();
        return {};
    }
    testsupport::ScopedEnv date{"TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy")};
    testsupport::ScopedEnv separateur{"TAVRO_DECIMAL_SEPARATOR", QByteArray(",")};
    ContextImage image{};
    const QStringList echelles{QStringLiteral("0-10 bar"), QStringLiteral("0-20 bar"),
                               QStringLiteral("0-40 bar")};
};

TEST_F(Dump, RawLinesThenTheLabelledCellsBetweenEmptyLines)
{
    for (int i = 0; i < 8; ++i)
        image[8 + i] = static_cast<uint8_t>(i + 1);
    const QStringList l = service::LignesContexte(image, echelles);
    // 128 raw lines of 8 bytes, an empty line, 37 labelled cells, an empty line.
    ASSERT_EQ(l.size(), 128 + 1 + 37 + 1);
    EXPECT_EQ(l[0], QStringLiteral("0:0 0 0 0 0 0 0 0 "));
    EXPECT_EQ(l[1], QStringLiteral("8:1 2 3 4 5 6 7 8 "));
    EXPECT_EQ(l[127].left(5), QStringLiteral("1016:"));
    EXPECT_TRUE(l[128].isEmpty());
    EXPECT_TRUE(l[129].startsWith(QStringLiteral("Ofs - 1 N° serie : ")));
    EXPECT_EQ(l[129 + 17], QStringLiteral("Ofs - 45 Interval de stockage  : 0"));
    EXPECT_TRUE(l.back().isEmpty());
}

TEST_F(Dump, CellsDecodeLittleEndianByKind)
{
    // Copied to offset 7: four date bytes, low byte first, give 0x655E3F80, and the count at
    // offset 11 is 3.
    const uint8_t resets[] = {0x80, 0x3F, 0x5E, 0x65, 0x03, 0x00};
    std::copy(std::begin(resets), std::end(resets), image.begin() + 7);
    // Four 0xFF bytes are written to two cells to tell their kinds apart: the serial number reads
    // unsigned, 4294967295, the correction at 95 signed, -1.
    for (int i = 1; i <= 4; ++i)
        image[i] = 0xFF;
    for (int i = 95; i <= 98; ++i)
        image[i] = 0xFF;
    image[5] = 0x0F;
    image[6] = 0xA0;
    image[17] = 30;
    // The high four bits choose the scale: 0x2A and 0x28 both give entry 2, whatever the low bits
    // hold.
    image[55] = 0x2A;
    image[80] = 0x28;
    const char commentaire[] = "Ligne\xe9 2\0 fin!"; // é in the ANSI code page, a NUL kept
    // 14 bytes fill offsets 81 to 94 and leave out the literal's own terminator; one more would
    // overwrite the correction at 95.
    std::copy(commentaire, commentaire + 14, image.begin() + 81);

    const QString date = Gestion_Date::SecondesEnDate(0x655E3F80);
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 7 ")), QStringLiteral("Ofs - 7 Date du dernier reset : ") + date);
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 11 ")), QStringLiteral("Ofs - 11 Nombre de reset : 3"));
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 1 ")), QStringLiteral("Ofs - 1 N° serie : 4294967295"));
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 95 ")),
              QStringLiteral("Ofs - 95 Correction temps toutes les (s) : -1"));
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 5 ")), QStringLiteral("Ofs - 5 Tag : A00F"));
    // 30 gives 0.80, written without the leading zero; 135 gives 3,60 in the next test, the same
    // ratio.
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 17 ")), QStringLiteral("Ofs - 17 Tension Batterie (V) : ,80"));
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 55 ")), QStringLiteral("Ofs - 55 echelle capteur : 0-40 bar"));
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 80 ")),
              QStringLiteral("Ofs - 80 echelle capteur etalonnage : 0-40 bar"));
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 81 ")),
              QStringLiteral("Ofs - 81 commentaire : Ligne\u00e9 2") + QChar(0) + QStringLiteral(" fin!"));
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 19 ")),
              QStringLiteral("Ofs - 19 Date de démarrage : ") + Gestion_Date::SecondesEnDate(0));
}

TEST_F(Dump, BatteryAndScaleEdgeValues)
{
    image[17] = 135;
    image[55] = 0xF0; // no entry 15: empty text
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 17 ")), QStringLiteral("Ofs - 17 Tension Batterie (V) : 3,60"));
    EXPECT_EQ(ligne(QStringLiteral("Ofs - 55 ")), QStringLiteral("Ofs - 55 echelle capteur : "));
}

TEST(ResetCounter, DecodesCountAndDateAndKnowsWhereTheyLie)
{
    const std::array<uint8_t, 8> octets{0x80, 0x3F, 0x5E, 0x65, 0x03, 0x01, 0xAA, 0xBB};
    const service::ResetCounter c = service::DecodeResets(octets);
    // 0x03 + 0x01 * 256 = 259; the two bytes after it have no effect.
    EXPECT_EQ(c.nombre, 259);
    EXPECT_EQ(c.dernier, 0x655E3F80u);
    EXPECT_EQ(service::DecodeResets(std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF}).dernier, 0xFFFFFFFFu);
    EXPECT_TRUE(service::ResetsEnFlash(0));
    // The limit is 2.096, itself excluded; version 0 counts as below it.
    EXPECT_TRUE(service::ResetsEnFlash(2.095));
    EXPECT_FALSE(service::ResetsEnFlash(2.096));
    EXPECT_FALSE(service::ResetsEnFlash(2.12));
}

} // namespace
