/*
 * Maps raw points linearly onto the selected scale and back; both directions check Convertible
 * first, since each relies on a usable factor and width.
 */
#include "link/protocol/PressureConversion.h"

#include "foundation/Rounding.h"

namespace loggerlink {

namespace {

constexpr int kDecimales = 3;

// The conversions divide by the unit factor and by the scale's width.
bool Convertible(const Selections& s)
{
    return s.FacteurUnite != 0 && s.EchelleMaxi != s.EchelleMini;
}

double Pas(const Selections& s)
{
    // 1024, not 1023: raw 1023 is one step below the high limit.
    return (s.EchelleMaxi - s.EchelleMini) / 1024;
}

} // namespace

double Donne_Pression(const DeviceState& etat, const Selections& selections, double points, bool correction,
                      bool correction_absolue)
{
    if (!Convertible(selections))
        return 0;
    const double p = correction ? etat.etalonnage.Corrige(points) : points;
    // On a scale from 0 to 10.24 a step is 0.01, so point 512 gives 5.12.
    double pression = Pas(selections) * p + selections.EchelleMini;
    if (correction_absolue)
        pression -= kOffsetAbsolu;
    return rounding::halfAwayFromZero(selections.FacteurUnite * pression / 10000, kDecimales);
}

double Donne_Points(const Selections& selections, double& Valeur, bool correction_absolue)
{
    if (!Convertible(selections))
        return 0;
    // The 10000.0 keeps the division in floating point: a factor of 15000 gives 1.5, not 1.
    Valeur = Valeur / (selections.FacteurUnite / 10000.0);
    if (correction_absolue)
        Valeur += kOffsetAbsolu;
    // The limits apply after the offset is added, as they are in the base unit without that offset
    // removed.
    if (Valeur < selections.EchelleMini)
        Valeur = selections.EchelleMini;
    if (Valeur > selections.EchelleMaxi)
        Valeur = selections.EchelleMaxi;
    return rounding::halfAwayFromZero((Valeur - selections.EchelleMini) / Pas(selections), kDecimales);
}

} // namespace loggerlink
