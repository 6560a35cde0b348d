// The version rule, the thresholds in thousandths and the memory capacity.
#include "link/protocol/Version.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only the type and the two version bytes vary between cases; the last two fields stay the same.
loggerlink::IdentityReply Identite(uint8_t type, uint8_t v1, uint8_t v2)
{
    return {type, v1, v2, 0, 4};
}

// The two bytes are written in decimal, joined without padding and read as thousandths: 20 and 98
// give 2098, so 2.098. Since no zero is added, 2 and 5 give 25, not 2005.
TEST(Version, NumberJoinsTheDigitTextsOfR2AndR4)
{
    struct Cas {
        uint8_t r2, r4;
        double version;
        int milliemes;
    };
    // Different pairs can mean the same version: 2, 112 and 21, 12 both join to 2112. A short
    // second byte drops a digit, so 2, 12 is 0.212 and ranks below 2.098.
    const std::vector<Cas> cas = {
        {20, 98, 2.098, 2098}, {2, 112, 2.112, 2112}, {21, 12, 2.112, 2112}, {2, 5, 0.025, 25},
        {2, 11, 0.211, 211},   {21, 1, 0.211, 211},   {21, 10, 2.11, 2110},  {2, 12, 0.212, 212},
        {21, 20, 2.12, 2120},  {20, 89, 2.089, 2089}, {0, 0, 0, 0},          {255, 255, 255.255, 255255},
    };
    for (const auto& c : cas) {
        const double v = loggerlink::VersionAppareilDe(Identite(1, c.r2, c.r4));
        EXPECT_DOUBLE_EQ(v, c.version) << int(c.r2) << " " << int(c.r4);
        EXPECT_EQ(loggerlink::VersionMilliemes(v), c.milliemes) << int(c.r2) << " " << int(c.r4);
    }
}

// Each threshold is tried at its own value and just under it where the digits allow. The
// comparison is made in whole thousandths, so a double slightly under 2.11 is not turned away.
TEST(Version, ThresholdsHoldAtTheirExactValue)
{
    struct Cas {
        uint8_t r2, r4;
        int seuil;
        bool auMoins;
    };
    // 21, 9 is not 2.109: it joins to 219, far below 2.11. In the same way 2, 12 fails against
    // 2.12, which 21, 20 reaches.
    const std::vector<Cas> cas = {
        {20, 89, loggerlink::kVersion2089, true},  {20, 88, loggerlink::kVersion2089, false},
        {20, 96, loggerlink::kVersion2096, true},  {20, 98, loggerlink::kVersion2098, true},
        {20, 97, loggerlink::kVersion2098, false}, {21, 10, loggerlink::kVersion211, true},
        {21, 9, loggerlink::kVersion211, false},   {21, 12, loggerlink::kVersion2112, true},
        {21, 11, loggerlink::kVersion2112, false}, {21, 20, loggerlink::kVersion212, true},
        {21, 19, loggerlink::kVersion212, false},  {2, 12, loggerlink::kVersion212, false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(loggerlink::AuMoins(loggerlink::VersionAppareilDe(Identite(1, c.r2, c.r4)), c.seuil),
                  c.auMoins)
            << int(c.r2) << " " << int(c.r4) << " vs " << c.seuil;
    // A version computed another way but meaning 2.11 still counts as 2.11.
    EXPECT_TRUE(loggerlink::AuMoins(2.109 + 0.001, loggerlink::kVersion211));
}

// The text keeps the two bytes apart with a dash, so pairs that join to the same number, such as
// 21, 12 and 2, 112, still read differently.
TEST(Version, TextNamesProductTypeAndBothParts)
{
    EXPECT_EQ(loggerlink::TexteVersion("Tavro", Identite(1, 20, 98)), "Tavro = 1 20-98");
    EXPECT_EQ(loggerlink::TexteVersion("Tavro", Identite(1, 21, 12)), "Tavro = 1 21-12");
    EXPECT_EQ(loggerlink::TexteVersion("Generic Quenta", Identite(0, 2, 5)), "Generic Quenta = 0 2-5");
    // A product name is taken as it stands, placeholders included.
    EXPECT_EQ(loggerlink::TexteVersion("%2", Identite(5, 1, 2)), "%2 = 5 1-2");
}

// Codes 1, 2 and 4 have a capacity of their own; for others the second argument comes back. The 7
// is a value no code yields, so a fallback cannot be mistaken for a match. 540606 is not four
// times 135135, which would be 540540, so it cannot be had by multiplying.
TEST(Version, CapacityByMemorySizeCode)
{
    EXPECT_EQ(loggerlink::CapaciteMemoireDe(1, 7), 135135);
    EXPECT_EQ(loggerlink::CapaciteMemoireDe(2, 7), 270270);
    EXPECT_EQ(loggerlink::CapaciteMemoireDe(4, 7), 540606);
    EXPECT_EQ(loggerlink::CapaciteMemoireDe(3, 7), 7);
    EXPECT_EQ(loggerlink::CapaciteMemoireDe(0, 270270), 270270);
}

// Only exactly 1 and 2 select the smaller capacities; everything else here, a missing setting
// included, gives 540606. 1.5 must not be cut down to 1, and 1e12 would not fit a 32-bit integer,
// hence the comparison as doubles.
TEST(Version, CapacityOfTheSizeSettingComparedAsANumber)
{
    const struct {
        std::optional<double> taille;
        double capacite;
    } cas[] = {{1.0, 135135}, {2.0, 270270},          {4.0, 540606},  {3.0, 540606},
               {1.5, 540606}, {std::nullopt, 540606}, {1e12, 540606}, {-1.0, 540606}};
    for (const auto& c : cas)
        EXPECT_EQ(loggerlink::CapaciteDeTaille(c.taille), c.capacite) << c.taille.value_or(-99);
}

} // namespace
