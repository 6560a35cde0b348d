#pragma once
// The ticks of the time axis: multiples of a whole step of the clock, so that each label
// names a round time of its own, far enough apart for their labels and never so few that
// the axis shows no time at all.

namespace chart {

struct TickSteps {
    double pas = 0; // seconds
    // Only the first tick in the range is kept: the next step up would leave none.
    bool premiereSeule = false;
};

// The ticks over [debut, fin] (seconds): the smallest clock step of at least ecartMini
// seconds that puts between 1 and maxi of its multiples in the range. The clock steps: 1,
// 2 or 5 thousandths, hundredths or tenths of a second; 1, 2, 5, 10, 15 or 30 seconds or
// minutes; 1, 2, 3, 6 or 12 hours; then 1, 2 or 5 days times a power of ten. A range
// shorter than a thousandth of a second may hold no tick.
TickSteps PasGraduation(double debut, double fin, double ecartMini, int maxi);

} // namespace chart
