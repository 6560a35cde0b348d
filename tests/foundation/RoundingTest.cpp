/*
 * Checks three ways of rounding: to a whole number with halves going to the even neighbour, to a
 * number of decimals with halves going away from zero, and into an integer type, with no value
 * when the result doesn't fit.
 */
#include "foundation/Rounding.h"

#include <gtest/gtest.h>

using namespace rounding;

namespace {

TEST(Rounding, WholeNumbersRoundHalvesToEven)
{
    const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.4999, 2}, {-0.6, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(halfToEven(c[0]), c[1]) << c[0];
    }
}

TEST(Rounding, DisplayRoundsHalvesAwayFromZeroOnTheShownDigits)
{
    // 1.005 and 2.675 are stored slightly below their decimal text, yet must round up: the digits
    // shown decide, not the binary value.
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 3},      {-2.5, 0, -3},         {0.125, 2, 0.13}, {1.005, 2, 1.01},
        {2.675, 2, 2.68}, {-2.675, 2, -2.68},    {5.12, 3, 5.12},  {74.2399999999, 3, 74.24},
        {10.24, 1, 10.2}, {0.04, 1, 0},          {0.05, 1, 0.1},   {1e-20, 3, 0},
        {1e20, 3, 1e20},  {123456.5, 0, 123457}, {0, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(halfAwayFromZero(c.value, c.decimals), c.expected)
            << c.value << " at " << c.decimals;
    }
}

TEST(Rounding, WholeNumbersOutsideTheTypeAreRefused)
{
    EXPECT_EQ(toWhole<int32_t>(2147483647.4), 2147483647);
    EXPECT_EQ(toWhole<int32_t>(2147483647.5), std::nullopt); // rounds to 2^31
    // The half goes to the even -2147483648, which still fits.
    EXPECT_EQ(toWhole<int32_t>(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(toWhole<int32_t>(std::nan("")), std::nullopt);
    EXPECT_EQ(toWhole<int16_t>(32767.5), std::nullopt);
    EXPECT_EQ(toWhole<int16_t>(-32768.4), -32768);
}

} // namespace
