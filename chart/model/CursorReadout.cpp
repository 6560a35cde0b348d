/*
 * Works out what the cursor read-out shows, without keeping state: a Curseur entry gives a rule, a
 * number becomes trimmed text, an X is scaled to seconds, and a series is searched for the point
 * nearest an X.
 */
#include "chart/model/CursorReadout.h"

#include "foundation/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace chart {

std::optional<ReadoutRule> RegleLectureCurseur(int entree)
{
    switch (entree) {
    case 0:
        return ReadoutRule{false, PlotAxis::Gauche, 2, 0};
    case 1:
        return ReadoutRule{true, PlotAxis::Gauche, 2, 0};
    case 2:
        return ReadoutRule{true, PlotAxis::Droite, 4, 1};
    case 3:
        return ReadoutRule{true, PlotAxis::Gauche, 4, 2};
    default:
        return std::nullopt;
    }
}

std::string TexteValeur(double valeur, int decimales, std::string_view separateur, bool zeroDevant)
{
    if (!std::isfinite(valeur))
        return {};
    const double r = rounding::halfAwayFromZero(valeur, decimales);
    // The largest double has 309 digits before the point, so 400 bytes leave room for a sign, the
    // point and up to 89 decimals.
    char texte[400];
    const auto res = std::to_chars(texte, texte + sizeof texte, r, std::chars_format::fixed, decimales);
    std::string t(texte, res.ptr);
    // Trimming needs a point in the text: at 0 decimals "100" has none and keeps its zeros.
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.')
            t.pop_back();
    }
    // A negative zero arrives here as "-0" once its decimals are trimmed.
    if (t == "-0")
        t = "0";
    if (!zeroDevant) {
        if (t.starts_with("0."))
            t.erase(0, 1);
        else if (t.starts_with("-0."))
            t.erase(1, 1);
    }
    if (const size_t point = t.find('.'); point != std::string::npos)
        t.replace(point, 1, separateur);
    return t;
}

double SecondesDuCurseur(double x)
{
    return x / UnitesParSeconde(x);
}

double UnitesParSeconde(double x)
{
    return x > 9999999999.0 ? 1000 : 1;
}

std::optional<size_t> PointLePlusProche(const ChartSeries& s, double x)
{
    const std::vector<double>& xs = s.points.x;
    if (xs.empty())
        return std::nullopt;
    if (s.xCroissants) {
        const auto p = std::lower_bound(xs.begin(), xs.end(), x);
        if (p == xs.end())
            return xs.size() - 1;
        // The first point not below x competes with the one before it, and a tie goes to the
        // earlier: x 15 between 10 and 20 gives 10.
        if (p != xs.begin() && x - *(p - 1) <= *p - x)
            return static_cast<size_t>(p - xs.begin()) - 1;
        return static_cast<size_t>(p - xs.begin());
    }
    size_t meilleur = 0;
    for (size_t i = 1; i < xs.size(); ++i) {
        if (std::fabs(xs[i] - x) < std::fabs(xs[meilleur] - x))
            meilleur = i;
    }
    return meilleur;
}

} // namespace chart
