#pragma once
// Numbers stored as text in config.xml: always "." as the decimal point, whatever the
// user's locale, so that one file serves every PC.
#include <QString>
#include <QStringView>

namespace numbertext {

// The number that the text starts with: blanks (space, tab, CR, LF) anywhere are
// ignored, an optional sign, digits with at most one ".", an optional exponent (e or d);
// reading stops at the first other character. No number at the start gives 0.
double leadingNumber(const QString& text);

// A value typed by the user is a number: blanks around it allowed, with "." or the given
// decimal separator as its decimal point.
bool isTypedNumber(const QString& text, const QString& decimalSeparator);

// A number as the files the program writes show it: its shortest general form, up to 15
// significant digits, no trailing zeros, no thousands separator, with separator as the
// decimal point ("0.5" with ".", "-1,024" with ","). Exponent form only beyond 15 digits.
QString shortestText(double value, QStringView separator);

} // namespace numbertext
