// The programming tool's stand-in: its command line, the Intel HEX check and the
// version bytes of a firmware file name.
#include "simulator/vektil/ProgrammingTool.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using vektil::checkIntelHex;

// Count 00, address 0000, type 01 and checksum FF: 01 plus FF is 100 in hexadecimal, so the low
// byte of the sum is zero. It has no line end, so the tests add their own.
constexpr const char* kEof = ":00000001FF";

TEST(ProgrammingTool, CommandLineFields)
{
    const vektil::ToolRequest r = vektil::parseCommandLine(
        "LANGUE=Français ;device=tavro;USBID=-2;prg=/fw/a dir/TAVRO_V2_098.HEX;prodcode=1:2.098");
    // The space before the semicolon is dropped here, while the one inside the firmware path below
    // is kept.
    EXPECT_EQ(r.language, "Français");
    EXPECT_EQ(r.device, "tavro");
    // A negative identifier wraps into 32 bits: -2 becomes 0xFFFFFFFE.
    EXPECT_EQ(r.uniqueId, 0xFFFFFFFEu);
    EXPECT_EQ(r.firmware, "/fw/a dir/TAVRO_V2_098.HEX");
    EXPECT_EQ(r.productCode, "1:2.098");
    EXPECT_EQ(vektil::parseCommandLine("LANGUE=E ;device=tavro;USBID=6699;prg=x;prodcode=1:2").uniqueId,
              6699u);

    // In order: nothing at all, no prodcode, another device, a letter in the identifier, 2^32 (one
    // past the largest 32-bit identifier), and a field too many.
    for (const char* bad :
         {"", "LANGUE=E ;device=tavro;USBID=1;prg=x", "LANGUE=E ;device=other;USBID=1;prg=x;prodcode=1:2",
          "LANGUE=E ;device=tavro;USBID=x1;prg=x;prodcode=1:2",
          "LANGUE=E ;device=tavro;USBID=4294967296;prg=x;prodcode=1:2",
          "LANGUE=E ;device=tavro;USBID=1;prg=x;prodcode=1:2;extra=1"}) {
        EXPECT_THROW(vektil::parseCommandLine(bad), std::invalid_argument) << bad;
    }
}

TEST(ProgrammingTool, IntelHexRecordsAndChecksums)
{
    // The bytes before the checksum add up to 3C0 in hexadecimal; the final 40 brings the low byte
    // to zero.
    const std::string data = ":10010000214601360121470136007EFE09D2190140\r\n";
    EXPECT_EQ(checkIntelHex(data + kEof + "\r\n"), std::nullopt);
    EXPECT_EQ(checkIntelHex(":020000040800F2\n" + data + kEof + "\n\n"), std::nullopt);
    // The type 6 record has a correct checksum (06 plus FA), so its type is what gets reported.
    const struct {
        std::string text;
        const char* fault;
    } cas[] = {
        {"", "no end-of-file record"},
        {data, "no end-of-file record"},
        {":10010000214601360121470136007EFE09D2190141\n" + std::string(kEof), "line 1: bad checksum"},
        {":10010000214601360121470136007EFE09D21901\n" + std::string(kEof), "line 1: the byte count"},
        {"10010000214601360121470136007EFE09D2190140\n", "line 1: not an Intel HEX record"},
        {":1001000021460136012147013600ZZFE09D2190140\n", "line 1: not a hexadecimal digit"},
        {":00000006FA\n", "line 1: unknown record type 6"},
        {std::string(kEof) + "\n" + data, "line 2: data after the end-of-file record"},
    };
    for (const auto& c : cas) {
        const auto fault = checkIntelHex(c.text);
        ASSERT_TRUE(fault) << c.text;
        EXPECT_EQ(fault->substr(0, std::string(c.fault).size()), c.fault) << c.text;
    }
}

TEST(ProgrammingTool, VersionBytesReadBackAsTheFileVersion)
{
    // Written one after the other, the two bytes give the digits of the file name: 20 and 98 read
    // as 2098 for V2_098, 2 and 120 as 2120 for V2_120. The _V1 in a folder name must not be taken
    // for the version.
    const struct {
        const char* path;
        int high, low;
    } cas[] = {
        {"/fw/TAVRO_V2_098.HEX", 20, 98},    {"/fw/K508FPT_V2_120.HEX", 2, 120},
        {"/fw/TAVRO-33_V2.112.HEX", 2, 112}, {"/x_V1/TAVRO_V2_096.HEX", 20, 96},
        {"/fw/TAVRO_V2_110.HEX", 2, 110},
    };
    for (const auto& c : cas) {
        const vektil::VersionBytes v = vektil::versionFromFileName(c.path);
        EXPECT_EQ(v.high, c.high) << c.path;
        EXPECT_EQ(v.low, c.low) << c.path;
    }
    for (const char* bad : {"/fw/TAVRO.HEX", "/fw/TAVRO_V.HEX", "/fw/TAVRO_Vx.HEX", "/fw/TAVRO_V3.HEX"})
        EXPECT_THROW(vektil::versionFromFileName(bad), std::invalid_argument) << bad;
}

} // namespace
