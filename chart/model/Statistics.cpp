/*
 * Reduces the points in view to their minimum, maximum, mean and count. PlageEnVue turns a time
 * range into a range of point indexes for one series; CalculeStatistiques takes one such range per
 * series, in series order, drops the series SerieComptee refuses and gathers the others in a
 * single pass. Ranges are clipped again before use, and nothing is kept between calls.
 */
#include "chart/model/Statistics.h"

#include <algorithm>
#include <limits>

namespace chart {

namespace {

// The cursor series of the entry, when there is one.
const ChartSeries* SerieCurseur(const std::vector<ChartSeries>& series, int entreeCurseur)
{
    // Entries count from 1: with 3 series, entry 3 is index 2 and entry 4 gives null. 0 has to
    // stop here, as the subtraction below would wrap round.
    if (entreeCurseur < 1 || static_cast<size_t>(entreeCurseur) > series.size())
        return nullptr;
    return &series[static_cast<size_t>(entreeCurseur) - 1];
}

// The plage clipped to the series' points, so that a stale range reads nothing outside.
VisibleRange Bornee(const ChartSeries& s, VisibleRange p)
{
    const auto n = static_cast<int64_t>(s.points.y.size());
    if (p.Vide() || p.premier >= n)
        return {};
    // The last index is included: with 10 points, 4..20 becomes 4..9.
    p.dernier = std::min(p.dernier, n - 1);
    return p.premier <= p.dernier ? p : VisibleRange{};
}

} // namespace

VisibleRange PlageEnVue(const ChartSeries& s, double xMin, double xMax)
{
    return s.visible ? s.Plage(xMin, xMax) : VisibleRange{};
}

bool SerieComptee(const std::vector<ChartSeries>& series, size_t i, int entreeCurseur)
{
    const ChartSeries* curseur = SerieCurseur(series, entreeCurseur);
    return !curseur || series[i].axe == curseur->axe;
}

Statistics CalculeStatistiques(const std::vector<ChartSeries>& series,
                               const std::vector<VisibleRange>& plages, int entreeCurseur)
{
    Statistics r;
    const ChartSeries* curseur = SerieCurseur(series, entreeCurseur);
    if (curseur && curseur->axe == PlotAxis::Droite)
        r.axeLignes = PlotAxis::Droite;

    // The extremes start beyond any value, so that a view of negative values only shows
    // its true maximum.
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    double somme = 0;
    int64_t nombre = 0;
    // The shorter list ends the loop, so a series without a range adds nothing.
    for (size_t i = 0; i < series.size() && i < plages.size(); ++i) {
        if (!SerieComptee(series, i, entreeCurseur))
            continue;
        const VisibleRange p = Bornee(series[i], plages[i]);
        if (p.Vide())
            continue;
        const double* y = series[i].points.y.data();
        for (int64_t j = p.premier; j <= p.dernier; ++j) {
            const double v = y[j];
            somme += v;
            maximum = std::max(maximum, v);
            minimum = std::min(minimum, v);
        }
        // Points are pooled across series, so one with 90 points weighs nine times one with 10 in
        // the mean.
        nombre += p.dernier - p.premier + 1;
    }
    if (nombre > 0)
        r.valeurs = StatisticValues{minimum, maximum, somme / static_cast<double>(nombre), nombre};
    return r;
}

double MoyennePlage(const ChartSeries& s, VisibleRange plage)
{
    const VisibleRange p = Bornee(s, plage);
    if (p.Vide())
        return 0;
    double somme = 0;
    for (int64_t j = p.premier; j <= p.dernier; ++j)
        somme += s.points.y[static_cast<size_t>(j)];
    return somme / static_cast<double>(p.dernier - p.premier + 1);
}

} // namespace chart
