#include "foundation/NumberText.h"

#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, LeadingNumberWithPointAndBlanksIgnored)
{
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

} // namespace

namespace {

TEST(NumberText, TypedNumberTakesPointOrTheUsersSeparator)
{
    const testsupport::ScopedEnv comma("TAVRO_DECIMAL_SEPARATOR", QByteArray(","));
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"7,5", 7.5}, {" 12 ", 12}, {"7.5", 7.5}, {"-3", -3},  {"+2", 2},     {"1e3", 1000},
        {"", {}},     {"abc", {}},  {"nan", {}},  {"inf", {}}, {"1,2,3", {}}, {"12a", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbertext::typedNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(NumberText, FormatFixedRoundsHalvesAwayAndUsesTheUsersSeparator)
{
    const testsupport::ScopedEnv comma("TAVRO_DECIMAL_SEPARATOR", QByteArray(","));
    EXPECT_EQ(numbertext::formatFixed(3.6, 2), QStringLiteral("3,60"));
    EXPECT_EQ(numbertext::formatFixed(0.85, 2, false), QStringLiteral(",85"));
    EXPECT_EQ(numbertext::formatFixed(-0.25, 1, false), QStringLiteral("-,3"));
    EXPECT_EQ(numbertext::formatFixed(12.25, 1), QStringLiteral("12,3"));
    EXPECT_EQ(numbertext::formatFixed(-0.0001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(numbertext::formatFixed(7, 4), QStringLiteral("7,0000"));
}

} // namespace
