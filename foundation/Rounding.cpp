#include "foundation/Rounding.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace rounding {

double halfAwayFromZero(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0) {
        return value;
    }
    // Work on the decimal digits, not on the binary value: 1.005 is stored as
    // 1.00499999..., yet a display shows and rounds 1.005.
    constexpr int significant = 15;
    char text[64];
    const auto res = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                   significant - 1);
    *res.ptr = '\0';
    // text is "d.ddddddddddddddde[+-]xx"
    char digits[significant];
    digits[0] = text[0];
    for (int i = 1; i < significant; ++i) {
        digits[i] = text[i + 1];
    }
    const int exponent = std::atoi(text + significant + 2);
    const int keep = exponent + 1 + decimals; // digits left of the rounding point
    if (keep >= significant) {
        return value;
    }
    int64_t whole = 0;
    for (int i = 0; i < keep; ++i) {
        whole = whole * 10 + (digits[i] - '0');
    }
    if (keep >= 0 && digits[keep] >= '5') {
        ++whole;
    }
    double result = static_cast<double>(whole);
    if (decimals >= 0) {
        result /= std::pow(10.0, decimals);
    } else {
        result *= std::pow(10.0, -decimals);
    }
    return value < 0 ? -result : result;
}

} // namespace rounding
