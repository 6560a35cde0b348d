/*
 * Turns two typed texts into whole numbers, parsing both with usernumber::parse and reporting
 * refusals in the returned struct.
 */
#include "service/functions/SerialNumberCorrection.h"

#include "foundation/Rounding.h"
#include "foundation/UserNumber.h"

#include <cmath>

namespace service {

TypedSerialNumber LitNumeroSerieSaisi(const QString& texte)
{
    const std::optional<double> valeur = usernumber::parse(texte);
    if (!valeur || *valeur < 0)
        return {std::nullopt, QString::fromUtf8(kSerieInvalide)};
    // Tested before rounding, so 2147483647.4 is refused although it would round to the limit.
    if (*valeur > 2147483647.0)
        return {std::nullopt, QString::fromUtf8(kSerieTropGrand)};
    return {static_cast<uint32_t>(rounding::halfToEven(*valeur)), QString()};
}

TypedCorrection CalculeCorrection(const QString& periodeTexte)
{
    const std::optional<double> x = usernumber::parse(periodeTexte);
    if (!x || *x == 0 || !std::isfinite(*x))
        return {};
    // For x = 4, (0.25 - 0.125) x 8 = 1 and its inverse is 1. For x = 8, y is 0 and must skip the
    // division.
    double y = (1 / *x - 1.0 / 8) * 8;
    if (y != 0)
        y = rounding::halfToEven(1 / y);
    const std::optional<int32_t> v = rounding::toWhole<int32_t>(y);
    if (!v)
        return {TypedCorrection::Issue::HorsLimites, 0};
    return {TypedCorrection::Issue::Valeur, *v};
}

} // namespace service
