/*
 * Checks the #include lines of a source tree against written rules. parseRules and parseTargets
 * turn two texts into the Rules and Targets that violations takes. It compares direct includes
 * with the layer of the including file, then follows includes from the sources of named targets to
 * find the Qt headers they reach. Tree and QtHeaders do the file system work and cache answers for
 * the length of one call. Faults in the rules text throw, while broken rules in the tree are
 * collected and returned.
 */
#include "tests/architecture/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace includerules {

namespace {

bool startsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool contains(const std::vector<std::string>& list, const std::string& s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;)
        w.push_back(word);
    return w;
}

// The bracket kind is kept because it decides where resolve looks first and whether an unresolved
// name is tested as a Qt header.
struct Include {
    bool angle;
    std::string name;
};

// The #include lines of a source text.
std::vector<Include> includesIn(const std::string& text)
{
    // Works line by line without running the preprocessor, so an include in a disabled #if branch
    // counts too.
    std::vector<Include> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#')
            continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0)
            continue;
        // A quote or an angle bracket must follow, past any blanks; this drops #include_next and
        // includes given by a macro.
        i = line.find_first_not_of(" \t", i + 7);
        if (i == std::string::npos || (line[i] != '"' && line[i] != '<'))
            continue;
        const char close = line[i] == '"' ? '"' : '>';
        const size_t end = line.find(close, i + 1);
        if (end != std::string::npos)
            found.push_back({close == '>', line.substr(i + 1, end - i - 1)});
    }
    return found;
}

bool isSource(const fs::path& p)
{
    const std::string e = p.extension().string();
    return e == ".h" || e == ".hpp" || e == ".cpp" || e == ".cc";
}

// The sources under a root, read once each.
class Tree {
public:
    explicit Tree(fs::path root) : root_(std::move(root)) {}

    // Reads a file on first request; one that cannot be opened gets an empty list, cached
    // likewise. The reference stays valid as further files are added, since map entries do not
    // move.
    const std::vector<Include>& includes(const std::string& file)
    {
        auto [it, added] = includes_.try_emplace(file);
        if (added) {
            std::ifstream in(root_ / file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            it->second = includesIn(text.str());
        }
        return it->second;
    }

    // The file of ours an include names, relative to the root: beside the including file
    // for a quoted name, else from the root; none for a header of the system or a library.
    std::optional<std::string> resolve(const std::string& from, const Include& include) const
    {
        if (!include.angle) {
            const fs::path beside = fs::path(from).parent_path() / include.name;
            if (fs::is_regular_file(root_ / beside))
                return beside.lexically_normal().generic_string();
        }
        // Angle includes get here as well, so one that names a file under the root counts as ours.
        // Normalising turns "a/../b.h" into "b.h", the spelling that layer prefixes and the seen
        // set compare.
        if (fs::is_regular_file(root_ / include.name))
            return fs::path(include.name).lexically_normal().generic_string();
        return std::nullopt;
    }

    // Every source below the root, build trees left out.
    std::vector<std::string> sources() const
    {
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator();
             ++it) {
            const std::string name = it->path().filename().string();
            // A hidden folder or one holding CMakeCache.txt is not entered. The root itself is not
            // put to this test, as the iteration starts with its entries.
            if (it->is_directory() && (name.front() == '.' || fs::exists(it->path() / "CMakeCache.txt")))
                it.disable_recursion_pending();
            else if (it->is_regular_file() && isSource(it->path()))
                found.push_back(fs::relative(it->path(), root_).generic_string());
        }
        return found;
    }

private:
    fs::path root_;
    std::map<std::string, std::vector<Include>> includes_;
};

// The Qt module of a header and whether it needs a window system.
class QtHeaders {
public:
    // The widgets list mixes two forms: plain header names, and module names ending in / such as
    // "QtWidgets/", which cover a whole module.
    QtHeaders(fs::path folder, std::vector<std::string> widgets)
        : folder_(std::move(folder)), widgets_(std::move(widgets))
    {
        for (const fs::directory_entry& e : fs::directory_iterator(folder_)) {
            if (e.is_directory())
                modules_.push_back(e.path().filename().string());
        }
        // Directory order is unspecified and module() takes the first match, so sorting keeps the
        // answer the same from run to run.
        std::sort(modules_.begin(), modules_.end());
    }

    bool isQt(const std::string& header) { return !module(header).empty() || contains(widgets_, header); }
    bool isWidgets(const std::string& header)
    {
        const std::string m = module(header);
        return contains(widgets_, header) || (!m.empty() && contains(widgets_, m + "/"));
    }

private:
    // "QtWidgets" for <QPushButton> and <QtWidgets/QPushButton>; empty for no Qt header.
    const std::string& module(const std::string& header)
    {
        auto [it, added] = module_.try_emplace(header);
        if (added) {
            const size_t slash = header.find('/');
            for (const std::string& m : modules_) {
                // With a slash, the part before it is compared with the folder names and the file
                // is not looked for; a bare name is looked up in the module folders in turn.
                if (slash != std::string::npos ? header.substr(0, slash) == m
                                               : fs::is_regular_file(folder_ / m / header)) {
                    it->second = m;
                    break;
                }
            }
        }
        return it->second;
    }

    fs::path folder_;
    std::vector<std::string> widgets_;
    std::vector<std::string> modules_;
    std::map<std::string, std::string> module_;
};

