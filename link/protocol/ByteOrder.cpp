/*
 * Splits numbers into the bytes of a frame and assembles reply bytes into numbers, by arithmetic
 * that does not depend on the host's byte order. The readers check no length: the span must reach
 * the last byte of the field, k + 1 or k + 3.
 */
#include "link/protocol/ByteOrder.h"

#include "foundation/Rounding.h"

#include <algorithm>
#include <bit>

namespace loggerlink {

namespace {

uint16_t Entier16(double Valeur)
{
    // Written so that NaN lands on 0 too.
    const double v = rounding::halfToEven(Valeur);
    if (!(v > 0))
        return 0;
    return static_cast<uint16_t>(std::min(v, 65535.0));
}

} // namespace

uint8_t MSB(double Valeur)
{
    // For example 526 splits into 2 here and 14 in LSB, since 2 * 256 + 14 = 526.
    return static_cast<uint8_t>(Entier16(Valeur) / 256);
}

uint8_t LSB(double Valeur)
{
    return static_cast<uint8_t>(Entier16(Valeur) % 256);
}

uint16_t BE16(ReplyBytes r, std::size_t k)
{
    return static_cast<uint16_t>(r[k] * 256 + r[k + 1]);
}

uint32_t BE32(ReplyBytes r, std::size_t k)
{
    return (uint32_t{r[k]} << 24) | (uint32_t{r[k + 1]} << 16) | (uint32_t{r[k + 2]} << 8) | r[k + 3];
}

uint16_t LE16(ReplyBytes r, std::size_t k)
{
    return static_cast<uint16_t>(r[k] + 256 * r[k + 1]);
}

} // namespace loggerlink

namespace loggerlink {

float ReelLE(ReplyBytes r, std::size_t k)
{
    // The bytes 00 00 80 3F give the halves 0x0000 and 0x3F80, hence 0x3F800000, which is 1.0.
    return std::bit_cast<float>(uint32_t{LE16(r, k)} | (uint32_t{LE16(r, k + 2)} << 16));
}

std::array<uint8_t, 4> OctetsReelLE(float valeur)
{
    const auto bits = std::bit_cast<uint32_t>(valeur);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 24)};
}

} // namespace loggerlink
