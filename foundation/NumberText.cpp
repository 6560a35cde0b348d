/*
 * Turns config text into a double and back with std::from_chars and std::to_chars, so no locale
 * takes part. Reading makes an ASCII copy without blanks, marks out the number at its start, then
 * converts that span alone. Writing formats the value first and swaps in the caller's separator
 * last.
 */
#include "foundation/NumberText.h"

#include <cctype>
#include <charconv>
#include <string>

namespace numbertext {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::string withoutBlanks(const QString& text)
{
    std::string s;
    for (const QChar c : text) {
        if (isBlank(c)) {
            continue;
        }
        if (c.unicode() > 0x7f) {
            break; // never part of a number
        }
        s += static_cast<char>(c.unicode());
    }
    return s;
}

size_t skipDigits(const std::string& s, size_t i)
{
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    return i;
}

} // namespace

double leadingNumber(const QString& text)
{
    std::string s = withoutBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // The sign stays outside the span because from_chars accepts no leading "+"; it is put back at
    // the end.
    const size_t start = i;
    i = skipDigits(s, i);
    bool digits = i > start;
    if (i < s.size() && s[i] == '.') {
        const size_t fraction = i + 1;
        i = skipDigits(s, fraction);
        // "5." and ".5" both count as numbers, a lone "." doesn't.
        digits = digits || i > fraction;
    }
    if (!digits) {
        return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        const size_t end = skipDigits(s, j);
        // An exponent counts only with a digit after it, so "2e+" reads as 2. The letter becomes
        // e, the one from_chars knows: "1.5D3" gives 1500.
        if (end > j) {
            s[i] = 'e';
            i = end;
        }
    }
    double value = 0;
    const auto res = std::from_chars(s.data() + start, s.data() + i, value);
    // A number beyond the range of a double, such as "1e999", gives 0 and not infinity.
    if (res.ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

QString shortestText(double value, QStringView separator)
{
    if (value == 0) {
        return QStringLiteral("0"); // also for -0
    }
    char text[32];
    const auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    QString out = QString::fromLatin1(text, res.ptr - text);
    if (separator != u".") {
        out.replace(QStringLiteral("."), separator.toString());
    }
    return out;
}

} // namespace numbertext
