/*
 * Models the memory as a flat byte array with named cell addresses laid over it. Numbers and
 * floats are split into bytes that go through setByte and are gathered again through byte, so the
 * bounds check in those two covers the typed accessors as well. An address past the end does not
 * fail: a write there is dropped and a read gives 0xFF. Nothing ties a cell to its width, so
 * callers pass the width together with the address.
 */
#pragma once
// The logger's 1024-byte internal EEPROM (its "context"); numbers little-endian.
#include "simulator/model/Bytes.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace sim {

namespace cell {
// The number behind a cell is its width in bytes; a cell's address plus its width must not reach
// into the next cell.
inline constexpr uint16_t Serial = 1;               // 4
inline constexpr uint16_t Tag = 5;                  // 2
inline constexpr uint16_t LastReset = 7;            // 4
inline constexpr uint16_t ResetCount = 11;          // 2
inline constexpr uint16_t BatteryDate = 13;         // 4
inline constexpr uint16_t Battery = 17;             // 2
inline constexpr uint16_t StartDate = 19;           // 4
inline constexpr uint16_t CurrentDate = 23;         // 4
inline constexpr uint16_t MeasurementDate = 27;     // 4
inline constexpr uint16_t MeasurementCount = 31;    // 1
inline constexpr uint16_t WritePage = 32;           // 2
inline constexpr uint16_t WriteOffset = 34;         // 2
inline constexpr uint16_t StartPage = 36;           // 2
inline constexpr uint16_t StartOffset = 38;         // 2
inline constexpr uint16_t ReadPage = 40;            // 2
inline constexpr uint16_t ReadOffset = 42;          // 2
inline constexpr uint16_t Mode = 44;                // 1
inline constexpr uint16_t StorageInterval = 45;     // 2, the sampling period
inline constexpr uint16_t MeasurementInterval = 47; // 2, the trigger period
inline constexpr uint16_t Threshold1 = 50;          // 2
inline constexpr uint16_t Threshold2 = 52;          // 2
inline constexpr uint16_t Scale = 55;               // 1
inline constexpr uint16_t CalibrationMode = 67;     // 1
// The reference comes first, so point 1 has it at 68 and the measured value at 70.
inline constexpr uint16_t Calibration1 = 68;        // 2 reference + 2 measured
inline constexpr uint16_t Calibration2 = 72;        // 2 reference + 2 measured
inline constexpr uint16_t CalibrationDate = 76;     // 4
inline constexpr uint16_t CalibrationScale = 80;    // 1
inline constexpr uint16_t Comment = 81;             // 14
inline constexpr uint16_t ClockCorrection = 95;     // 4, signed
inline constexpr uint16_t PulseWeight = 112;        // 4, IEEE single
inline constexpr uint16_t ClockDisplay = 116;       // 1, 0 = 12 h
inline constexpr uint16_t PulseUnit = 117;          // 8, blank-padded
inline constexpr uint16_t FlowTimeBase = 125;       // 4, IEEE single
} // namespace cell

class Eeprom {
public:
    static constexpr std::size_t kSize = 1024;

    Eeprom() { bytes_.fill(0); }

    uint8_t byte(std::size_t address) const { return address < kSize ? bytes_[address] : 0xFF; }
    void setByte(std::size_t address, uint8_t value)
    {
        if (address < kSize)
            bytes_[address] = value;
    }
    // Reads and writes that run past the end are cut off there.
    void write(std::size_t address, std::span<const uint8_t> data)
    {
        for (std::size_t i = 0; i < data.size(); ++i)
            setByte(address + i, data[i]);
    }
    // The width must not exceed 4, the size of the local buffer.
    void setNumber(uint16_t address, uint32_t value, std::size_t width)
    {
        uint8_t buf[4];
        putLe(buf, value, width);
        write(address, {buf, width});
    }
    // Gathers through byte() rather than le(), so a number that straddles the end stays within the
    // array: at 1023 with width 2 the high byte reads 0xFF.
    uint32_t number(uint16_t address, std::size_t width) const
    {
        uint32_t v = 0;
        for (std::size_t i = 0; i < width; ++i)
            v |= uint32_t{byte(address + i)} << (8 * i);
        return v;
    }
    // Stores the bit pattern, not a rounded integer: 1.0f is 0x3F800000 and lies in memory as 00
    // 00 80 3F.
    void setFloat(uint16_t address, float value) { setNumber(address, std::bit_cast<uint32_t>(value), 4); }

    const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

private:
    std::array<uint8_t, kSize> bytes_;
};

} // namespace sim
