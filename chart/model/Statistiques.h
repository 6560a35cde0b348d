#pragma once
// The minimum, maximum and average of the points in view, as the statistics boxes and
// lines show them.
#include "chart/model/ModeleGraphe.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace chart {

// The points of s in view for the time range [xMin, xMax]: none for a hidden series,
// which shows no point.
PlageVisible PlageEnVue(const Serie& s, double xMin, double xMax);

// Whether series i enters the statistics for the Curseur entry: every series without a
// cursor series (entry 0, or an entry with no series behind it), else the series on the
// cursor series' vertical axis.
bool SerieComptee(const std::vector<Serie>& series, size_t i, int entreeCurseur);

struct ValeursStatistiques {
    double minimum = 0;
    double maximum = 0;
    double moyenne = 0;
    int64_t nombre = 0;
};

struct Statistiques {
    // No value when no counted series shows a point.
    std::optional<ValeursStatistiques> valeurs;
    // The lines go on the right axis when the cursor series lies there.
    Axe axeLignes = Axe::Gauche;
};

// plages[i]: the points of series i in view (PlageEnVue); a missing entry counts as none.
Statistiques CalculeStatistiques(const std::vector<Serie>& series, const std::vector<PlageVisible>& plages,
                                 int entreeCurseur);

// The mean of the Y values in plage; 0 when plage is empty.
double MoyennePlage(const Serie& s, PlageVisible plage);

} // namespace chart
