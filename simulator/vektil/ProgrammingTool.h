#pragma once
// The stand-in for the firmware programming tool: what it reads from its command line
// and its firmware file. Pure logic; main.cpp does the I/O.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vektil {

// LANGUE=<language> ;device=tavro;USBID=<decimal id>;prg=<firmware path>;prodcode=<type>:<version>,
// as one text (the words of argv joined by blanks).
struct ToolRequest {
    std::string language;
    std::string device;
    uint32_t uniqueId = 0; // the USBID's 32 bits (the program sends it signed)
    std::string firmware;
    std::string productCode;
};
// Throws std::invalid_argument naming what is missing or malformed.
ToolRequest parseCommandLine(std::string_view line);

// Intel HEX: every line ":" then hex digit pairs (byte count, 16-bit address, record type
// 00 to 05, data, checksum making the byte sum 0), ending with an end-of-file record.
// Nothing, or the first fault with its line number.
std::optional<std::string> checkIntelHex(std::string_view text);

// The identity's version bytes for the version a firmware file name carries after its
// first "_V", up to the 4-character extension ("_" or "." between the parts): the
// thousandths' digits split so that r2 then r4 read back as them (2098: 20 and 98;
// 2120: 2 and 120). Throws std::invalid_argument when the name carries no such version.
struct VersionBytes {
    uint8_t high;
    uint8_t low;
};
VersionBytes versionFromFileName(std::string_view path);

} // namespace vektil
