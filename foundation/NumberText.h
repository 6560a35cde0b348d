#pragma once
// Numbers stored as text in config.xml: always "." as the decimal point, whatever the
// user's locale, so that one file serves every PC.
#include <QString>

namespace numbertext {

// The number that the text starts with: blanks (space, tab, CR, LF) anywhere are
// ignored, an optional sign, digits with at most one ".", an optional exponent (e or d);
// reading stops at the first other character. No number at the start gives 0.
double leadingNumber(const QString& text);

// A value typed by the user is a number: blanks around it allowed, with "." or the given
// decimal separator as its decimal point.
bool isTypedNumber(const QString& text, const QString& decimalSeparator);

} // namespace numbertext
