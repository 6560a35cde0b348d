#pragma once
// The chart's series as plain data: what the window draws, what the cursor, the
// statistics, the marks, the paging and the export read. A single recording gives
//   0 pressure (left axis), 1 flow (right axis, hidden),
//   2 smoothing of 0 (hidden), 3 smoothing of 1 (shown when the file has flow data);
// file k of a multi-file loading gives the pair 2k and 2k + 1, all shown, no smoothing.
#include "chart/model/RecordingReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace chart {

enum class PlotAxis { Gauche, Droite };

struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kCouleurDebit{128, 255, 0};
inline constexpr Colour kCouleurLissagePression{255, 255, 0};
inline constexpr Colour kCouleurLissageDebit{0, 0, 255};
inline constexpr int kPeriodeLissageInitiale = 10;

// First and last index of the points in view; both -1 when none is.
struct VisibleRange {
    int64_t premier = -1;
    int64_t dernier = -1;
    bool Vide() const { return premier < 0 || dernier < 0; }
};

struct ChartSeries {
    std::string titre; // UTF-8
    PlotAxis axe = PlotAxis::Gauche;
    // No value: the template's palette gives it.
    std::optional<Colour> couleur;
    bool visible = true;
    SeriesPoints points;
    // The labels of the file the points came from, shared with its other series.
    std::shared_ptr<const Labels> etiquettes;
    // A smoothed series: its source series and period; -1 for a plain series.
    int source = -1;
    int periode = 0;
    // A hidden smoothed series holds no points until Complete gives them.
    bool enAttente = false;
    bool xCroissants = true;

    std::string Etiquette(size_t point) const;
    // The points whose X lies within [xMin, xMax].
    VisibleRange Plage(double xMin, double xMax) const;
};

class ChartModel {
public:
    const std::vector<ChartSeries>& Series() const { return series_; }
    std::vector<ChartSeries>& Series() { return series_; }
    size_t Nombre() const { return series_.size(); }

    void Vide() { series_.clear(); }

    // The pair of one file; the flow series is left out when the reading removed it.
    void AjoutePaire(FileData&& donnees, const std::string& titrePression, const std::string& titreDebit);

    // A smoothed copy of series source, on the source's axis. A hidden one gets its
    // points only when Complete asks for them.
    void AjouteLissage(size_t source, int periode, Colour couleur, const std::string& titre,
                       bool visible = true);
    // A new period for a smoothed series, its points computed now; false when index is no
    // smoothed series.
    bool ChangePeriode(size_t index, int periode);
    // Series index with its points: a smoothed series that has none yet gets them.
    void Complete(size_t index);

private:
    std::vector<ChartSeries> series_;
};

} // namespace chart
