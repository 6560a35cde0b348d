/*
 * Maps an entry by offset: 0 to 2 give Ligne 2 to 4, 3 gives Serie 0, negatives nothing.
 */
#include "chart/model/ChoixCouleur.h"

namespace chart {

std::optional<CibleCouleur> CibleDeCouleurs(int entree)
{
    if (entree < 0)
        return std::nullopt;
    if (entree < 3)
        return CibleCouleur{CibleCouleur::Genre::Ligne, static_cast<size_t>(entree) + 2};
    return CibleCouleur{CibleCouleur::Genre::Serie, static_cast<size_t>(entree) - 3};
}

} // namespace chart
