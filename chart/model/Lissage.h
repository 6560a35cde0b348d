#pragma once
// The smoothed copy of a series: a trailing moving average.
#include "chart/model/RecordingReader.h"

namespace chart {

// Smoothed point k (from k = 0) stands at the X of source point k + periode - 1 and is
// the mean of the Y values of source points k to k + periode - 1: the point itself and
// the periode - 1 points before it. A source of fewer than periode points gives no point;
// a period below 1 counts as 1. Labels follow the X.
SeriesPoints MoyenneMobile(const SeriesPoints& source, int periode);

} // namespace chart
