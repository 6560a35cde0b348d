#pragma once
// Byte-level helpers shared by the frame builders and the reply decoders.
//
// How reply bytes are indexed, once for the whole link: r0 is the first byte the
// logger sent. Every decoder takes a ReplyBytes whose element k is rk. Envoi_Entete fills
// a 17-byte buffer that holds r0 in element 1; ReponseDe() turns such a
// buffer into a ReplyBytes, so no decoder ever sees the shifted index.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace loggerlink {

using ReplyBytes = std::span<const uint8_t>;

// The buffer Envoi_Entete fills: element 0 untouched, r0 in element 1, up to r15.
using TamponEntete = std::array<uint8_t, 17>;
inline ReplyBytes ReponseDe(const TamponEntete& tampon)
{
    return ReplyBytes(tampon).subspan(1);
}

// High and low byte of a 16-bit value, rounded to a whole number first (halves to
// even: 2.5 gives 2, 3.5 gives 4). Values outside 0 to 65535 are taken to the nearest
// limit instead of wrapping into a wrong address.
uint8_t MSB(double Valeur);
uint8_t LSB(double Valeur);

// Unsigned big-endian fields of a reply, at rk.
uint16_t BE16(ReplyBytes r, std::size_t k);
uint32_t BE32(ReplyBytes r, std::size_t k);
// The little-endian exception (sensor detection, EEPROM cells).
uint16_t LE16(ReplyBytes r, std::size_t k);
// The single-precision number of an EEPROM cell: its four IEEE 754 bytes from rk on,
// least significant first.
float ReelLE(ReplyBytes r, std::size_t k);
// The four bytes of such a cell, least significant first.
std::array<uint8_t, 4> OctetsReelLE(float valeur);

} // namespace loggerlink
