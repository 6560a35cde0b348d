#pragma once
// The points of a long series that its line needs on screen. Within one pixel column a
// line through consecutive points covers the column from the lowest of them to the
// highest and goes on from the last one, so the first, lowest, highest and last point of
// each such run draw the same pixels as every point of it: a line through a million
// points costs four per column.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace chart {

// The indices, in order, of the points premier to dernier of (x, y) to draw, point i
// lying in column floor((x[i] - origine) x colonnesParUnite). Each run of consecutive
// points in one column gives its first, lowest, highest and last point, each once; of
// equal values, the first. xCroissants: x never decreases, which spares looking at every
// point of a long run for its column.
std::vector<size_t> PointsADessiner(const std::vector<double>& x, const std::vector<double>& y,
                                    size_t premier, size_t dernier, double origine, double colonnesParUnite,
                                    bool xCroissants);

// A point of a line on screen, in pixels.
struct LinePixel {
    double x = 0;
    double y = 0;
};
// The rows premiere to derniere of one pixel column, both included.
struct ColumnStroke {
    int64_t colonne = 0;
    int64_t premiere = 0;
    int64_t derniere = 0;
    friend bool operator==(const ColumnStroke&, const ColumnStroke&) = default;
};
struct LineStrokes {
    std::vector<ColumnStroke> traits;
    // The points, by index, joined by a segment of their own.
    std::vector<std::pair<size_t, size_t>> segments;
};

// The pixels of a line through points that come in runs of one pixel column each, pixel
// column floor(x) and row floor(y), as upright strokes: within its column a run covers
// the rows from its lowest point to its highest, and the segment to the next run covers
// in each column the rows up to where it crosses into the other when the two columns are
// side by side, so that each column takes one stroke; a segment across empty columns is
// drawn as one. A
// dense line so costs each of its pixels once, not each time a segment crosses it.
LineStrokes TraitsDeLigne(const std::vector<LinePixel>& points);

} // namespace chart
