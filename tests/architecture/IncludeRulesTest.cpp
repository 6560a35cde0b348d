/*
 * Holds the include rules up against the real source tree, and then against small trees built for
 * the purpose in a temporary folder. The fixture cases share one starting tree without breaches;
 * each writes a few files over it and compares the complete list of breaches, so an unexpected one
 * fails as surely as a missing one. A last test gives the parser malformed tables and expects it
 * to throw.
 */
#include "tests/architecture/IncludeRules.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using includerules::Rules;
using includerules::Targets;

namespace {

// A file that cannot be opened reads as an empty string, with no error raised here.
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IncludeRules, TheSourceTreeKeepsToThem)
{
    // The path is joined by the compiler, so TAVRO_SOURCE_ROOT has to be a string literal.
    const Rules rules = includerules::parseRules(Read(TAVRO_SOURCE_ROOT "/docs/include-rules.txt"));
    const Targets targets = includerules::parseTargets(Read(TAVRO_TARGET_SOURCES));
    EXPECT_EQ(includerules::violations(TAVRO_SOURCE_ROOT, rules, targets, TAVRO_QT_HEADERS),
              std::vector<std::string>{});
}

// A source tree and a folder of Qt headers of its own, removed at the end.
class Fixture {
public:
    Fixture()
    {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string;
        // afterwards it holds the folder's real name.
        std::string pattern = (fs::temp_directory_path() / "include-rules-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        folder_ = pattern;
    }
    ~Fixture() { fs::remove_all(folder_); }
    // A copy's destructor would remove the folder while the first object still used it.
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    fs::path root() const { return folder_ / "src"; }
    fs::path qt() const { return folder_ / "qt"; }
    void Write(const fs::path& file, const std::string& text) const
    {
        // An ofstream creates no folders. It does truncate, which lets a case replace a file of
        // the tree by writing the same path again.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    fs::path folder_;
};

// base at the bottom, top above it; sim sees only base/Wire.h. pure is free of Qt and core
// of windows.
constexpr const char* kRules = R"(
layer   base/   base/
layer   top/    top/ base/    # the upper layer
layer   sim/    sim/
                base/Wire.h
no-qt       pure
no-widgets  core
widgets     QtWidgets/ plot.h
)";

struct Case {
    const char* what;
    std::map<std::string, std::string> files; // written over the tree below
    // False leaves pure out of the targets although the table still names it.
    bool pureBuilt;
    std::vector<std::string> broken;
};

TEST(IncludeRules, FixtureTreeBreaches)
{
    // The generated file under build/asan belongs to no layer, so the case without breaches also
    // shows that a build folder is passed over.
    const std::map<std::string, std::string> tree = {
        {"base/Base.h", "#include <string>\n"},
        {"base/Wire.h", ""},
        {"top/Top.h", "#include \"base/Base.h\"\n"},
        {"top/Window.h", "#include <QPushButton>\n"},
        {"top/Core.cpp", "#include <QString>\n#include \"Top.h\"\n"},
        {"sim/Sim.cpp", "  #  include \"base/Wire.h\"\n"},
        {"build/asan/CMakeCache.txt", ""},
        {"build/asan/moc_Window.cpp", "#include \"top/Window.h\"\n"},
    };
    const Case cases[] = {
        {"allowed edges only", {}, true, {}},
        {"backward include",
         {{"base/Back.cpp", "#include \"top/Top.h\"\n"}},
         true,
         {"base/Back.cpp includes top/Top.h"}},
        {"simulator reaching the program",
         {{"sim/Peek.cpp", "// #include \"base/Base.h\"\n#include <base/Base.h>\n"}},
         true,
         {"sim/Peek.cpp includes base/Base.h"}},
        {"window header reached by a target without widgets",
         {{"top/Core.cpp", "#include \"Window.h\"\n#include <plot.h>\n"}},
         true,
         {"core (no widgets): top/Core.cpp includes <plot.h>",
          "core (no widgets): top/Window.h includes <QPushButton>"}},
        {"module-qualified widget header",
         {{"top/Core.cpp", "#include <QtWidgets/QPushButton>\n"}},
         true,
         {"core (no widgets): top/Core.cpp includes <QtWidgets/QPushButton>"}},
        {"Qt in a target without Qt",
         {{"base/Base.h", "#include <QString>\n"}},
         true,
         {"pure (no Qt): base/Base.h includes <QString>"}},
        {"source outside every layer", {{"other/X.cpp", ""}}, true, {"other/X.cpp: no layer"}},
        {"target the build lacks", {}, false, {"pure: no such target"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        for (const auto& [file, text] : tree)
            f.Write(f.root() / file, text);
        for (const auto& [file, text] : c.files)
            f.Write(f.root() / file, text);
        // The Qt headers can stay empty: the module folder they lie in is what marks <QPushButton>
        // as a widget header.
        f.Write(f.qt() / "QtCore/QString", "");
        f.Write(f.qt() / "QtWidgets/QPushButton", "");
        Targets targets = {{"core", {"top/Core.cpp"}}};
        if (c.pureBuilt)
            targets["pure"] = {"base/Base.h"};
        EXPECT_EQ(includerules::violations(f.root(), includerules::parseRules(kRules), targets, f.qt()),
                  c.broken);
    }
}

TEST(IncludeRules, ATableItCannotReadIsRefused)
{
    // In turn: a folder without its slash, a layer with nothing allowed, a continuation with no
    // statement before it, an unknown keyword, and a rule naming no target.
    for (const char* text :
         {"layer base base/\n", "layer base/\n", "  base/\n", "layers base/ base/\n", "no-qt\n"})
        EXPECT_THROW(includerules::parseRules(text), std::runtime_error) << text;
}

} // namespace
