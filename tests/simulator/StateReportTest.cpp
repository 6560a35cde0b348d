// The control device's "state" report names every setting a parameter write changes.
#include "simulator/model/Rack.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace sim {
namespace {

// A line is cut at its first '=', so a value may hold further '=' signs. A line without one
// becomes both key and value, because npos + 1 wraps to 0. A repeated key keeps its last value.
std::map<std::string, std::string> Fields(const std::string& text)
{
    std::map<std::string, std::string> f;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        f[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return f;
}

TEST(StateReport, EverySettingAWriteChanges)
{
    Rack rack;
    rack.add(LoggerConfig{.uniqueId = 0x1A2B});
    // Numbers in these frames go high byte first: 0x65A1B2C3 is start 1705095875, 0x0168 is period
    // 360 and 0x02BC is threshold2 700.
    const std::vector<Bytes> frames = {
        {1, 0x65, 0xA1, 0xB2, 0xC3, 0x01, 0x68, 0},    {3, 0x9E, 0x00, 0xFA, 0x02, 0xBC, 0x18, 1},
        {7, 0x60, 0x00, 0x00, 0x00, 0x00, 0x28, 0x20}, {11, 'A', 'B', '"', 0xC9, ' ', ' ', ' '},
        {12, ' ', ' ', ' ', ' ', ' ', ' ', '\\'},      {30, 0, 116, 0, ' ', ' ', ' ', ' '},
    };
    for (const Bytes& f : frames)
        ASSERT_TRUE(rack.exchange(0x1A2B, f).reply);
    const ControlAnswer a = rack.control("state 1A2B");
    ASSERT_TRUE(a.ok);
    // at() throws on an absent key, so a setting missing from the report fails the test.
    const auto f = Fields(a.text);
    EXPECT_EQ(f.at("start"), "1705095875");
    EXPECT_EQ(f.at("period"), "360");
    EXPECT_EQ(f.at("mode"), "158");
    EXPECT_EQ(f.at("threshold1"), "250");
    EXPECT_EQ(f.at("threshold2"), "700");
    EXPECT_EQ(f.at("scale"), "24");
    EXPECT_EQ(f.at("fastcharge"), "1");
    EXPECT_EQ(f.at("trigger"), "40");
    EXPECT_EQ(f.at("comment"), R"("AB\x22\xC9         \x5C")");
    // Pulse weight 1.0, 12 h, unit "L", flow time base 3600.
    EXPECT_EQ(f.at("context112"), "00 00 80 3F 00 4C 20 20 20 20 20 20 20 00 00 61 45");
    // The clock was set to 0x60000000, which is 1610612736; comparing three digits leaves room for
    // it to advance.
    EXPECT_EQ(f.at("clock").substr(0, 3), "161");
}

} // namespace
} // namespace sim
