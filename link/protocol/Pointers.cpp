/*
 * Turns the distance between the two pointers into a record count, limited to the gauge's maximum,
 * and its caption.
 */
#include "link/protocol/Pointers.h"

#include "foundation/Rounding.h"

#include <algorithm>
#include <cmath>

namespace loggerlink {

Remplissage CalculeRemplissage(double ecriture, double lecture, bool memoireVide, double capaciteMemoire,
                               double maximumProgressBar1, bool depuis211)
{
    const double total = capaciteMemoire * 8;
    const double ecart = std::abs(ecriture - lecture);
    double libres;
    // Equal pointers mean either empty or full; the flag decides, and a full memory is given 1
    // free byte.
    if (ecart == 0)
        libres = memoireVide ? total : 1;
    else
        libres = total - ecart;
    if (static_cast<float>(maximumProgressBar1) == static_cast<float>(libres))
        libres -= 1;
    const double utilises = total - libres;

    double n = 0;
    // With 800 bytes used this gives 100 records, or 108 before firmware 2.11.
    if (utilises != 0)
        n = rounding::halfToEven(utilises / 8) + (depuis211 ? 0 : 8);
    n = std::min(n, maximumProgressBar1);
    const int enregistrements = static_cast<int>(n);

    const QString texte =
        depuis211 ? QString::number(enregistrements)
                  : QStringLiteral("%1 / %2").arg(enregistrements).arg(capaciteMemoire, 0, 'f', 0);
    return {enregistrements, texte};
}

} // namespace loggerlink
