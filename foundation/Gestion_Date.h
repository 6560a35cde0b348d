#pragma once
// Logger time: a signed 32-bit count of seconds since 1 January 1970 00:00:00 wall-clock
// time, with no time zone or summer time, in the loggers' own scale: every instant of a
// leap year from 29 February on counts one day (86400 s) more than the plain count, and
// the reverse conversion takes that day off again. The loggers and the recording files
// already written rely on this scale, so it is kept exactly.
//
// Only calendar fields are read and computed (never the system's local-time
// conversion), so a summer-time change can't shift a count. Pass a Qt::UTC value to
// carry wall-clock fields that the local zone would skip.
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

namespace Gestion_Date {

// The count of date's calendar day at a time of day: heure's when given (its date is
// not read; midnight is QTime(0, 0)), else date's own. A null date or one before
// 31 December 1899 gives 0. No value when the count doesn't fit 32 bits (after
// 19 January 2038 03:14:07 or before 13 December 1901 20:45:52): callers must refuse it.
std::optional<int32_t> DateEnSecondes(const QDateTime& date, std::optional<QTime> heure);

// The date text of a count ("<short date> HH:mm:ss"); a fraction of a second is dropped.
// Empty when the count is not a number or lies beyond any calendar.
QString SecondesEnDate(double secondes);
// The same date and time as fields (Qt::UTC carries the wall-clock fields as they are);
// no value where SecondesEnDate gives an empty text.
std::optional<QDateTime> DateDeSecondes(double secondes);

// "<days> <day word> <hours> H <minutes> Mn " (seconds dropped, trailing blank kept).
// 64 bits: a long sampling period times a large memory passes 32 bits.
QString FormateDuree(int64_t secondes, const QString& motJour);

// The system's 24-hour time text; empty when the fields are no time of day.
QString FormateHeure(int16_t heure, int16_t minute, int16_t seconde);

// The user's short-date pattern, or "" (RegionalSettings.h).
QString LitFormatDate();

} // namespace Gestion_Date
