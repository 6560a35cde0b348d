/*
 * Works out the minimum, maximum, mean and count over several series at once, and the mean of a
 * single range. The index ranges come from PlageEnVue and must stand in the same order as the
 * series, since CalculeStatistiques pairs them by position. The cursor entry both filters the
 * series by axis and chooses the axis of the lines.
 */
#include "chart/model/Statistiques.h"

#include <algorithm>
#include <limits>

namespace chart {

namespace {

// The cursor series of the entry, when there is one.
const Serie* SerieCurseur(const std::vector<Serie>& series, int entreeCurseur)
{
    if (entreeCurseur < 1 || static_cast<size_t>(entreeCurseur) > series.size())
        return nullptr;
    return &series[static_cast<size_t>(entreeCurseur) - 1];
}

// The plage clipped to the series' points, so that a stale range reads nothing outside.
PlageVisible Bornee(const Serie& s, PlageVisible p)
{
    const auto n = static_cast<int64_t>(s.points.y.size());
    // A series without points has n = 0, so a range starting at 0 also comes back empty.
    if (p.Vide() || p.premier >= n)
        return {};
    p.dernier = std::min(p.dernier, n - 1);
    return p.premier <= p.dernier ? p : PlageVisible{};
}

} // namespace

PlageVisible PlageEnVue(const Serie& s, double xMin, double xMax)
{
    return s.visible ? s.Plage(xMin, xMax) : PlageVisible{};
}

bool SerieComptee(const std::vector<Serie>& series, size_t i, int entreeCurseur)
{
    const Serie* curseur = SerieCurseur(series, entreeCurseur);
    // i is used unchecked when there is a cursor series, so callers keep it below series.size().
    return !curseur || series[i].axe == curseur->axe;
}

Statistiques CalculeStatistiques(const std::vector<Serie>& series, const std::vector<PlageVisible>& plages,
                                 int entreeCurseur)
{
    Statistiques r;
    const Serie* curseur = SerieCurseur(series, entreeCurseur);
    if (curseur && curseur->axe == Axe::Droite)
        r.axeLignes = Axe::Droite;

    // The extremes start beyond any value, so that a view of negative values only shows
    // its true maximum.
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    double somme = 0;
    int64_t nombre = 0;
    for (size_t i = 0; i < series.size() && i < plages.size(); ++i) {
        if (!SerieComptee(series, i, entreeCurseur))
            continue;
        const PlageVisible p = Bornee(series[i], plages[i]);
        if (p.Vide())
            continue;
        const double* y = series[i].points.y.data();
        for (int64_t j = p.premier; j <= p.dernier; ++j) {
            const double v = y[j];
            somme += v;
            // The running value goes first: std::max returns it when the comparison fails, so a
            // NaN in v leaves it as it was.
            maximum = std::max(maximum, v);
            minimum = std::min(minimum, v);
        }
        nombre += p.dernier - p.premier + 1;
    }
    // Without a point the extremes are still infinite and the mean would be 0 / 0, so valeurs
    // stays empty.
    if (nombre > 0)
        r.valeurs = ValeursStatistiques{minimum, maximum, somme / static_cast<double>(nombre), nombre};
    return r;
}

// Takes the range as given, whatever the series' visibility or axis.
double MoyennePlage(const Serie& s, PlageVisible plage)
{
    const PlageVisible p = Bornee(s, plage);
    if (p.Vide())
        return 0;
    double somme = 0;
    for (int64_t j = p.premier; j <= p.dernier; ++j)
        somme += s.points.y[static_cast<size_t>(j)];
    return somme / static_cast<double>(p.dernier - p.premier + 1);
}

} // namespace chart
