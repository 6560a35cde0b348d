#pragma once
// Device types and the four-byte form of the clock-correction period.
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace General {

// The product name of a device-type code; the edition changes codes 1, 19 and 20 only.
// Unknown codes give "Generic Quenta".
QString NomTypeAppareil(int64_t code, bool editionK508);
// The loggers this program configures: codes 1, 19 and 20.
bool EstLogger(int64_t code);
// The loggers with an SD card: codes 19 and 20.
bool AvecCarteSD(int64_t code);

// A 32-bit value as four bytes, least significant first (two's complement).
std::array<uint8_t, 4> LongVersOctets(int32_t valeur);
// Four bytes, least significant first, back to the value; 0 for any other count.
int32_t OctetsVersLong(std::span<const uint8_t> octets);

} // namespace General
