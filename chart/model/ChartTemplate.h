#pragma once
// The chart template "Norvane.TEE" of the program folder: the chart's appearance and its
// tool list, in a small text format of our own (docs/chart-template.md). Read at every
// loading; a missing or unreadable file, or a line that cannot be read, leaves the
// built-in values, and never stops a loading.
#include "chart/model/ChartModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace chart {

enum class ToolKind { Aucun, Annotation, Ligne, Curseur };

struct ChartTool {
    ToolKind genre = ToolKind::Aucun;
    Colour couleur{255, 255, 255};
};

struct ChartTemplate {
    // Built in: a plain light chart.
    Colour fond{255, 255, 255};
    Colour fondTrace{255, 255, 255};
    Colour grille{200, 200, 200};
    bool grilleVisible = true;
    Colour axes{0, 0, 0};
    Colour texte{0, 0, 0};
    std::string police = "Liberation Sans";
    int taillePolice = 8;
    bool legende = true;
    // Colours of the series that have none of their own, series 0 first, then again.
    std::vector<Colour> palette{{255, 64, 64}, {0, 160, 255}, {255, 128, 0}, {200, 0, 200}, {0, 200, 160}};
    // The statistics and the cursor count these from the end: annotation at last - 4,
    // the average, minimum and maximum lines at last - 3 to last - 1, the cursor last.
    std::vector<ChartTool> outils{{ToolKind::Aucun, {255, 255, 255}}, {ToolKind::Annotation, {255, 255, 255}},
                                  {ToolKind::Ligne, {255, 255, 0}},   {ToolKind::Ligne, {0, 255, 255}},
                                  {ToolKind::Ligne, {255, 0, 255}},   {ToolKind::Curseur, {255, 255, 255}}};

    Colour CouleurPalette(size_t index) const { return palette[index % palette.size()]; }
};

// The template's text applied over the built-in values. A tool list that does not hold
// the six tools in the order above is replaced by the built-in one.
ChartTemplate LitTemplate(std::string_view texte);
// A template is a few hundred bytes; a file larger than this is not one.
inline constexpr uint64_t kTailleMaxiTemplate = 1 << 20;
// The file; the built-in values when it cannot be read: missing, not a regular file, or
// larger than kTailleMaxiTemplate.
ChartTemplate ChargeTemplate(const std::string& chemin);

} // namespace chart
