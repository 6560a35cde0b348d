#pragma once
// Numbers as the technician types and reads them: in the user's decimal separator
// (DecimalSeparator.h), unlike the "." of config.xml (NumberText.h).
#include <QString>
#include <optional>

namespace usernumber {

// A typed number: blanks around it, an optional sign, digits with "." or the user's
// decimal separator, an optional exponent. No value for anything else, infinities and
// NaN included.
std::optional<double> parse(const QString& text);

// The value with `decimals` places, halves away from zero, in the user's separator.
// leadingZero false drops the 0 before the separator of a value below 1 (0.5 -> ".5000"),
// as a "#.0000" format does.
QString fixed(double value, int decimals, bool leadingZero = true);

// The shortest text that reads back as the same number of that precision (1.5, 0.1, 100).
QString shortest(double value);
QString shortest(float value);

} // namespace usernumber
