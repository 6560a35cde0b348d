/*
 * Moves pressure thresholds between box texts and the logger's raw points, and decides what a
 * typed text becomes. Texts are read by one parser and pressures converted by the link layer, so
 * only rounding, limits and fallbacks are settled here.
 */
#include "mainwindow/recording/Seuils.h"

#include "foundation/Rounding.h"
#include "foundation/UserNumber.h"
#include "link/protocol/ConversionPression.h"

#include <algorithm>

namespace enregistrement {

double SeuilMaximum(int32_t facteurUnite, double echelleMaxi)
{
    // The product is computed in double, so it cannot overflow 32 bits: a factor of 10000 leaves a
    // limit of 16 at 16.0.
    return rounding::halfAwayFromZero(facteurUnite * echelleMaxi / 10000, 1);
}

CorrectionSeuil CorrigeSeuil(const QString& texte, double maximum)
{
    const std::optional<double> v = usernumber::parse(texte);
    if (!v) {
        // A lone minus sign does not parse, yet replacing it with "0" would prevent typing a
        // negative value.
        if (texte == QStringLiteral("-"))
            return {CorrectionSeuil::Genre::Signe, std::nullopt};
        return {CorrectionSeuil::Genre::Invalide, QStringLiteral("0")};
    }
    if (rounding::halfToEven(*v) > maximum)
        return {CorrectionSeuil::Genre::Nombre, usernumber::shortest(maximum)};
    return {CorrectionSeuil::Genre::Nombre, std::nullopt};
}

double ValeurEntiere(const QString& texte)
{
    return rounding::halfToEven(usernumber::parse(texte).value_or(0));
}

QString TexteSeuil(const liaison::EtatAppareil& etat, const liaison::Selections& selections, uint16_t points,
                   bool absolu)
{
    return usernumber::fixed(liaison::Donne_Pression(etat, selections, points, false, absolu), 1);
}

uint16_t PointsSeuil(const liaison::Selections& selections, const QString& texte, bool absolu)
{
    double valeur = usernumber::parse(texte).value_or(0);
    const double points = liaison::Donne_Points(selections, valeur, absolu);
    // Rounded and then clamped, so the cast receives a whole number within 16 bits: -3.2 becomes 0
    // and 70000 becomes 65535.
    return static_cast<uint16_t>(std::clamp(rounding::halfToEven(points), 0.0, 65535.0));
}

} // namespace enregistrement
