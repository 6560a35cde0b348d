#pragma once
// The read-out of the value and time under the cursor: where they come from for each
// Curseur entry, and how the two boxes show them.
#include "chart/model/ChartModel.h"

#include <optional>
#include <string>
#include <string_view>

namespace chart {

struct ReadoutRule {
    // From the cursor tool; otherwise series 0's current point.
    bool depuisCurseur = false;
    // The axis whose title heads the value box.
    PlotAxis titre = PlotAxis::Gauche;
    // Up to this many decimals in the value box.
    int decimales = 2;
    // The series whose colour the value box takes.
    size_t serieCouleur = 0;
};

// Entries 0 to 3 of Curseur have a read-out; any other entry leaves the boxes as they are.
std::optional<ReadoutRule> RegleLectureCurseur(int entree);

// A value with up to `decimales` decimals, halves away from zero, no trailing zeros and no
// zero before the separator (".5", "-.25", "12"), in the given decimal separator. Zero
// shows "0". zeroDevant keeps the zero before the separator ("0.5").
std::string TexteValeur(double valeur, int decimales, std::string_view separateur, bool zeroDevant = false);

// The seconds since 1970 of a cursor X: above 9999999999 it counts milliseconds, as the
// recording files' time field does; up to that, seconds.
double SecondesDuCurseur(double x);
// X units per second by the same rule: 1000 above 9999999999, else 1.
double UnitesParSeconde(double x);

// The index of the point of s whose X lies nearest to x; no value for a series without
// points.
std::optional<size_t> PointLePlusProche(const ChartSeries& s, double x);

} // namespace chart
