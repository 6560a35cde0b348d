#pragma once
// The firmware version rule and the memory capacity, both from the identity reply.
#include "link/protocol/Replies.h"

#include <QString>
#include <optional>

namespace loggerlink {

// The decimal text of r2 followed by that of r4, read as a whole number and divided by
// 1000: r2 = 20, r4 = 98 give 2.098; r2 = 2, r4 = 112 give 2.112; r2 = 2, r4 = 5 give
// 0.025 (r4 is not padded).
double VersionAppareilDe(const IdentityReply& id);

// Feature thresholds are compared in whole thousandths, so that no binary fraction
// moves 2.11 or 2.112 to the wrong side.
int VersionMilliemes(double version);
inline bool AuMoins(double version, int milliemes)
{
    return VersionMilliemes(version) >= milliemes;
}
inline constexpr int kVersion2089 = 2089;
inline constexpr int kVersion2096 = 2096;
inline constexpr int kVersion2098 = 2098;
inline constexpr int kVersion211 = 2110;
inline constexpr int kVersion2112 = 2112;
inline constexpr int kVersion212 = 2120;

// "<product> = r1 r2-r4", as the device list and the Version label show it.
QString TexteVersion(const QString& nomProduit, const IdentityReply& id);

// Records of 8 bytes for memory-size codes 1, 2 and 4; any other code keeps actuelle.
double CapaciteMemoireDe(int codeTaille, double actuelle);
// The capacity of the "Taille" setting, compared as a number ("1" and "01" are one
// code, a fraction is none); missing or no code: the default capacity.
double CapaciteDeTaille(std::optional<double> taille);

} // namespace loggerlink
