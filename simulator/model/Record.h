#pragma once
// The 8-byte stored measurement record as the logger writes it into flash:
// pulse field BE16, time BE32, a byte of parity flags and the sample's high bits,
// the sample's low byte.
#include <array>
#include <cstdint>

namespace sim {

using Record = std::array<uint8_t, 8>;

inline constexpr uint16_t kMaxSample = 1023;

// 1 when the byte holds an odd number of set bits.
uint8_t parityOf(uint8_t byte);

// sample is cut to 10 bits. With parity the record carries its parity bits (bit 7 of
// byte 6 set), as the logger always writes them.
Record encodeRecord(uint16_t pulseField, uint32_t time, uint16_t sample, bool parity = true);

// A pulse record: the pulse came in eighth 0..7 of its second. Byte 1 is 1 so that the
// pulse field is never 0, which would read as a pressure record.
Record encodePulseRecord(uint32_t time, uint8_t eighth, uint16_t sample);

// The program's check: true when the parity bits are absent or all agree.
bool parityHolds(const Record& record);

uint32_t recordTime(const Record& record);
uint16_t recordSample(const Record& record);
// A pulse field of 0 marks a pressure record.
bool isPressureRecord(const Record& record);

} // namespace sim
