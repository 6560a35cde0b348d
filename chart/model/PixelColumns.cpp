#include "chart/model/PixelColumns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace chart {

namespace {

// floor((x - origine) x parUnite), kept within what an integer holds.
int64_t Colonne(double x, double origine, double parUnite)
{
    const double v = (x - origine) * parUnite;
    const double c = std::isnan(v) ? 0 : std::clamp(v, -1e18, 1e18);
    auto n = static_cast<int64_t>(c);
    return n > c ? n - 1 : n;
}

// floor(v), within what a pixel coordinate of the screen holds far and away.
int64_t Pixel(double v)
{
    return static_cast<int64_t>(std::floor(std::isnan(v) ? 0 : std::clamp(v, -1e7, 1e7)));
}

} // namespace

LineStrokes TraitsDeLigne(const std::vector<LinePixel>& points)
{
    LineStrokes r;
    // The stroke of the run being gathered, in rows as doubles until it closes.
    int64_t colonne = 0;
    double haut = 0;
    double bas = 0;
    auto ferme = [&] { r.traits.push_back({colonne, Pixel(haut), Pixel(bas)}); };
    for (size_t i = 0; i < points.size(); ++i) {
        const LinePixel& p = points[i];
        const int64_t c = Pixel(p.x);
        if (i > 0 && c == colonne) {
            haut = std::min(haut, p.y);
            bas = std::max(bas, p.y);
            continue;
        }
        double debut = p.y; // the new stroke's first row, before the join
        if (i > 0) {
            const LinePixel& avant = points[i - 1];
            if (c == colonne + 1 || c == colonne - 1) {
                // Where the segment crosses from one column into the other.
                const auto bord = static_cast<double>(std::max(c, colonne));
                const double part = std::clamp((bord - avant.x) / (p.x - avant.x), 0.0, 1.0);
                const double passage = avant.y + (p.y - avant.y) * part;
                haut = std::min(haut, passage);
                bas = std::max(bas, passage);
                debut = passage;
            } else {
                r.segments.emplace_back(i - 1, i);
            }
            ferme();
        }
        colonne = c;
        haut = std::min(debut, p.y);
        bas = std::max(debut, p.y);
    }
    if (!points.empty())
        ferme();
    return r;
}

std::vector<size_t> PointsADessiner(const std::vector<double>& x, const std::vector<double>& y,
                                    size_t premier, size_t dernier, double origine, double colonnesParUnite,
                                    bool xCroissants)
{
    std::vector<size_t> r;
    if (premier > dernier || dernier >= x.size() || dernier >= y.size())
        return r;
    auto colonne = [&](size_t i) { return Colonne(x[i], origine, colonnesParUnite); };
    // The points of a run in their order: debut <= the first extreme <= the second <= fin.
    auto ferme = [&](size_t debut, size_t bas, size_t haut, size_t fin) {
        const size_t a = std::min(bas, haut);
        const size_t b = std::max(bas, haut);
        r.push_back(debut);
        if (a > debut)
            r.push_back(a);
        if (b > a)
            r.push_back(b);
        if (fin > b)
            r.push_back(fin);
    };
    if (xCroissants && colonnesParUnite > 0) {
        // Columns follow one another: each run's end is found by steps that double, then
        // halve, and its extremes are the first points holding its lowest and highest value.
        for (size_t debut = premier; debut <= dernier;) {
            const int64_t c = colonne(debut);
            size_t fin = debut;
            size_t pas = 1;
            for (; pas <= dernier - fin && colonne(fin + pas) == c; pas *= 2)
                fin += pas;
            for (; pas > 0; pas /= 2) {
                if (pas <= dernier - fin && colonne(fin + pas) == c)
                    fin += pas;
            }
            // One pass: a new extreme is rare once a run is under way, so the tests that
            // keep the first of equal values cost little.
            size_t bas = debut;
            size_t haut = debut;
            double yBas = y[debut];
            double yHaut = y[debut];
            for (size_t i = debut + 1; i <= fin; ++i) {
                const double v = y[i];
                if (v < yBas) {
                    yBas = v;
                    bas = i;
                }
                if (v > yHaut) {
                    yHaut = v;
                    haut = i;
                }
            }
            ferme(debut, bas, haut, fin);
            debut = fin + 1;
        }
        return r;
    }
    // Otherwise point after point. The extremes' values are kept beside their indexes:
    // each point compares with them without reading them again.
    size_t debut = premier;
    size_t bas = premier;
    size_t haut = premier;
    double yBas = y[premier];
    double yHaut = y[premier];
    int64_t courante = colonne(premier);
    for (size_t i = premier + 1; i <= dernier; ++i) {
        const int64_t c = colonne(i);
        const double v = y[i];
        if (c != courante) {
            ferme(debut, bas, haut, i - 1);
            debut = bas = haut = i;
            yBas = yHaut = v;
            courante = c;
            continue;
        }
        bas = v < yBas ? i : bas;
        yBas = v < yBas ? v : yBas;
        haut = v > yHaut ? i : haut;
        yHaut = v > yHaut ? v : yHaut;
    }
    ferme(debut, bas, haut, dernier);
    return r;
}

} // namespace chart
