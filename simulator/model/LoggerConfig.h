#pragma once
// Everything a simulated logger starts from: what a scenario file describes.
#include "simulator/model/Bytes.h"
#include "simulator/model/Faults.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Times are logger times (seconds since 1970 in the logger's own count); periods are
// in eighths of a second, as the logger keeps them.
struct RecordingSettings {
    uint32_t programmedStart = 0;
    uint16_t samplingPeriod = 8;
    uint8_t mode = 0;
    uint16_t threshold1 = 0;
    uint16_t threshold2 = 0;
    uint8_t scale = 0; // scale index x 16 + unit index
    uint8_t fastCharge = 0;
    uint16_t triggerPeriod = 8;
    uint8_t measurementCount = 0;
    std::array<uint8_t, 14> comment{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

struct CalibrationPoint {
    uint16_t reference = 0;
    uint16_t measured = 0;
};

struct Calibration {
    uint32_t date = 0; // 0: never calibrated
    uint8_t scale = 0;
    std::array<CalibrationPoint, 2> points{};
};

// The cells of the internal EEPROM that a scenario may name by meaning.
struct ContextValues {
    bool clock24h = true;
    float pulseWeight = 1.0f;
    std::string pulseUnit = "L";
    float flowTimeBase = 3600.0f;
    int32_t clockCorrection = 0;
    uint16_t resetCount = 0;
    uint32_t lastReset = 0;
};

struct EepromPatch {
    uint16_t address = 0;
    Bytes bytes;
};

struct LoggerConfig {
    uint32_t uniqueId = 0;
    uint8_t deviceType = 1;
    uint8_t versionHigh = 20; // r2 of the identity reply
    uint8_t versionLow = 98;  // r4 of the identity reply
    uint32_t serial = 0;
    uint16_t battery = 135;
    uint8_t memoryCode = 4;
    uint32_t clock = 0; // logger clock when the simulator starts
    bool sdCard = false;
    RecordingSettings settings{};
    Calibration calibration{};
    uint16_t sensorRaw = 512;     // what the sensor reads now (self-test)
    int16_t sensorError = 0;      // raw points the sensor reads above the pressure applied
    uint16_t sensorDetection = 0; // the sensor-detection value (command 32)
    uint8_t selfTestCode = 2;     // r1 of the self-test reply
    ContextValues context{};
    std::vector<EepromPatch> eeprom{};             // raw bytes, applied over the cells above
    std::vector<std::array<uint8_t, 8>> records{}; // stored records, oldest first
    std::vector<FaultRule> faults{};
};

} // namespace sim
