/*
 * Splits integers into bytes and joins them again by shifting, so the result does not depend on
 * the host's byte order; lengths are not checked, and the caller must provide the room.
 */
#pragma once
// Byte helpers shared by the firmware model: the wire carries big-endian numbers,
// the internal EEPROM little-endian ones.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

inline void putBe16(uint8_t* out, uint16_t v)
{
    out[0] = static_cast<uint8_t>(v >> 8);
    out[1] = static_cast<uint8_t>(v);
}

inline void putBe32(uint8_t* out, uint32_t v)
{
    putBe16(out, static_cast<uint16_t>(v >> 16));
    putBe16(out + 2, static_cast<uint16_t>(v));
}

inline uint16_t be16(const uint8_t* in)
{
    return static_cast<uint16_t>(in[0] << 8 | in[1]);
}

inline uint32_t be32(const uint8_t* in)
{
    // Widening before the shift keeps a high half of 0x8000 or more out of a signed int's sign
    // bit.
    return uint32_t{be16(in)} << 16 | be16(in + 2);
}

// The width may be 0 to 4; higher bytes of the value are dropped, so 0x12345 with width 2 is
// stored as 45 23.
inline void putLe(uint8_t* out, uint32_t v, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t le(const uint8_t* in, std::size_t width)
{
    uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
        v |= uint32_t{in[i]} << (8 * i);
    return v;
}

} // namespace sim
