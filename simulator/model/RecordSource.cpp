/*
 * Generates records from short descriptions, a daily pressure curve or a pulse train, and appends
 * them to the caller's list. Pulses without a sample of their own take it from pressure records
 * already in that list, so the curve has to be appended first. Pulses land after it whatever their
 * time, and sortByTime then merges the two.
 */
#include "simulator/model/RecordSource.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace sim {

namespace {

// splitmix64: the same noise on every platform, unlike the standard distributions.
uint64_t mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double demandDip(double hour, double peak, double width)
{
    const double d = (hour - peak) / width;
    return std::exp(-d * d);
}

} // namespace

uint64_t curveRecordCount(const PressureCurve& c)
{
    // A last partial period is dropped: 10 seconds at period 12 give 80 / 12, so 6 records.
    return c.period == 0 ? 0 : uint64_t{c.duration} * 8 / c.period;
}

void appendCurve(const PressureCurve& c, std::vector<Record>& out)
{
    const uint64_t count = curveRecordCount(c);
    out.reserve(out.size() + count);
    for (uint64_t k = 0; k < count; ++k) {
        const uint32_t time = c.start + static_cast<uint32_t>(k * c.period / 8);
        const double hour = (time % 86400u) / 3600.0;
        const double dip = 0.6 * demandDip(hour, 7.5, 1.5) + 0.4 * demandDip(hour, 19.0, 2.0);
        // With noise 3 the remainder of 7 runs from 0 to 6, and subtracting 3 gives -3 to 3.
        const int64_t jitter =
            c.noise == 0
                ? 0
                : static_cast<int64_t>(mix(uint64_t{c.seed} << 32 ^ k) % (2u * c.noise + 1)) - c.noise;
        const double value = std::round(c.base - c.swing * dip) + static_cast<double>(jitter);
        // Clamped first because encodeRecord keeps only ten bits: 1024 would be stored as 0.
        out.push_back(
            encodeRecord(0, time, static_cast<uint16_t>(std::clamp(value, 0.0, double{kMaxSample}))));
    }
}

void appendPulses(const PulseTrain& p, std::vector<Record>& out)
{
    std::vector<std::pair<uint32_t, uint16_t>> pressure; // time and sample, in time order
    if (!p.sample) {
        for (const Record& r : out)
            if (isPressureRecord(r))
                pressure.emplace_back(recordTime(r), recordSample(r));
        std::stable_sort(pressure.begin(), pressure.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const auto latestAt = [&pressure](uint32_t time) -> uint16_t {
        // Finds the first entry later than time, so the one before it is wanted. With entries at
        // 10 and 20, time 20 takes the second.
        const auto after = std::upper_bound(pressure.begin(), pressure.end(), time,
                                            [](uint32_t t, const auto& entry) { return t < entry.first; });
        return after == pressure.begin() ? 0 : std::prev(after)->second;
    };
    out.reserve(out.size() + p.count);
    for (uint64_t k = 0; k < p.count; ++k) {
        // At interval 12, pulse 3 falls at 36 eighths: second 4, eighth 4.
        const uint64_t eighths = k * p.interval;
        const uint32_t time = p.start + static_cast<uint32_t>(eighths / 8);
        out.push_back(encodePulseRecord(time, static_cast<uint8_t>(eighths % 8),
                                        p.sample ? *p.sample : latestAt(time)));
    }
}

void sortByTime(std::vector<Record>& records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return recordTime(a) < recordTime(b); });
}

} // namespace sim
