#pragma once
// What the colour dialog recolours for an entry of Couleurs: entries 0, 1, 2 are the
// average, minimum and maximum lines (tools 2, 3, 4 of the tool list, counted from the
// start), entry k from 3 on is series k - 3.
#include <cstddef>
#include <optional>

namespace chart {

struct ColourTarget {
    enum class Kind { Ligne, ChartSeries };
    Kind genre = Kind::Ligne;
    size_t index = 0; // the tool's position, or the series
};

// No value for no entry (-1).
std::optional<ColourTarget> CibleDeCouleurs(int entree);

} // namespace chart
