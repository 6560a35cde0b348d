/*
 * Renders dates and times from patterns scanned run by run, with quoted text passed over as a
 * unit. The short-date pattern comes from the environment or from Qt's system locale, whose
 * letters are first mapped to the Windows ones; formatDate then replaces each run of d, M or y by
 * a number. The time text instead edits the locale's Qt format and lets QLocale render it.
 */
#include "foundation/RegionalSettings.h"

#include <QTime>

namespace regional {

namespace {

constexpr qsizetype maxPatternLength = 24;

// Length of the run of c starting at i.
qsizetype runLength(const QString& s, qsizetype i)
{
    qsizetype n = 1;
    while (i + n < s.size() && s[i + n] == s[i]) {
        ++n;
    }
    return n;
}

// Index just past the quoted text that starts at i (or the end when it is open).
qsizetype pastQuote(const QString& s, qsizetype i)
{
    const qsizetype close = s.indexOf(u'\'', i + 1);
    return close < 0 ? s.size() : close + 1;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString shortDatePattern()
{
    const QString pattern = qEnvironmentVariableIsSet("TAVRO_SHORT_DATE")
                                ? qEnvironmentVariable("TAVRO_SHORT_DATE")
                                : windowsDatePattern(QLocale::system().dateFormat(QLocale::ShortFormat));
    // The cut may fall inside a quoted text; formatDate then takes the open quote as running to
    // the end.
    return pattern.left(maxPatternLength);
}

QString windowsDatePattern(const QString& qtFormat)
{
    QString out;
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        if (c == u'\'') {
            const qsizetype end = pastQuote(qtFormat, i);
            out += qtFormat.mid(i, end - i);
            i = end;
            continue;
        }
        const qsizetype n = runLength(qtFormat, i);
        if (c == u'd' || c == u'M') {
            // Qt's ddd and dddd are names, so they shrink to dd, and MMMM likewise to MM: "d MMMM
            // yyyy" becomes "d MM yyyy".
            out += QString(n == 1 ? 1 : 2, c);
        } else if (c == u'y') {
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else {
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

QString formatDate(const QDate& date, const QString& pattern)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            const qsizetype end = pastQuote(pattern, i);
            // The slice still holds the closing quote, if there is one, and remove drops it.
            out += pattern.mid(i + 1, end - i - 1).remove(u'\'');
            i = end;
            continue;
        }
        const qsizetype n = runLength(pattern, i);
        if (c == u'd') {
            out += n == 1 ? QString::number(date.day()) : twoDigits(date.day());
        } else if (c == u'M') {
            out += n == 1 ? QString::number(date.month()) : twoDigits(date.month());
        } else if (c == u'y') {
            // The remainder is padded to two digits: 2005 gives "05" with yy and "2005" with yyyy.
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
        } else {
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

QString timeOfDayText(const QLocale& locale, int hour, int minute, int second)
{
    const QTime time(hour, minute, second);
    // QTime rejects an hour above 23, or a minute or second above 59, as well as negative fields.
    if (!time.isValid()) {
        return {};
    }
    // Without the AM/PM letters, Qt's h and hh count 0 to 23.
    QString format;
    const QString qtFormat = locale.timeFormat(QLocale::LongFormat);
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        // Quoted text is copied whole, so that an a, p or t inside it isn't taken for a marker.
        if (c == u'\'') {
            const qsizetype end = pastQuote(qtFormat, i);
            format += qtFormat.mid(i, end - i);
            i = end;
        } else {
            if (c != u'A' && c != u'a' && c != u'P' && c != u'p' && c != u't') {
                format += c;
            }
            ++i;
        }
    }
    // Dropping the markers leaves stray spaces, which simplified removes: "h:mm:ss AP t" becomes
    // "h:mm:ss", and 13:05:09 shows as "13:05:09".
    return locale.toString(time, format.simplified());
}

} // namespace regional
