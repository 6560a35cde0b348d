/*
 * Cuts a series into pages of a fixed number of points and finds the X range a page covers, with
 * the page count as its bounds check.
 */
#include "chart/model/Pagination.h"

#include <algorithm>

namespace chart {

std::optional<size_t> SerieDeReference(const std::vector<ChartSeries>& series)
{
    std::optional<size_t> r;
    for (size_t i = 0; i < series.size(); ++i) {
        const ChartSeries& s = series[i];
        // The strict comparison keeps the first of equally long series.
        if (s.visible && s.points.Nombre() > 0 && (!r || s.points.Nombre() > series[*r].points.Nombre()))
            r = i;
    }
    return r;
}

int NombrePages(size_t points, int parPage)
{
    if (parPage <= 0)
        return 0;
    const size_t p = static_cast<size_t>(parPage);
    // Rounds up: 250 points at 100 a page make 3 pages.
    return static_cast<int>((points + p - 1) / p);
}

std::optional<TimeRange> PlageDePage(const std::vector<double>& x, int page, int parPage)
{
    if (page < 1 || page > NombrePages(x.size(), parPage))
        return std::nullopt;
    const size_t debut = static_cast<size_t>(page - 1) * static_cast<size_t>(parPage);
    const size_t fin = std::min(x.size(), debut + static_cast<size_t>(parPage)) - 1;
    // Searches the whole page, so X need not be sorted; page 3 of 250 points takes indices 200 to
    // 249.
    const auto [mini, maxi] = std::minmax_element(x.begin() + static_cast<std::ptrdiff_t>(debut),
                                                  x.begin() + static_cast<std::ptrdiff_t>(fin) + 1);
    return TimeRange{*mini, *maxi};
}

} // namespace chart
