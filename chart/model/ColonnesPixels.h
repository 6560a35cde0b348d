#pragma once
// The points of a long series that its line needs on screen. Within one pixel column a
// line through consecutive points covers the column from the lowest of them to the
// highest and goes on from the last one, so the first, lowest, highest and last point of
// each such run draw the same pixels as every point of it: a line through a million
// points costs four per column.
#include <cstddef>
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

} // namespace chart
