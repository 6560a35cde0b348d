// What the two builds of Ostrel export, read from the files as a loader sees them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <regex>
#include <set>
#include <string>

namespace {

// Returns what the command prints on its standard output. If the pipe cannot be opened the text is
// empty, which then fails the comparisons in the tests.
std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return text;
    std::array<char, 4096> chunk;
    while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe))
        text.append(chunk.data(), got);
    pclose(pipe);
    return text;
}

TEST(OstrelExports, SharedObjectExportsTheFourEntryPointsAlone)
{
    const std::string symbols = Output(std::string(TAVRO_NM) + " -D --defined-only " + TAVRO_OSTREL_SO);
    std::set<std::string> names;
    // Matches a row of address, type letter and name, such as "00001139 T USB_OpenDevice", and
    // captures the name.
    const std::regex line(R"(^\S+\s+[A-Za-z]\s+(\S+)$)");
    std::smatch match;
    std::size_t start = 0;
    while (start < symbols.size()) {
        const std::size_t end = symbols.find('\n', start);
        const std::string row = symbols.substr(start, end - start);
        if (std::regex_match(row, match, line))
            names.insert(match[1]);
        // A last row without a line end gives npos: substr has then taken the rest, and start
        // moves to the end to stop the loop.
        start = end == std::string::npos ? symbols.size() : end + 1;
    }
    // Comparing whole sets catches an additional export as well as a missing one.
    EXPECT_EQ(names, (std::set<std::string>{"USB_GetDeviceCount", "USB_GetDeviceUniqueID",
                                            "USB_OpenControlFile", "USB_OpenDevice"}));
}

TEST(OstrelExports, DllExportsDecoratedNamesAtOrdinalsOneToFour)
{
    const std::string dll = TAVRO_OSTREL_DLL;
    if (dll.empty())
        GTEST_SKIP() << "no i686 MinGW cross compiler: Ostrel.dll is not built";
    const std::string table = Output(std::string(TAVRO_MINGW_OBJDUMP) + " -p " + dll);
    EXPECT_TRUE(std::regex_search(table, std::regex(R"(\nName\s+[0-9a-f]+ Ostrel\.dll\n)"))) << table;
    EXPECT_TRUE(std::regex_search(table, std::regex(R"(Ordinal Base\s+1\n)")));
    // Only zeros may stand before the 4, so 00000004 matches and 00000014 does not.
    EXPECT_TRUE(std::regex_search(table, std::regex(R"(Export Address Table\s+0+4\n)")));

    // The [Ordinal/Name Pointer] rows: ordinal index then name.
    const std::size_t names = table.find("[Ordinal/Name Pointer] Table");
    ASSERT_NE(names, std::string::npos) << table;
    // Keeps the rows up to the next blank line, so that bracketed numbers elsewhere in the dump
    // are not taken for exports.
    const std::string rows = table.substr(names, table.find("\n\n", names) - names);
    const std::regex row(R"(\[\s*(\d+)\]\s+(\S+))");
    std::vector<std::pair<int, std::string>> exports;
    // The printed index counts from 0 while the ordinal base is 1, hence the + 1: index 3 is
    // ordinal 4.
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it)
        exports.emplace_back(std::stoi((*it)[1]) + 1, (*it)[2]);
    // The suffix is the stdcall decoration, the bytes of arguments: @4 for one 32-bit argument, @0
    // for none.
    EXPECT_EQ(exports, (std::vector<std::pair<int, std::string>>{{1, "_USB_GetDeviceCount@0"},
                                                                 {2, "_USB_GetDeviceUniqueID@4"},
                                                                 {3, "_USB_OpenControlFile@0"},
                                                                 {4, "_USB_OpenDevice@4"}}));
}

} // namespace
