#pragma once
// The user's regional settings that the date texts use, in the form the program
// expects: a short-date pattern in the Windows letters (d, dd, M, MM, yy, yyyy; any other
// character, or text in single quotes, stands for itself) and a 24-hour time text.
#include <QDate>
#include <QLocale>
#include <QString>

namespace regional {

// The short-date pattern: the environment variable TAVRO_SHORT_DATE when it is set
// (empty meaning "no pattern"), else the system locale's short date mapped to the
// Windows letters; cut to 24 characters, as the system keeps it.
QString shortDatePattern();

// A Qt date format in the Windows letters: day and month names become numbers.
QString windowsDatePattern(const QString& qtFormat);

// date rendered with a pattern in the Windows letters.
QString formatDate(const QDate& date, const QString& pattern);

// The locale's own time format forced to 24 hours, without AM/PM marker or time zone;
// empty when the fields are no time of day.
QString timeOfDayText(const QLocale& locale, int hour, int minute, int second);

} // namespace regional
