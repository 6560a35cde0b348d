/*
 * Converts between calendar fields and the loggers' count of seconds, and formats counts and
 * durations as text. Going out, the day of the year is laid onto 1970 and moved to the target
 * year; coming back, the count is split into fields and the leap-year day taken off. The text of a
 * count is built from those same fields.
 */
#include "foundation/Gestion_Date.h"

#include "foundation/RegionalSettings.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace Gestion_Date {

namespace {

const QDate epoch(1970, 1, 1);
const QDate firstDay(1899, 12, 31); // day number 1 of the old date type

int64_t secondsOfDay(const QTime& t)
{
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

bool inLeapSpan(const QDate& d)
{
    return d.year() % 4 == 0 && (d.month() > 2 || (d.month() == 2 && d.day() > 28));
}

} // namespace

std::optional<int32_t> DateEnSecondes(const QDateTime& date, std::optional<QTime> heure)
{
    const QDate day = date.date();
    if (!day.isValid() || day < firstDay) {
        // An ordinary value, equal to the count of 1 January 1970 at midnight, so callers can't
        // tell the two apart.
        return 0;
    }
    // The day of year laid onto 1970 (365 days), then moved to the date's year: from
    // 29 February on, a leap year's day lands one calendar day later.
    const QDate laid = epoch.addDays(day.dayOfYear() - 1).addYears(day.year() - 1970);
    // 29 February 1972 is day 60: 1 January 1970 plus 59 days is 1 March, moved to 1 March 1972.
    // The sum is 64-bit, so the range test below sees the true count before it is narrowed.
    const int64_t count = (epoch.daysTo(laid)) * 86400 + secondsOfDay(heure ? *heure : date.time());
    if (count < std::numeric_limits<int32_t>::min() || count > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(count);
}

std::optional<QDateTime> DateDeSecondes(double secondes)
{
    // Rounding down, not toward zero, keeps the seconds left over within 0 to 59 even for a
    // negative count.
    const double totalMinutes = std::floor(secondes / 60);
    // Beyond this the whole-number minute count overflows 32 bits: no date text.
    if (!std::isfinite(totalMinutes) || std::fabs(totalMinutes) > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    const auto minutesTotal = static_cast<int64_t>(totalMinutes);
    const auto second = static_cast<int>(secondes - 60 * totalMinutes);
    const int64_t hoursTotal = minutesTotal / 60;
    const auto minute = static_cast<int>(minutesTotal % 60);
    const int64_t days = hoursTotal / 24;
    const auto hour = static_cast<int>(hoursTotal % 24);

    QDate date = epoch.addDays(days);
    // Tests the shifted date: 1 March 1972 goes back to 29 February.
    if (inLeapSpan(date)) {
        date = date.addDays(-1);
    }
    // Fields that are no time of day (counts before 1970) show midnight.
    const QTime time =
        FormateHeure(static_cast<int16_t>(hour), static_cast<int16_t>(minute), static_cast<int16_t>(second))
                .isEmpty()
            ? QTime(0, 0)
            : QTime(hour, minute, second);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QString SecondesEnDate(double secondes)
{
    const std::optional<QDateTime> d = DateDeSecondes(secondes);
    if (!d)
        return {};
    return regional::formatDate(d->date(), LitFormatDate()) + u' ' +
           d->time().toString(QStringLiteral("HH:mm:ss"));
}

QString FormateDuree(int64_t secondes, const QString& motJour)
{
    const int64_t minutesTotal = secondes / 60;
    const int64_t hoursTotal = minutesTotal / 60;
    // 93784 s is 1563 min, or 26 h, giving 1 day, 2 H, 3 Mn. One arg call fills all places at
    // once, so a percent sign in motJour is not taken for a place.
    return QStringLiteral("%1 %2 %3 H %4 Mn ")
        .arg(QString::number(hoursTotal / 24), motJour, QString::number(hoursTotal % 24),
             QString::number(minutesTotal % 60));
}

QString FormateHeure(int16_t heure, int16_t minute, int16_t seconde)
{
    return regional::timeOfDayText(QLocale::system(), heure, minute, seconde);
}

QString LitFormatDate()
{
    return regional::shortDatePattern();
}

} // namespace Gestion_Date
