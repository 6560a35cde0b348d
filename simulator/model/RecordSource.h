#pragma once
// Recorded data made from a description rather than stored record by record.
#include "simulator/model/Record.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

// A water-network pressure day: high at night, dipping at the morning and evening
// demand peaks, with a little deterministic noise. Periods in eighths of a second.
struct PressureCurve {
    uint32_t start = 0;
    uint16_t period = 8;
    uint32_t duration = 86400; // seconds
    uint16_t base = 600;       // night pressure, raw points
    uint16_t swing = 120;      // depth of the demand dips, raw points
    uint16_t noise = 3;        // +- raw points
    uint32_t seed = 1;
};

struct PulseTrain {
    uint32_t start = 0;
    uint16_t interval = 8; // eighths of a second between pulses
    uint32_t count = 0;
    // None: each pulse carries the sample of the last pressure record at or before its
    // second among those already in out, as the logger stores its latest measurement
    // with a pulse (0 before the first one).
    std::optional<uint16_t> sample;
};

uint64_t curveRecordCount(const PressureCurve& curve);
void appendCurve(const PressureCurve& curve, std::vector<Record>& out);
void appendPulses(const PulseTrain& pulses, std::vector<Record>& out);
// The logger stores records as time passes: oldest first, ties in the order given.
void sortByTime(std::vector<Record>& records);

} // namespace sim
