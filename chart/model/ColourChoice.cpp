/*
 * Turns a dialog entry into its target by offset: 2 gives line tool 4, 5 gives series 2, negatives
 * nothing.
 */
#include "chart/model/ColourChoice.h"

namespace chart {

std::optional<ColourTarget> CibleDeCouleurs(int entree)
{
    if (entree < 0)
        return std::nullopt;
    if (entree < 3)
        return ColourTarget{ColourTarget::Kind::Ligne, static_cast<size_t>(entree) + 2};
    return ColourTarget{ColourTarget::Kind::ChartSeries, static_cast<size_t>(entree) - 3};
}

} // namespace chart
