// Memory fill from the two pointers.
#include "link/protocol/Pointers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kCapacite = 540606;

TEST(Pointers, FillFromPositions)
{
    struct Cas {
        const char* nom;
        double ecriture, lecture;
        bool vide;
        bool depuis211;
        int n;
        const char* legende;
    };
    const double p10o16 = loggerlink::PositionFlash(10, 16);
    const std::vector<Cas> cas = {
        {"equal and empty, before 2.11", p10o16, p10o16, true, false, 0, "0 / 540606"},
        {"equal and empty, 2.11", p10o16, p10o16, true, true, 0, "0"},
        {"one page, 2.11", loggerlink::PositionFlash(1, 0), loggerlink::PositionFlash(0, 0), false, true, 66,
         "66"},
        {"one page, 2.10", loggerlink::PositionFlash(1, 0), loggerlink::PositionFlash(0, 0), false, false, 74,
         "74 / 540606"},
        // The distance counts either way round.
        {"read ahead of write", loggerlink::PositionFlash(0, 0), loggerlink::PositionFlash(1, 0), false, true,
         66, "66"},
        // 12 bytes: 1.5 records, halves to even.
        {"half record", 12, 0, false, true, 2, "2"},
        {"two and a half", 20, 0, false, true, 2, "2"},
        // Equal and not empty: full, one byte short, capped at the gauge's maximum.
        {"equal and full", p10o16, p10o16, false, true, 540606, "540606"},
    };
    for (const auto& c : cas) {
        const loggerlink::Remplissage r =
            loggerlink::CalculeRemplissage(c.ecriture, c.lecture, c.vide, kCapacite, kCapacite, c.depuis211);
        EXPECT_EQ(r.enregistrements, c.n) << c.nom;
        EXPECT_EQ(r.valeurCapacite, c.legende) << c.nom;
    }
}

TEST(Pointers, PositionCountsPagesOf526)
{
    EXPECT_EQ(loggerlink::PositionFlash(10, 16), 5276);
    EXPECT_EQ(loggerlink::PositionFlash(32767, 520), 32767.0 * 526 + 520);
}

TEST(Pointers, GaugeMaximumCapsTheCount)
{
    const auto r =
        loggerlink::CalculeRemplissage(loggerlink::PositionFlash(2, 0), 0, false, kCapacite, 100, true);
    EXPECT_EQ(r.enregistrements, 100); // 1052 / 8 = 131.5 would give 132
    EXPECT_EQ(r.valeurCapacite, "100");
}

TEST(Pointers, FreeBytesEqualToTheGaugeMaximumLoseOne)
{
    // Capacity 8 records = 64 bytes, pointers 4 bytes apart: 60 free, 4 used, and
    // 4 / 8 = 0.5 rounds to 0. When the gauge's maximum is 60 the free count drops to
    // 59, so 5 are used and 0.625 rounds to 1.
    EXPECT_EQ(loggerlink::CalculeRemplissage(4, 0, false, 8, 61, true).enregistrements, 0);
    EXPECT_EQ(loggerlink::CalculeRemplissage(4, 0, false, 8, 60, true).enregistrements, 1);
    // Compared in single precision.
    EXPECT_EQ(loggerlink::CalculeRemplissage(4, 0, false, 8, 60.000001, true).enregistrements, 1);
}

} // namespace
