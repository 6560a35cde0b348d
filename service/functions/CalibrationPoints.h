#pragma once
// The calibration dialog's rules that need no window: the point captions, the scale
// byte of the calibration date frame. The calibration itself is link/protocol/Etalonnage.h.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace service {

// The captions of the reference and measured pressures, point 1 then point 2:
// {reelle(0), lue(0), reelle(1), lue(1)}. With deuxPoints each carries its number
// ("  1 ", "  2 "), else none; repeated calls never pile numbers up.
using PointCaptions = std::array<QString, 4>;
PointCaptions NumerotePoints(const PointCaptions& legendes, bool deuxPoints);

// The scale byte of frame 27 from the selected list indices; no value when either lies
// outside 0 to 15 (none selected included): the byte could not carry it.
std::optional<uint8_t> OctetEchelleEtalonnage(int echelle, int unite);

} // namespace service
