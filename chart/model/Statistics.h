#pragma once
// The minimum, maximum and average of the points in view, as the statistics boxes and
// lines show them.
#include "chart/model/ChartModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace chart {

// The points of s in view for the time range [xMin, xMax]: none for a hidden series,
// which shows no point.
VisibleRange PlageEnVue(const ChartSeries& s, double xMin, double xMax);

// Whether series i enters the statistics for the Curseur entry: every series without a
// cursor series (entry 0, or an entry with no series behind it), else the series on the
// cursor series' vertical axis.
bool SerieComptee(const std::vector<ChartSeries>& series, size_t i, int entreeCurseur);

struct StatisticValues {
    double minimum = 0;
    double maximum = 0;
    double moyenne = 0;
    int64_t nombre = 0;
};

struct Statistics {
    // No value when no counted series shows a point.
    std::optional<StatisticValues> valeurs;
    // The lines go on the right axis when the cursor series lies there.
    PlotAxis axeLignes = PlotAxis::Gauche;
};

// plages[i]: the points of series i in view (PlageEnVue); a missing entry counts as none.
Statistics CalculeStatistiques(const std::vector<ChartSeries>& series,
                               const std::vector<VisibleRange>& plages, int entreeCurseur);

// The mean of the Y values in plage; 0 when plage is empty.
double MoyennePlage(const ChartSeries& s, VisibleRange plage);

} // namespace chart
