#pragma once
// A snapshot of one simulated logger, for tests and the control device's "state".
#include "simulator/model/Bytes.h"
#include "simulator/model/LoggerConfig.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sim {

struct FlashPointer {
    uint16_t page = 0;
    uint16_t offset = 0;
    friend bool operator==(const FlashPointer&, const FlashPointer&) = default;
};

struct LoggerState {
    uint32_t uniqueId = 0;
    bool plugged = true;
    uint32_t serial = 0;
    bool inhibited = false;
    uint32_t clock = 0;
    RecordingSettings settings;
    Calibration calibration;
    uint8_t calibrationMode = 0; // the point being calibrated, 0 when none
    bool flowTest = false;
    int32_t clockCorrection = 0;
    uint64_t exchanges = 0;
    FlashPointer writePointer;
    FlashPointer readPointer;
    std::vector<uint8_t> eeprom;                 // all 1024 bytes
    std::vector<std::array<uint8_t, 8>> records; // what the read-out stream serves, oldest first
};

} // namespace sim
