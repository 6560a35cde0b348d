#pragma once
// Whole numbers as scenario files and control commands write them, and the firmware
// version number of the identity reply's two parts.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// Decimal, or hexadecimal after 0x; nothing when the text is not such a number up to max.
inline std::optional<uint64_t> parseWholeNumber(std::string_view text, uint64_t max)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex)
        text.remove_prefix(2);
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, hex ? 16 : 10);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v > max)
        return std::nullopt;
    return v;
}

// The program's version number x 1000: the digits of r2 followed by those of r4.
inline unsigned long versionTimes1000(uint8_t high, uint8_t low)
{
    return std::stoul(std::to_string(high) + std::to_string(low));
}

} // namespace sim
