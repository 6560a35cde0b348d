/*
 * Cuts text at a separator: Decoupe copies the pieces into strings of their own, while
 * DecoupeLigne only points views into the line, which must outlive them.
 */
#include "chart/Champs.h"

namespace chart {

std::vector<std::string> Decoupe(std::string_view texte, char separateur)
{
    std::vector<std::string> morceaux;
    size_t debut = 0;
    for (;;) {
        const size_t p = texte.find(separateur, debut);
        morceaux.emplace_back(
            texte.substr(debut, p == std::string_view::npos ? std::string_view::npos : p - debut));
        if (p == std::string_view::npos)
            return morceaux;
        debut = p + 1;
    }
}

void DecoupeLigne(std::string_view ligne, ChampsLigne& c)
{
    c.nombre = 0;
    size_t debut = 0;
    for (;;) {
        const size_t p = ligne.find(';', debut);
        const std::string_view champ =
            ligne.substr(debut, p == std::string_view::npos ? std::string_view::npos : p - debut);
        // Fields past kChamps are counted but not stored. Entries from nombre on may still hold
        // views of an earlier line, so check nombre before using one.
        if (c.nombre < ChampsLigne::kChamps)
            c.champ[c.nombre] = champ;
        ++c.nombre;
        if (p == std::string_view::npos)
            return;
        debut = p + 1;
    }
}

} // namespace chart
