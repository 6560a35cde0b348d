/*
 * Checks the conversion between dates and a count of seconds, the short date pattern it prints
 * with, and the texts for durations and times. The count starts at 1 January 1970 and uses the
 * wall-clock fields without any zone offset. In a leap year, dates from 29 February on count one
 * day more, and the reverse takes that day off again. Tests that print dates use the fixture,
 * which fixes the pattern; the duration and time tests do without it.
 */
#include "foundation/Gestion_Date.h"

#include "tests/support/ProgramFolder.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Gestion_Date;

using testsupport::ScopedEnv;
using testsupport::TemporaryProgramFolder;

namespace {

// Added to the plain count in the expected values, so that the leap-year shift stays visible.
constexpr int32_t day = 86400;

// The zone matters for a time such as 02:30 on 31 March 2024, which does not exist in Paris; that
// case is built in UTC to keep its fields.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, Qt::TimeSpec spec = Qt::LocalTime)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), spec);
}

class GestionDate : public ::testing::Test {
protected:
    // As a member it is set before each test body and lives until the test ends, so the expected
    // texts do not depend on the machine's own date format.
    ScopedEnv pattern{"TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy")};
};

// Under TZ=Europe/Paris the local zone must really be in force, or that run proves nothing.
TEST(GestionDateZone, ParisRunHasSummerTime)
{
    if (qgetenv("TZ") != "Europe/Paris") {
        GTEST_SKIP() << "runs in the Paris registration";
    }
    // 7200 seconds are the one hour of Paris winter time plus the summer hour.
    EXPECT_EQ(at(2024, 7, 1, 12).offsetFromUtc(), 7200);
}

struct LeapCase {
    QDateTime date;
    int32_t count;
    // Null skips the reverse check. The text can differ from the date: 31 December 2024 and 1
    // January 2025 share the count 1735689600, and the reverse shows the latter.
    const char* back; // SecondesEnDate(count)
};

TEST_F(GestionDate, LeapYearScaleBothWays)
{
    const LeapCase cases[] = {
        {at(2024, 2, 28, 12), 1709121600, "28/02/2024 12:00:00"},       // plain count
        {at(2024, 2, 29), 1709164800 + day, "29/02/2024 00:00:00"},     // = plain 1 March
        {at(2024, 12, 31), 1735603200 + day, "01/01/2025 00:00:00"},    // same as 1 January
        {at(2025, 1, 1), 1735689600, "01/01/2025 00:00:00"},            // next year is plain
        {at(2000, 3, 1), 951868800 + day, "01/03/2000 00:00:00"},       // century leap year
        {at(2023, 7, 14, 8, 5, 9), 1689321909, "14/07/2023 08:05:09"},  // not a leap year
        {at(1970, 1, 1), 0, "01/01/1970 00:00:00"},                     // the origin
        {at(2038, 1, 19, 3, 14, 7), 2147483647, "19/01/2038 03:14:07"}, // upper bound
        {at(1901, 12, 13, 20, 45, 52), -2147483648, nullptr},           // lower bound
        // Summer-time change in Paris: wall-clock fields only, hour not skipped or doubled.
        {at(2024, 3, 31, 2, 30, 0, Qt::UTC), 1711852200 + day, "31/03/2024 02:30:00"},
        {at(2024, 10, 27, 2, 30), 1729996200 + day, "27/10/2024 02:30:00"},
        {at(2024, 10, 27, 3, 30), 1729999800 + day, "27/10/2024 03:30:00"},
    };
    for (const LeapCase& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DateEnSecondes(c.date, std::nullopt), c.count);
        // The same fields labelled as UTC must give the same count, which shows that no zone
        // offset enters it.
        const QDateTime utc(c.date.date(), c.date.time(), Qt::UTC);
        EXPECT_EQ(DateEnSecondes(utc, std::nullopt), c.count);
        if (c.back != nullptr) {
            EXPECT_EQ(SecondesEnDate(c.count), QString::fromUtf8(c.back));
        }
    }
}

