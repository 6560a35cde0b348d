#pragma once
// The chart template "Norvane.TEE" of the program folder: the chart's appearance and its
// tool list, in a small text format of our own (docs/chart-template.md). Read at every
// loading; a missing or unreadable file, or a line that cannot be read, leaves the
// built-in values, and never stops a loading.
#include "chart/model/ModeleGraphe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace chart {

enum class Outil { Aucun, Annotation, Ligne, Curseur };

struct OutilGraphe {
    Outil genre = Outil::Aucun;
    Couleur couleur{255, 255, 255};
};

struct ModeleTemplate {
    // Built in: a plain light chart.
    Couleur fond{255, 255, 255};
    Couleur fondTrace{255, 255, 255};
    Couleur grille{200, 200, 200};
    bool grilleVisible = true;
    Couleur axes{0, 0, 0};
    Couleur texte{0, 0, 0};
    std::string police = "Liberation Sans";
    int taillePolice = 8;
    bool legende = true;
    // Colours of the series that have none of their own, series 0 first, then again.
    std::vector<Couleur> palette{{255, 64, 64}, {0, 160, 255}, {255, 128, 0}, {200, 0, 200}, {0, 200, 160}};
    // The statistics and the cursor count these from the end: annotation at last - 4,
    // the average, minimum and maximum lines at last - 3 to last - 1, the cursor last.
    std::vector<OutilGraphe> outils{{Outil::Aucun, {255, 255, 255}}, {Outil::Annotation, {255, 255, 255}},
                                    {Outil::Ligne, {255, 255, 0}},   {Outil::Ligne, {0, 255, 255}},
                                    {Outil::Ligne, {255, 0, 255}},   {Outil::Curseur, {255, 255, 255}}};

    Couleur CouleurPalette(size_t index) const { return palette[index % palette.size()]; }
};

// The template's text applied over the built-in values. A tool list that does not hold
// the six tools in the order above is replaced by the built-in one.
ModeleTemplate LitTemplate(std::string_view texte);
// A template is a few hundred bytes; a file larger than this is not one.
inline constexpr uint64_t kTailleMaxiTemplate = 1 << 20;
// The file; the built-in values when it cannot be read: missing, not a regular file, or
// larger than kTailleMaxiTemplate.
ModeleTemplate ChargeTemplate(const std::string& chemin);

} // namespace chart
