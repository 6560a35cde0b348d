/*
 * Converts between doubles and text in the user's decimal separator by working with "." inside and
 * swapping the separator at the edge. Parsing swaps it before a strict C-locale conversion; both
 * kinds of output swap it as their last step. An empty separator setting leaves the point as it
 * is.
 */
#include "foundation/UserNumber.h"

#include "foundation/DecimalSeparator.h"
#include "foundation/Rounding.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace usernumber {

namespace {

QString withUserSeparator(QString text)
{
    const QString separateur = DecimalSeparator::LitSeparateurDecimal();
    if (!separateur.isEmpty() && separateur != QStringLiteral("."))
        text.replace(u'.', separateur);
    return text;
}

template <typename T> QString shortestOf(T value)
{
    char text[64];
    const auto res = std::to_chars(text, text + sizeof text, value);
    return withUserSeparator(QString::fromLatin1(text, res.ptr - text));
}

} // namespace

std::optional<double> parse(const QString& text)
{
    QString t = text.trimmed();
    const QString separateur = DecimalSeparator::LitSeparateurDecimal();
    // The point stays valid beside the user's separator: with ",", both "1,5" and "1.5" give 1.5,
    // while "1,234.5" turns into "1.234.5" and is refused.
    if (!separateur.isEmpty() && separateur != QStringLiteral("."))
        t.replace(separateur, QStringLiteral("."));
    QLocale c = QLocale::c();
    // Otherwise the C locale would take "," as a thousands separator and read "1,234" as 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString fixed(double value, int decimals, bool leadingZero)
{
    const double r = rounding::halfAwayFromZero(value, decimals);
    // A small negative value can round to -0; the test turns it into 0, so -0.001 at 2 places
    // shows "0.00" without a sign.
    QString text = QString::number(r == 0 ? 0.0 : r, 'f', decimals);
    if (!leadingZero) {
        // "-0.50" becomes "-.50", and a zero without decimals becomes an empty text. These tests
        // look for ".", so they must come before the separator is swapped.
        if (text.startsWith(QStringLiteral("0.")))
            text.remove(0, 1);
        else if (text.startsWith(QStringLiteral("-0.")))
            text.remove(1, 1);
        else if (text == QStringLiteral("0"))
            text.clear();
    }
    return withUserSeparator(text);
}

QString shortest(double value)
{
    return shortestOf(value);
}

// Kept apart from the double version because 0.1f widened to double would show its extra binary
// digits instead of "0.1".
QString shortest(float value)
{
    return shortestOf(value);
}

} // namespace usernumber
