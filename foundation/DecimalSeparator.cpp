/*
 * Lets an environment variable override the system locale's decimal separator; set but empty, it
 * still wins.
 */
#include "foundation/DecimalSeparator.h"

#include <QLocale>

namespace DecimalSeparator {

QString LitSeparateurDecimal()
{
    if (qEnvironmentVariableIsSet("TAVRO_DECIMAL_SEPARATOR")) {
        return qEnvironmentVariable("TAVRO_DECIMAL_SEPARATOR");
    }
    return QLocale::system().decimalPoint();
}

} // namespace DecimalSeparator
