/*
 * Formats identifiers, bytes and whole exchanges as the fixed-width hex text of the log.
 */
#include "simulator/model/ExchangeLog.h"

#include <cstdio>

namespace sim {

std::string hexId(uint32_t id)
{
    // Eight digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", id);
    return text;
}

std::string hexByte(uint8_t b)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[b >> 4], kDigits[b & 15]};
}

std::string exchangeLine(char direction, uint32_t id, const std::optional<Bytes>& bytes)
{
    std::string line = std::string(1, direction) + ' ' + hexId(id);
    // A missing reply and an empty one give the same line.
    if (!bytes || bytes->empty())
        return line + " -";
    // Each byte adds a blank and two digits.
    line.reserve(line.size() + 3 * bytes->size());
    for (uint8_t b : *bytes) {
        line += ' ';
        line += hexByte(b);
    }
    return line;
}

} // namespace sim
