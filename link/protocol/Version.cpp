/*
 * Derives the firmware version number, its display text and the memory capacity from identity
 * fields or a setting.
 */
#include "link/protocol/Version.h"

#include "link/protocol/DeviceState.h"

#include <cmath>

namespace loggerlink {

double VersionAppareilDe(const IdentityReply& id)
{
    const QString chiffres = QString::number(id.version1) + QString::number(id.version2);
    return chiffres.toLongLong() / 1000.0;
}

int VersionMilliemes(double version)
{
    // Rounds instead of truncating: a product that lands just under 2112 would otherwise become
    // 2111 and fail the 2.112 threshold.
    return static_cast<int>(std::lround(version * 1000));
}

QString TexteVersion(const QString& nomProduit, const IdentityReply& id)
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
        return actuelle;
    }
}

double CapaciteDeTaille(std::optional<double> taille)
{
    // The bound also protects the cast to int below; a NaN fails the comparison with its own
    // truncation and gets the default too.
    if (!taille || *taille != std::trunc(*taille) || std::fabs(*taille) > 1000)
        return kCapaciteParDefaut;
    return CapaciteMemoireDe(static_cast<int>(*taille), kCapaciteParDefaut);
}

} // namespace loggerlink
