/*
 * Turns the identity reply's version numbers and the memory size code into values the program can
 * compare and show.
 */
#include "link/Version.h"

#include <cmath>

namespace liaison {

double VersionAppareilDe(const ReponseIdentite& id)
{
    // Joins the digits before dividing: 2 and 110 make 2110, hence 2.11.
    const QString chiffres = QString::number(id.version1) + QString::number(id.version2);
    return chiffres.toLongLong() / 1000.0;
}

int VersionMilliemes(double version)
{
    // Rounding keeps a product that falls just under 2110 from becoming 2109.
    return static_cast<int>(std::lround(version * 1000));
}

QString TexteVersion(const QString& nomProduit, const ReponseIdentite& id)
{
    return QStringLiteral("%1 = %2 %3-%4")
        .arg(nomProduit, QString::number(id.typeAppareil), QString::number(id.version1),
             QString::number(id.version2));
}

double CapaciteMemoireDe(int codeTaille, double actuelle)
{
    switch (codeTaille) {
    case 1:
        return 135135;
    case 2:
        return 270270;
    case 4:
        return 540606;
    default:
        // An unlisted code leaves the capacity already known in place.
        return actuelle;
    }
}

} // namespace liaison
