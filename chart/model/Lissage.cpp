#include "chart/model/Lissage.h"

namespace chart {

SeriesPoints MoyenneMobile(const SeriesPoints& source, int periode)
{
    SeriesPoints r;
    const size_t p = periode < 1 ? 1 : static_cast<size_t>(periode);
    const size_t n = source.Nombre();
    if (n < p)
        return r;
    r.x.assign(source.x.begin() + static_cast<std::ptrdiff_t>(p - 1), source.x.end());
    r.etiquette.resize(n - p + 1);
    for (size_t k = 0; k < r.etiquette.size(); ++k)
        r.etiquette[k] = source.Etiquette(k + p - 1);
    r.y.resize(n - p + 1);
    // A running sum, summed afresh at every window start that is a multiple of 4096 so
    // that rounding errors of the subtractions do not build up over a long recording.
    double somme = 0;
    for (size_t i = 0; i < p; ++i)
        somme += source.y[i];
    r.y[0] = somme / static_cast<double>(p);
    for (size_t k = 1; k + p <= n; ++k) {
        if (k % 4096 == 0) {
            somme = 0;
            for (size_t i = k; i < k + p; ++i)
                somme += source.y[i];
        } else {
            somme += source.y[k + p - 1] - source.y[k - 1];
        }
        r.y[k] = somme / static_cast<double>(p);
    }
    return r;
}

} // namespace chart
