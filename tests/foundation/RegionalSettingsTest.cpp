/*
 * Checks the texts that depend on regional settings: date patterns, dates, times of day and the
 * decimal separator. Patterns and locales are passed in as arguments, so those results are the
 * same on every machine. The decimal separator comes from an environment variable, with the system
 * locale as the fallback.
 */
#include "foundation/RegionalSettings.h"
#include "foundation/DecimalSeparator.h"

#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

using testsupport::ScopedEnv;
using testsupport::TemporaryProgramFolder;

namespace {

TEST(RegionalSettings, QtDateFormatsBecomeWindowsLetters)
{
    // Runs of three or four d or M shrink to two, so "dddd d MMMM yyyy" becomes "dd d MM yyyy",
    // while the year keeps its length.
    const struct {
        const char* qt;
        const char* windows;
    } cases[] = {
        {"dd/MM/yyyy", "dd/MM/yyyy"},         {"M/d/yy", "M/d/yy"},
        {"d MMM yyyy", "d MM yyyy"},                                            // month names become numbers
        {"dddd d MMMM yyyy", "dd d MM yyyy"}, {"d.MM.yy 'г'.", "d.MM.yy 'г'."}, // quoted text stays quoted
        {"yyyy. MM. dd.", "yyyy. MM. dd."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(regional::windowsDatePattern(QString::fromUtf8(c.qt)), QString::fromUtf8(c.windows))
            << c.qt;
    }
}

TEST(RegionalSettings, PatternsRenderDates)
{
    // Day and month are both below ten, so that one letter (5) and two letters (05) give different
    // texts.
    const QDate date(2024, 3, 5);
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd/MM/yyyy", "05/03/2024"}, {"d/M/yy", "5/3/24"},           {"yyyy-MM-dd", "2024-03-05"},
        {"'Le' d", "Le 5"},           {"d.MM.yy 'г'.", "5.03.24 г."}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(regional::formatDate(date, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.pattern;
    }
}

TEST(RegionalSettings, TimeOfDayIsForcedTo24HoursWithoutMarker)
{
    // The US format normally has a 12-hour clock with AM or PM, so 13 without a marker shows the
    // change. Japanese and Korean keep their unit words, and each its own padding of minutes and
    // seconds.
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"fr_FR", "13:05:09"},     {"en_US", "13:05:09"},     {"de_DE", "13:05:09"},
        {"ja_JP", "13時05分09秒"}, {"ko_KR", "13시 5분 9초"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(regional::timeOfDayText(QLocale(QString::fromUtf8(c.locale)), 13, 5, 9),
                  QString::fromUtf8(c.text))
            << c.locale;
    }
    // Midnight is 0, not the 12 of a 12-hour clock.
    EXPECT_EQ(regional::timeOfDayText(QLocale(QStringLiteral("en_US")), 0, 0, 0), QStringLiteral("0:00:00"));
    // Minute 60 is no valid time and gives an empty text.
    EXPECT_EQ(regional::timeOfDayText(QLocale(QStringLiteral("en_US")), 23, 60, 0), QString());
}

TEST(RegionalSettings, DecimalSeparatorCanBeSetForTheProgram)
{
    {
        const ScopedEnv comma("TAVRO_DECIMAL_SEPARATOR", QByteArray(","));
        EXPECT_EQ(DecimalSeparator::LitSeparateurDecimal(), QStringLiteral(","));
    }
    const ScopedEnv unset("TAVRO_DECIMAL_SEPARATOR", std::nullopt);
    // Compared with the system locale instead of a fixed character, so the test holds under any
    // regional setting.
    EXPECT_EQ(DecimalSeparator::LitSeparateurDecimal(), QLocale::system().decimalPoint());
}

} // namespace
