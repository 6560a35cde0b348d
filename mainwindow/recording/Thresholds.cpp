/*
 * Converts threshold texts to raw logger points and back, and corrects what is typed against the
 * scale's maximum. Text that is no number counts as 0 when a value is needed, while CorrigeSeuil
 * reports it so that the box can be reset.
 */
#include "mainwindow/recording/Thresholds.h"

#include "foundation/Rounding.h"
#include "foundation/UserNumber.h"
#include "link/protocol/PressureConversion.h"

#include <algorithm>

namespace recording {

double SeuilMaximum(int32_t facteurUnite, double echelleMaxi)
{
    // With a factor of 14504 and a limit of 2 the division gives 2.9008, kept as 2.9.
    return rounding::halfAwayFromZero(facteurUnite * echelleMaxi / 10000, 1);
}

ThresholdCorrection CorrigeSeuil(const QString& texte, double maximum)
{
    const std::optional<double> v = usernumber::parse(texte);
    if (!v) {
        // Tested only after parsing fails, so it catches the sign alone; "-5" parses and goes on
        // to the maximum test.
        if (texte == QStringLiteral("-"))
            return {ThresholdCorrection::Kind::Signe, std::nullopt};
        return {ThresholdCorrection::Kind::Invalide, QStringLiteral("0")};
    }
    // Only the comparison uses the rounded value: a number that passes keeps its typed decimals.
    if (rounding::halfToEven(*v) > maximum)
        return {ThresholdCorrection::Kind::Nombre, usernumber::shortest(maximum)};
    return {ThresholdCorrection::Kind::Nombre, std::nullopt};
}

double ValeurEntiere(const QString& texte)
{
    return rounding::halfToEven(usernumber::parse(texte).value_or(0));
}

QString TexteSeuil(const loggerlink::DeviceState& etat, const loggerlink::Selections& selections,
                   uint16_t points, bool absolu)
{
    return usernumber::fixed(loggerlink::Donne_Pression(etat, selections, points, false, absolu), 1);
}

uint16_t PointsSeuil(const loggerlink::Selections& selections, const QString& texte, bool absolu)
{
    double valeur = usernumber::parse(texte).value_or(0);
    const double points = loggerlink::Donne_Points(selections, valeur, absolu);
    // The clamp must come before the cast, as converting a double outside the 16-bit range is
    // undefined in C++.
    return static_cast<uint16_t>(std::clamp(rounding::halfToEven(points), 0.0, 65535.0));
}

} // namespace recording