TEST_F(GestionDate, EveryDayComesBackExceptTheLastOfALeapYear)
{
    // Stops before 2038 because the count reaches its 32-bit limit on 19 January of that year.
    // Taking the last second of each day makes an excess of even one second change the date.
    for (QDate d(1970, 1, 1); d.year() < 2038; d = d.addDays(1)) {
        const std::optional<int32_t> count = DateEnSecondes(QDateTime(d, QTime(23, 59, 59)), std::nullopt);
        // A fatal check, since the count is dereferenced below.
        ASSERT_TRUE(count.has_value()) << d.toString(Qt::ISODate).toStdString();
        // The extra day moves 31 December of a leap year into the next year, where the reverse
        // takes nothing off.
        const QDate shown =
            d.month() == 12 && d.day() == 31 && QDate::isLeapYear(d.year()) ? d.addDays(1) : d;
        ASSERT_EQ(SecondesEnDate(*count),
                  shown.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 23:59:59"));
    }
}

TEST_F(GestionDate, CountsThatOnlyTheReverseMeets)
{
    // No date converts to 1709164800: 28 February 2024 ends at 1709164799 and 29 February starts
    // at 1709251200. The reverse shows 28 February a second time for the day between. NaN and a
    // count too large for a date give an empty text.
    const struct {
        double count;
        const char* text;
    } cases[] = {
        {1709164800, "28/02/2024 00:00:00"}, // a logger clock running across 28 February
        {0, "01/01/1970 00:00:00"},
        {59.9, "01/01/1970 00:00:59"}, // the fraction is dropped, not rounded
        {3e9, "24/01/2065 05:20:00"},  // end-of-memory dates may pass 2038
        {std::nan(""), ""},
        {1e300, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecondesEnDate(c.count), QString::fromUtf8(c.text)) << c.count;
    }
}

TEST_F(GestionDate, OutOfRangeIsRefusedAndTheEmptyDateIsZero)
{
    // One second beyond either end of the 32-bit range gives no value instead of the nearest
    // bound.
    EXPECT_EQ(DateEnSecondes(at(2038, 1, 19, 3, 14, 8), std::nullopt), std::nullopt);
    EXPECT_EQ(DateEnSecondes(at(1901, 12, 13, 20, 45, 51), std::nullopt), std::nullopt);
    EXPECT_EQ(DateEnSecondes(at(1899, 12, 31), std::nullopt), std::nullopt); // day number 1
    EXPECT_EQ(DateEnSecondes(at(2100, 6, 1), QTime(0, 0)), std::nullopt);
    // Day number 0 and below, or no date at all: 0 whatever the time.
    EXPECT_EQ(DateEnSecondes(at(1899, 12, 30, 23, 59, 59), std::nullopt), 0);
    // A missing date thus has the same count as midnight on 1 January 1970.
    EXPECT_EQ(DateEnSecondes(QDateTime(), QTime(12, 0)), 0);
    EXPECT_EQ(DateEnSecondes(QDateTime(), std::nullopt), 0);
}

TEST_F(GestionDate, TimeArgumentMidnightIsNotTheMissingTime)
{
    QDateTime d = at(2024, 5, 10, 15, 30, 45);
    d.setTime(d.time().addMSecs(999)); // the old date type has no milliseconds
    // Without a time argument the date's own 15:30:45 counts. A given time replaces it, and
    // QTime(0, 0) is a given time: it must yield the midnight count, not 15:30:45.
    EXPECT_EQ(DateEnSecondes(d, std::nullopt), 1715355045 + day);
    EXPECT_EQ(DateEnSecondes(d, QTime(0, 0)), 1715299200 + day);
    EXPECT_EQ(DateEnSecondes(d, QTime(8, 0, 5)), 1715328005 + day);
}

TEST_F(GestionDate, NoShortDatePatternLeavesTheTimeAfterABlank)
{
    // Replaces the fixture's pattern with an empty one for this test.
    const ScopedEnv none("TAVRO_SHORT_DATE", QByteArray());
    EXPECT_EQ(LitFormatDate(), QString());
    EXPECT_EQ(SecondesEnDate(0), QStringLiteral(" 00:00:00"));
}

TEST_F(GestionDate, PatternIsCutTo24Characters)
{
    const ScopedEnv longPattern("TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy 'and then some words'"));
    // The date part, the blank and the opening quote take 12 characters, so 12 of the quoted text
    // remain and the closing quote is lost.
    EXPECT_EQ(LitFormatDate(), QStringLiteral("dd/MM/yyyy 'and then som"));
}

TEST(FormateDuree, DaysHoursMinutesWithTheTrailingBlank)
{
    // 93784 is 86400 + 7200 + 180 + 4. For a negative duration each part is rounded toward zero
    // and carries its own sign.
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {
        {93784, "1 Jour(s) 2 H 3 Mn "}, // 1 day 2 h 3 min 4 s: the seconds dropped
        {59, "0 Jour(s) 0 H 0 Mn "},
        {-93784, "-1 Jour(s) -2 H -3 Mn "},
        {2147483647, "24855 Jour(s) 3 H 14 Mn "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormateDuree(c.seconds, QStringLiteral("Jour(s)")), QString::fromUtf8(c.text)) << c.seconds;
    }
    // The unit word must come through unchanged even if it looks like a placeholder; filled in by
    // successive arg() calls, it could swallow one of the numbers.
    EXPECT_EQ(FormateDuree(60, QStringLiteral("%1")), QStringLiteral("0 %1 0 H 1 Mn "));
}

TEST(FormateHeure, TwentyFourHourTextOrEmpty)
{
    // Looks only for the hour, so separators stay open; 13 instead of 1 shows the 24-hour clock.
    EXPECT_TRUE(FormateHeure(13, 5, 9).contains(QStringLiteral("13")));
    // Each row has one field just outside its range and the others at 0, so the empty text can
    // only be due to that field.
    const int16_t invalid[][3] = {{24, 0, 0}, {-1, 0, 0}, {0, 60, 0}, {0, 0, 60}, {0, -1, 0}};
    for (const auto& t : invalid) {
        EXPECT_EQ(FormateHeure(t[0], t[1], t[2]), QString()) << t[0] << ':' << t[1] << ':' << t[2];
    }
}

} // namespace
