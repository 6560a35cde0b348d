#pragma once
// The include rules of the source tree (docs/include-rules.txt): which folders a file may
// include from, and which targets stay free of Qt or of its window-system modules.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace includerules {

struct Rules {
    // Folder ("link/") and what its files may include: folders ending in "/", files, or "*".
    std::vector<std::pair<std::string, std::vector<std::string>>> layers;
    std::vector<std::string> noQt;
    std::vector<std::string> noWidgets;
    std::vector<std::string> widgets; // Qt modules ("QtWidgets/") and headers
};

// The table's text; throws std::runtime_error naming the line of a statement it can't read.
Rules parseRules(const std::string& text);

// Target name -> its sources, relative to the source root.
using Targets = std::map<std::string, std::vector<std::string>>;
// Lines "target path" as the build writes them.
Targets parseTargets(const std::string& text);

// Every broken rule under root, one line each, sorted:
//   "a/B.cpp includes c/D.h"                        an edge no layer allows
//   "a/B.cpp: no layer"                             a source outside every layer
//   "t (no widgets): a/B.h includes <QPushButton>"  a Qt-free target reaching Qt
//   "t: no such target"                             a target of the table the build lacks
// qtHeaders is the folder holding Qt's module folders (QtCore/, QtWidgets/, ...).
std::vector<std::string> violations(const std::filesystem::path& root, const Rules& rules,
                                    const Targets& targets, const std::filesystem::path& qtHeaders);

} // namespace includerules
