/*
 * Packs a measurement into eight bytes and reads it back. Byte 6 is shared: bits 0 and 1 hold the
 * sample's top bits, bit 2 the byte's own parity, bits 6 down to 3 the parity of the four time
 * bytes in order, and bit 7 says that parity is present.
 */
#include "simulator/model/Record.h"

#include "simulator/model/Bytes.h"

#include <bit>

namespace sim {

uint8_t parityOf(uint8_t byte)
{
    return static_cast<uint8_t>(std::popcount(byte) & 1);
}

Record encodeRecord(uint16_t pulseField, uint32_t time, uint16_t sample, bool parity)
{
    Record r{};
    putBe16(r.data(), pulseField);
    putBe32(r.data() + 2, time);
    sample &= kMaxSample;
    uint8_t b6 = static_cast<uint8_t>(sample >> 8);
    if (parity) {
        b6 |= 0x80;
        for (int i = 0; i < 4; ++i)
            b6 |= static_cast<uint8_t>(parityOf(r[2 + i]) << (6 - i));
        // Must come last, as it covers the other bits of byte 6, flag included; bit 2 is still 0
        // here.
        b6 |= static_cast<uint8_t>(parityOf(b6) << 2);
    }
    r[6] = b6;
    r[7] = static_cast<uint8_t>(sample);
    return r;
}

Record encodePulseRecord(uint32_t time, uint8_t eighth, uint16_t sample)
{
    return encodeRecord(static_cast<uint16_t>((eighth & 7) << 8 | 1), time, sample);
}

bool parityHolds(const Record& r)
{
    const uint8_t b6 = r[6];
    if (!(b6 & 0x80))
        return true;
    for (int i = 0; i < 4; ++i)
        if (parityOf(r[2 + i]) != ((b6 >> (6 - i)) & 1))
            return false;
    return parityOf(b6 & 0xFB) == ((b6 >> 2) & 1);
}

uint32_t recordTime(const Record& r)
{
    return be32(r.data() + 2);
}

uint16_t recordSample(const Record& r)
{
    return static_cast<uint16_t>((r[6] & 3) << 8 | r[7]);
}

bool isPressureRecord(const Record& r)
{
    return be16(r.data()) == 0;
}

} // namespace sim
