#pragma once
// Paging the chart by a number of points: page p (from 1) shows the time range of points
// (p - 1) x parPage to p x parPage - 1 of the reference series.
#include "chart/model/ChartModel.h"

#include <optional>
#include <vector>

namespace chart {

inline constexpr int kPointsParPage = 100;

// The shown series with the most points; no value when no shown series has one.
std::optional<size_t> SerieDeReference(const std::vector<ChartSeries>& series);

// 0 when there is no paging (parPage 0 or less) or no point.
int NombrePages(size_t points, int parPage);

struct TimeRange {
    double mini = 0;
    double maxi = 0;
};

// The time range of page p of the X values x; no value for a page that does not exist.
std::optional<TimeRange> PlageDePage(const std::vector<double>& x, int page, int parPage);

} // namespace chart
