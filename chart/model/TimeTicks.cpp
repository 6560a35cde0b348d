/*
 * Picks the spacing of time graduations by trying ever larger steps until one is at least
 * ecartMini and puts no more than maxi multiples in the range, flagging the result when none does.
 */
#include "chart/model/TimeTicks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace chart {

namespace {

constexpr double kPasHorloge[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05,  0.1,   0.2,  0.5,
                                  1,     2,     5,     10,   15,   30,    60,    120,  300,
                                  600,   900,   1800,  3600, 7200, 10800, 21600, 43200};

// Clock step k, from the smallest.
double PasHorloge(size_t k)
{
    constexpr size_t n = std::size(kPasHorloge);
    if (k < n)
        return kPasHorloge[k];
    constexpr double kJour = 86400;
    constexpr double kMantisses[] = {1, 2, 5};
    // Past the table come 1, 2, 5, 10, 20 days and on: k = n + 4 gives 2 x 10 days.
    return kMantisses[(k - n) % 3] * std::pow(10.0, static_cast<double>((k - n) / 3)) * kJour;
}

} // namespace

TickSteps PasGraduation(double debut, double fin, double ecartMini, int maxi)
{
    if (!std::isfinite(debut) || !std::isfinite(fin) || fin < debut)
        return {kPasHorloge[0], true};
    double precedent = kPasHorloge[0];
    for (size_t k = 0;; ++k) {
        const double pas = PasHorloge(k);
        if (!std::isfinite(pas))
            return {precedent, true};
        // Multiples of pas, ends included: 7 to 31 by 10 gives 3 - 1 + 1 = 3.
        const double nombre = std::floor(fin / pas) - std::ceil(debut / pas) + 1;
        if (nombre < 1)
            return {precedent, true};
        if (pas >= ecartMini && nombre <= std::max(maxi, 1))
            return {pas, false};
        precedent = pas;
    }
}

} // namespace chart
