#pragma once
// The user's decimal separator, for reading numbers written under another locale.
#include <QString>

namespace DecimalSeparator {

// TAVRO_DECIMAL_SEPARATOR when it is set, else the system locale's decimal separator;
// read afresh at every call.
QString LitSeparateurDecimal();

} // namespace DecimalSeparator
