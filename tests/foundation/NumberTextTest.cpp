/*
 * Checks reading a number from the start of a text and writing a number as its shortest text with
 * a chosen separator.
 */
#include "foundation/NumberText.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, LeadingNumberWithPointAndBlanksIgnored)
{
    // Blanks are dropped even between digits, so " 1 0 000 " is 10000. Reading stops where the
    // number cannot go on: "1,5" gives 1, and so does "1e", whose exponent has no digits. A d
    // marks an exponent like e, and a text without a number gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5},    {" 1 0 000 ", 10000},
        {"-3.5e2x", -350}, {"1d2", 100},
        {"+7", 7},         {".5", 0.5},
        {"1,5", 1},        {"1e", 1},
        {"abc", 0},        {"", 0},
        {"-", 0},          {"10.24", 10.24},
        {"1.2.3", 1.2},    {"\t-1.024\n", -1.024},
        {"5€", 5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(numbertext::leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(NumberText, ShortestTextDropsTrailingZerosAndTakesTheSeparator)
{
    // One third shows the limit of 15 significant digits, and negative zero loses its sign.
    const struct {
        double value;
        const char* separator;
        const char* text;
    } cases[] = {
        {0.5, ".", "0.5"},
        {0.5, ",", "0,5"},
        {-1.024, ",", "-1,024"},
        {12, ",", "12"},
        {0.0313, ".", "0.0313"},
        {0.0001, ",", "0,0001"},
        {-0.0, ",", "0"},
        {1234567.125, ".", "1234567.125"},
        {1.0 / 3, ".", "0.333333333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbertext::shortestText(c.value, QString::fromUtf8(c.separator)),
                  QString::fromUtf8(c.text))
            << c.value;
    }
}

} // namespace
