/*
 * Checks how numbers typed by the user are read and how numbers are printed with the user's
 * decimal separator. The separator is taken from an environment variable, which each test sets for
 * a limited scope. Reading gives no value when the text isn't one complete finite number.
 */
#include "foundation/UserNumber.h"

#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(UserNumber, ParseTakesPointOrTheUsersSeparator)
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
        EXPECT_EQ(usernumber::parse(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(UserNumber, FixedRoundsHalvesAwayAndUsesTheUsersSeparator)
{
    const testsupport::ScopedEnv comma("TAVRO_DECIMAL_SEPARATOR", QByteArray(","));
    EXPECT_EQ(usernumber::fixed(3.6, 2), QStringLiteral("3,60"));
    // With false as third argument the zero before the separator is left out.
    EXPECT_EQ(usernumber::fixed(0.85, 2, false), QStringLiteral(",85"));
    // 12.25 is an exact half at one decimal; rounding to even would give 12,2.
    EXPECT_EQ(usernumber::fixed(12.25, 1), QStringLiteral("12,3"));
    EXPECT_EQ(usernumber::fixed(7, 4), QStringLiteral("7,0000"));
    EXPECT_EQ(usernumber::fixed(-9, 4), QStringLiteral("-9,0000"));
}

TEST(UserNumber, TypedNumberTakesThePointOrTheUsersSeparator)
{
    const struct {
        const char* text;
        const char* separator;
        bool number;
    } cases[] = {{"12", ",", true},    {" 12.5 ", ",", true}, {"12,5", ",", true}, {"12,5", ".", false},
                 {"abc", ",", false},  {"", ",", false},      {"1e3", ",", true},  {"12 5", ",", false},
                 {"-0,25", ",", true}, {"1.2.3", ".", false}};
    for (const auto& c : cases) {
        // Set anew for each case: "12,5" is a number with a comma as separator and none with a
        // point.
        const testsupport::ScopedEnv separator("TAVRO_DECIMAL_SEPARATOR", c.separator);
        EXPECT_EQ(usernumber::parse(QString::fromUtf8(c.text)).has_value(), c.number)
            << c.text << " with " << c.separator;
    }
}

} // namespace
