/*
 * Checks the lookups by device-type code and the conversion between a signed 32-bit value and its
 * four bytes, mostly from tables of expected results. Codes are held as int64_t, so rows beyond 16
 * bits can show that a large code is not taken for a small one. The byte conversion is tried on
 * known patterns, on wrong lengths and on samples of the whole range.
 */
#include "foundation/General.h"

#include <gtest/gtest.h>
#include <vector>

using namespace General;

namespace {

TEST(NomTypeAppareil, TableAndEdition)
{
    // Only codes 1, 19 and 20 change name with the edition flag. Code 14 has an empty name, unlike
    // the codes that fall back to the generic one.
    const struct {
        int64_t code;
        const char* plain;
        const char* k508;
    } cases[] = {
        {1, "Tavro", "K508PT"},
        {19, "Tavro 33", "K508FPT"},
        {20, "Tavro 33", "K508FPT"},
        {2, "Orbis L1", "Orbis L1"},
        {13, "MireoMeter", "MireoMeter"},
        {14, "", ""},
        {16, "Orbis12-24", "Orbis12-24"},
        {18, "Trevo", "Trevo"},
        {23, "Kasto CV33", "Kasto CV33"},
        {0, "Generic Quenta", "Generic Quenta"},
        {17, "Generic Quenta", "Generic Quenta"},
        {21, "Generic Quenta", "Generic Quenta"},
        {22, "Generic Quenta", "Generic Quenta"},
        {255, "Generic Quenta", "Generic Quenta"},
        {-1, "Generic Quenta", "Generic Quenta"},
        {65537, "Generic Quenta", "Generic Quenta"}, // no wrap to code 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NomTypeAppareil(c.code, false), QString::fromUtf8(c.plain)) << c.code;
        EXPECT_EQ(NomTypeAppareil(c.code, true), QString::fromUtf8(c.k508)) << c.code;
    }
}

// The three loggers this program configures, and the two with an SD card.
TEST(DeviceTypeRow, LoggersAndTheirCard)
{
    // Cut to 16 bits, 65556 would become 20 and pass for a logger with a card.
    const struct {
        int64_t code;
        bool logger;
        bool carte;
    } cases[] = {
        {1, true, false},   {19, true, true},  {20, true, true},   {2, false, false},     {18, false, false},
        {21, false, false}, {0, false, false}, {-1, false, false}, {65556, false, false}, // 65536 + 20
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EstLogger(c.code), c.logger) << c.code;
        EXPECT_EQ(AvecCarteSD(c.code), c.carte) << c.code;
    }
}

TEST(Octets, LeastSignificantFirstBothWays)
{
    // 258 is 1 * 256 + 2, hence 2, 1, 0, 0. Negative values are in two's complement. The lowest
    // value is written as a subtraction because 2147483648 does not fit an int.
    const struct {
        int32_t value;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {258, {2, 1, 0, 0}},
        {-1, {255, 255, 255, 255}},
        {-2, {254, 255, 255, 255}},
        {2147483647, {255, 255, 255, 127}},
        {-2147483647 - 1, {0, 0, 0, 128}},
        {0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LongVersOctets(c.value), c.bytes) << c.value;
        EXPECT_EQ(OctetsVersLong(c.bytes), c.value) << c.value;
    }
}

TEST(Octets, OnlyFourBytesMakeAValue)
{
    // A wrong length gives 0, the same result as four zero bytes, so the value alone does not tell
    // the two apart.
    EXPECT_EQ(OctetsVersLong(std::vector<uint8_t>{1, 2, 3}), 0);
    EXPECT_EQ(OctetsVersLong(std::vector<uint8_t>{1, 2, 3, 4, 5}), 0);
    EXPECT_EQ(OctetsVersLong(std::vector<uint8_t>{}), 0);
}

TEST(Octets, RoundTripOverTheWholeRange)
{
    // The counter is 64 bits wide so that the last step can pass INT32_MAX without overflow. The
    // stride of 78976187 gives 55 samples and misses INT32_MAX, which is therefore checked after
    // the loop.
    for (int64_t v = INT32_MIN; v <= INT32_MAX; v += 9973 * 7919) {
        const auto value = static_cast<int32_t>(v);
        ASSERT_EQ(OctetsVersLong(LongVersOctets(value)), value);
    }
    EXPECT_EQ(OctetsVersLong(LongVersOctets(INT32_MAX)), INT32_MAX);
}

} // namespace
