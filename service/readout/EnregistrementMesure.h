#pragma once
// EnregistrementMesure, the 8-byte measurement record as the logger stores and sends it:
// pulse field BE16 (0 for a pressure record, else byte 0 is the eighth of the second of
// the pulse), time BE32, a byte of parity flags carrying the sample's two high bits, the
// sample's low byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace service {

using EnregistrementMesure = std::array<uint8_t, 8>;

// Samples are 10-bit raw sensor points, 0 to 1023.
inline constexpr std::size_t kNombrePoints = 1024;

// 1 when the byte holds an odd number of set bits, else 0.
uint8_t Parite(uint8_t octet);
// Both zero or both non-zero.
bool BitsEgaux(unsigned a, unsigned b);
// Checks the record held by bytes[start + 2] to bytes[start + 9] (the read-out's 10-byte
// reply with start 0). Without bit 7 of the flag byte the record passes unchecked; else
// the parities of the four time bytes and of the flag byte (its own bit 2 cleared) must
// match their flags. A span too short for the record fails.
bool VerifieParite(std::size_t start, std::span<const uint8_t> bytes);

// A record taken apart; the parity is checked on the bytes as received.
struct Mesure {
    uint16_t impulsion = 0; // 0: a pressure record
    uint32_t temps = 0;     // logger time, seconds
    uint16_t echantillon = 0;
    // The parity check passed and, for a pulse, byte 0 names an eighth of a second (0 to
    // 7); an invalid record's line goes to the parity-error file.
    bool valide = true;

    bool EstImpulsion() const { return impulsion != 0; }
    // The pulse's position within its second: the eighth in byte 0 x 125 ms.
    int MillisecondesImpulsion() const { return (impulsion >> 8 & 7) * 125; }
};

Mesure DecodeMesure(const EnregistrementMesure& e);

} // namespace service
