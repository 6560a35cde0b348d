#include "chart/model/ColonnesPixels.h"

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

} // namespace

std::vector<size_t> PointsADessiner(const std::vector<double>& x, const std::vector<double>& y,
                                    size_t premier, size_t dernier, double origine, double colonnesParUnite)
{
    std::vector<size_t> r;
    if (premier > dernier || dernier >= x.size() || dernier >= y.size())
        return r;
    size_t debut = premier;
    size_t bas = premier;
    size_t haut = premier;
    // The points of a run in their order: debut <= the first extreme <= the second <= fin.
    auto ferme = [&](size_t fin) {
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
    // The extremes' values are kept beside their indexes: each point compares with them
    // without reading them again.
    double yBas = y[premier];
    double yHaut = y[premier];
    int64_t courante = Colonne(x[premier], origine, colonnesParUnite);
    for (size_t i = premier + 1; i <= dernier; ++i) {
        const int64_t c = Colonne(x[i], origine, colonnesParUnite);
        const double v = y[i];
        if (c != courante) {
            ferme(i - 1);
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
    ferme(dernier);
    return r;
}

} // namespace chart
