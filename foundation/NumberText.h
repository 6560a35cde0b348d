#pragma once
// Numbers stored as text in config.xml: always "." as the decimal point, whatever the
// user's locale, so that one file serves every PC.
#include <QString>
#include <optional>

namespace numbertext {

// The number that the text starts with: blanks (space, tab, CR, LF) anywhere are
// ignored, an optional sign, digits with at most one ".", an optional exponent (e or d);
// reading stops at the first other character. No number at the start gives 0.
double leadingNumber(const QString& text);

// A number typed by the user, as the platform's numeric test takes it: blanks around it,
// an optional sign, "." or the user's decimal separator (DecimalSeparator.h), an optional
// exponent. No value for anything else, an empty text included.
std::optional<double> typedNumber(const QString& text);

// value with `decimals` places, halves away from zero, and the user's decimal separator
// (format "0.00"); without leadingZero a value below 1 drops its "0" before the
// separator (format "#.00": .85).
QString formatFixed(double value, int decimals, bool leadingZero = true);

} // namespace numbertext
