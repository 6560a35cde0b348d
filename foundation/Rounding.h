#pragma once
// The two roundings of the program, kept apart because they differ on halves:
// conversions to whole numbers round halves to even, display formats round them away
// from zero. Pick by name, never by habit.
#include <cmath>
#include <limits>
#include <optional>

namespace rounding {

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
inline double halfToEven(double value)
{
    return std::nearbyint(value);
}

// As a display format with `decimals` places shows it: halves away from zero, judged on
// the 15 significant digits a display shows (1.005 at 2 places -> 1.01).
double halfAwayFromZero(double value, int decimals);

// halfToEven as an integer of type T; no value when it doesn't fit (or for NaN), so an
// out-of-range number is refused rather than wrapped or clamped.
template <typename T> std::optional<T> toWhole(double value)
{
    static_assert(sizeof(T) <= 4, "the bounds must be exact doubles");
    const double r = halfToEven(value);
    if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
          r <= static_cast<double>(std::numeric_limits<T>::max()))) {
        return std::nullopt;
    }
    return static_cast<T>(r);
}

} // namespace rounding
