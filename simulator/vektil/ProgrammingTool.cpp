/*
 * Reads the tool's command line into a ToolRequest, checks the text of an Intel HEX file and turns
 * the version in a firmware file's name into two bytes. The functions share no state and open no
 * file: main gets the firmware path from parseCommandLine, then hands the file's text to
 * checkIntelHex and the path to versionFromFileName. A bad command line or file name throws,
 * whereas a bad HEX text comes back as a message that the caller must test for.
 */
#include "simulator/vektil/ProgrammingTool.h"

#include "simulator/model/Numbers.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace vektil {

namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// Fields may come in any order, and blank ones between semicolons are skipped. When a key is
// repeated, the last value stands.
ToolRequest parseCommandLine(std::string_view line)
{
    ToolRequest r;
    // Presence is kept apart from the value: "prg=" passes with an empty path, while a field left
    // out is reported below.
    bool seen[5] = {};
    const std::string_view keys[5] = {"LANGUE", "device", "USBID", "prg", "prodcode"};
    while (!line.empty()) {
        const std::size_t end = line.find(';');
        const std::string_view field = trimmed(line.substr(0, end));
        line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
        if (field.empty())
            continue;
        const std::size_t eq = field.find('=');
        const std::string_view key = field.substr(0, eq);
        const std::string value(eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1));
        int k = 0;
        while (k < 5 && keys[k] != key)
            ++k;
        if (k == 5 || eq == std::string_view::npos)
            throw std::invalid_argument("unknown field '" + std::string(field) + "'");
        seen[k] = true;
        if (k == 0)
            r.language = value;
        else if (k == 1)
            r.device = value;
        else if (k == 2) {
            // The sign is taken off and the magnitude parsed on its own. Subtracting it from 0
            // then wraps modulo 2^32, so USBID=-2 becomes 0xFFFFFFFE.
            const bool negative = value.starts_with('-');
            const auto n = sim::parseWholeNumber(std::string_view(value).substr(negative ? 1 : 0),
                                                 negative ? 0x80000000u : 0xFFFFFFFFu);
            if (!n)
                throw std::invalid_argument("USBID=" + value + " is not a 32-bit number");
            r.uniqueId = static_cast<uint32_t>(negative ? 0 - *n : *n);
        } else if (k == 3)
            r.firmware = value;
        else
            r.productCode = value;
    }
    for (int k = 0; k < 5; ++k) {
        if (!seen[k])
            throw std::invalid_argument(std::string(keys[k]) + "= is missing");
    }
    if (r.device != "tavro")
        throw std::invalid_argument("device=" + r.device + " is not a Tavro");
    return r;
}

std::optional<std::string> checkIntelHex(std::string_view text)
{
    int number = 0;
    bool ended = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty())
            continue;
        if (ended)
            return where + "data after the end-of-file record";
        // A colon and at least five bytes (count, two of address, type, checksum) make 11
        // characters, and whole digit pairs after the colon make the length odd. The reads of
        // line[i + 1], bytes[0] and bytes[3] below rely on this test.
        if (line.front() != ':' || line.size() < 11 || line.size() % 2 == 0)
            return where + "not an Intel HEX record";
        std::vector<int> bytes;
        for (std::size_t i = 1; i < line.size(); i += 2) {
            const int hi = hexDigit(line[i]), lo = hexDigit(line[i + 1]);
            if (hi < 0 || lo < 0)
                return where + "not a hexadecimal digit";
            bytes.push_back(hi * 16 + lo);
        }
        // The first byte counts the data alone, hence the 5 others. ":00000001FF" holds 5 bytes
        // with count 0, sums to 1 + 255 = 256 and has type 1, so it ends the file.
        if (static_cast<std::size_t>(bytes[0]) + 5 != bytes.size())
            return where + "the byte count does not match the record";
        int sum = 0;
        for (int b : bytes)
            sum += b;
        if (sum % 256 != 0)
            return where + "bad checksum";
        if (bytes[3] > 5)
            return where + "unknown record type " + std::to_string(bytes[3]);
        ended = bytes[3] == 1;
    }
    if (!ended)
        return std::string("no end-of-file record");
    return std::nullopt;
}

VersionBytes versionFromFileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t p = name.find("_V");
    // The right side is where the extension starts, or 0 for a name under 4 characters. Passing
    // this test keeps the length subtraction below from wrapping.
    if (p == std::string_view::npos || p + 2 > name.size() - std::min<std::size_t>(name.size(), 4))
        throw std::invalid_argument("the file name carries no _V version");
    std::string text(name.substr(p + 2, name.size() - 4 - (p + 2)));
    for (char& c : text) {
        if (c == '_')
            c = '.';
    }
    std::size_t used = 0;
    double version = 0;
    try {
        version = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text must be consumed, so "2.1.3" is refused after "2.1". The digit test refuses a
    // sign or "inf", which stod accepts.
    if (used == 0 || used != text.size() || !std::isdigit(static_cast<unsigned char>(text.front())))
        throw std::invalid_argument("'" + text + "' is not a version number");
    const std::string digits = std::to_string(std::lround(version * 1000));
    // The first split that fits wins, trying from the left. Version 2.5 gives 2500: in 2 and 500
    // the low part is too large, 25 and 00 would lose a zero when read back, so 250 and 0 is
    // returned. A single digit has no split and ends in the throw.
    for (std::size_t i = 1; i < digits.size(); ++i) {
        const std::string high = digits.substr(0, i), low = digits.substr(i);
        if ((low.size() > 1 && low.front() == '0') || std::stoul(high) > 255 || std::stoul(low) > 255)
            continue;
        return {static_cast<uint8_t>(std::stoul(high)), static_cast<uint8_t>(std::stoul(low))};
    }
    throw std::invalid_argument("version " + text + " does not fit the identity's two bytes");
}

} // namespace vektil
