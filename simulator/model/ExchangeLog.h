#pragma once
// One line per exchange: W or R, the logger's identifier in 8 hex digits, then the bytes
// in upper-case hex separated by blanks; an empty read is "-".
#include "simulator/model/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

std::string hexId(uint32_t id);
// Two upper-case hex digits.
std::string hexByte(uint8_t b);
std::string exchangeLine(char direction, uint32_t id, const std::optional<Bytes>& bytes);

} // namespace sim
