#pragma once
// The firmware model of one logger: takes a request frame, changes its state as the
// logger does and gives back the reply bytes (or nothing, for a code it does not know).
// Pure logic; the clock comes from a function so tests can move time.
#include "simulator/model/Bytes.h"
#include "simulator/model/Eeprom.h"
#include "simulator/model/Flash.h"
#include "simulator/model/LoggerConfig.h"
#include "simulator/model/LoggerState.h"
#include "simulator/model/Record.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace sim {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

// The command codes the logger answers.
namespace cmd {
inline constexpr uint8_t WriteStart = 1, ReadPeriod = 2, WriteMode = 3, ReadMode = 4, WriteSerial = 5,
                         ReadSerial = 6, WriteClock = 7, ReadClock = 8, ReadIdentity = 9, ReadRecord = 10,
                         WriteComment1 = 11, WriteComment2 = 12, ReadComment1 = 13, ReadComment2 = 14,
                         ClearSerial = 15, ReadStart = 17, WriteFlashData = 18, WriteFlashAddress = 19,
                         ReadFlash = 20, ReadWritePointer = 21, ReadReadPointer = 22,
                         WriteCalibrationPoint = 24, LeaveCalibration = 25, ReadCalibration = 26,
                         WriteCalibrationDate = 27, ReadCalibrationDate = 28, ReadEeprom = 29,
                         WriteEeprom = 30, WriteClockCorrection = 31, ReadSensorDetection = 32,
                         ForceContext = 99, ReadIdentityLong = 0xF0;
}

class Logger {
public:
    // Throws std::invalid_argument when the records do not fit the memory.
    explicit Logger(const LoggerConfig& config, SteadyClock now = std::chrono::steady_clock::now);

    std::optional<Bytes> handle(std::span<const uint8_t> frame);

    uint32_t uniqueId() const { return id_; }
    uint32_t clock() const;
    LoggerState state() const;
    const Eeprom& eeprom() const { return eeprom_; }
    uint32_t recordCount() const { return recordCount_; }
    // What programming new firmware leaves: that version, and the serial number kept
    // unless the update crosses from below 2.098 to 2.098 or above, which clears it;
    // clearSerial clears it whatever the versions (a programming gone wrong).
    void programFirmware(uint8_t versionHigh, uint8_t versionLow, bool clearSerial);
    // Flips one bit of stored record n (0 = oldest); false when there is no such record.
    bool flipRecordBit(uint32_t record, uint8_t byte, uint8_t bit);

private:
    using Frame = std::array<uint8_t, 12>;

    Bytes readRecord(bool restart);
    Bytes readFlashOrFlowTest(const Frame& f);
    Bytes readEepromOrSelfTest(const Frame& f);
    Bytes readCalibration(uint8_t point) const;
    uint16_t measuredAt(uint16_t reference) const;
    uint32_t nextMeasurement() const;
    void setClock(uint32_t time);
    FlashPointer recordSlot(uint32_t n) const { return flash_.slot(n, firstPage_); }
    FlashPointer writePointer() const;
    // The logger saves its settings into its context, and takes them back on 99.
    void storeContext();
    void storeClockCells();
    void loadContext();

    uint32_t id_;
    LoggerConfig fixed_; // identity, sensor and test values the commands never change
    SteadyClock now_;
    uint32_t clockBase_;
    std::chrono::steady_clock::time_point clockAnchor_;
    uint32_t serial_;
    bool inhibited_ = false;
    RecordingSettings settings_;
    Calibration calibration_;
    uint8_t calibrationMode_ = 0;
    bool flowTest_ = false;
    int32_t clockCorrection_;
    Eeprom eeprom_;
    Flash flash_;
    uint16_t firstPage_;
    uint32_t recordCount_;
    uint32_t streamNext_ = 0;
    std::array<uint8_t, 7> flashLatch_;
};

} // namespace sim