// The longest matching folder wins: with layers simulator/ and simulator/vektil/, the file
// simulator/vektil/main.cpp gets the second, 17 characters against 10. The pointer leads into
// rules and must not outlive them; null means that no layer matches.
const std::vector<std::string>* layerOf(const Rules& rules, const std::string& file)
{
    const std::vector<std::string>* allowed = nullptr;
    size_t longest = 0;
    for (const auto& [folder, may] : rules.layers) {
        if (startsWith(file, folder) && folder.size() > longest) {
            longest = folder.size();
            allowed = &may;
        }
    }
    return allowed;
}

// An entry ending in / covers the folder and its subfolders. A layer's own folder gets no
// exemption: it has to be listed, or covered by *, before its files may include one another.
bool allows(const std::vector<std::string>& allowed, const std::string& file)
{
    return std::any_of(allowed.begin(), allowed.end(), [&file](const std::string& a) {
        return a == "*" || a == file || (a.back() == '/' && startsWith(file, a));
    });
}

} // namespace

Rules parseRules(const std::string& text)
{
    // Statements with their first line's number; an indented line goes on with the last.
    std::vector<std::pair<int, std::vector<std::string>>> statements;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // The comment is cut off first, so a line holding just a comment is skipped and does not
        // break a statement that goes on below it.
        const std::vector<std::string> w = words(line.substr(0, line.find('#')));
        if (w.empty())
            continue;
        if (line.front() == ' ' || line.front() == '\t') {
            if (statements.empty())
                throw std::runtime_error("line " + std::to_string(number) + ": goes on with no statement");
            statements.back().second.insert(statements.back().second.end(), w.begin(), w.end());
        } else {
            statements.push_back({number, w});
        }
    }
    Rules rules;
    for (const auto& [line, w] : statements) {
        const std::vector<std::string> rest(w.begin() + 1, w.end());
        const auto wrong = [line = line](const std::string& why) {
            return std::runtime_error("line " + std::to_string(line) + ": " + why);
        };
        if (rest.empty())
            throw wrong(w[0] + " names nothing");
        if (w[0] == "layer") {
            // layerOf compares plain prefixes, so the closing / is what keeps a layer app/ from
            // taking in apple/x.h.
            if (rest[0].back() != '/' || rest.size() < 2)
                throw wrong("a layer is a folder ending in / and what it may include");
            rules.layers.push_back({rest[0], {rest.begin() + 1, rest.end()}});
        } else if (w[0] == "no-qt") {
            rules.noQt.insert(rules.noQt.end(), rest.begin(), rest.end());
        } else if (w[0] == "no-widgets") {
            rules.noWidgets.insert(rules.noWidgets.end(), rest.begin(), rest.end());
        } else if (w[0] == "widgets") {
            rules.widgets.insert(rules.widgets.end(), rest.begin(), rest.end());
        } else {
            throw wrong("unknown statement " + w[0]);
        }
    }
    return rules;
}

// Takes lines of exactly two words, a target and one of its sources, and ignores other lines. A
// target's sources gather over several lines.
Targets parseTargets(const std::string& text)
{
    Targets targets;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> w = words(line);
        if (w.size() == 2)
            targets[w[0]].push_back(w[1]);
    }
    return targets;
}

std::vector<std::string> violations(const fs::path& root, const Rules& rules, const Targets& targets,
                                    const fs::path& qtHeaders)
{
    Tree tree(root);
    // A set, so that a file including the same header twice is reported once and the result comes
    // out sorted.
    std::set<std::string> found;
    for (const std::string& file : tree.sources()) {
        const std::vector<std::string>* allowed = layerOf(rules, file);
        if (allowed == nullptr) {
            found.insert(file + ": no layer");
            continue;
        }
        for (const Include& include : tree.includes(file)) {
            const std::optional<std::string> target = tree.resolve(file, include);
            if (target && !allows(*allowed, *target))
                found.insert(file + " includes " + *target);
        }
    }

    QtHeaders qt(qtHeaders, rules.widgets);
    // Walks what a target's sources include, directly or through our own files, with pending as
    // the work list. If a.cpp includes "b.h" and b.h includes <QString>, the message names b.h,
    // where the Qt include stands. A header does not bring in its .cpp: that one counts when the
    // target lists it.
    const auto closure = [&](const std::vector<std::string>& names, const char* label, auto breaks) {
        for (const std::string& name : names) {
            const auto t = targets.find(name);
            // Reported and not skipped, so that a misspelt or removed target cannot let its rule
            // pass unnoticed.
            if (t == targets.end()) {
                found.insert(name + ": no such target");
                continue;
            }
            std::set<std::string> seen;
            std::vector<std::string> pending = t->second;
            while (!pending.empty()) {
                const std::string file = pending.back();
                pending.pop_back();
                // Headers may include one another in a circle; without this test the loop would
                // not end. The set starts empty for each target, so a shared file is reported
                // under each name.
                if (!seen.insert(file).second)
                    continue;
                for (const Include& include : tree.includes(file)) {
                    if (const std::optional<std::string> ours = tree.resolve(file, include))
                        pending.push_back(*ours);
                    else if (include.angle && breaks(include.name))
                        found.insert(name + " (" + label + "): " + file + " includes <" + include.name + ">");
                }
            }
        }
    };
    closure(rules.noQt, "no Qt", [&qt](const std::string& h) { return qt.isQt(h); });
    closure(rules.noWidgets, "no widgets", [&qt](const std::string& h) { return qt.isWidgets(h); });
    return {found.begin(), found.end()};
}

} // namespace includerules
