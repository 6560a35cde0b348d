#pragma once
// What the chart shows, written out from the recording files themselves: the csv export
// and the saved selection (a recording of its own). Each source is read front to back one
// line at a time; its bytes (the ANSI code page) go out unchanged.
//
// Rules:
// - Sources: one full path; after a multi-selection the folder, then each file name,
//   separated by NUL characters, each name taken in the folder.
// - A source is split into lines as LineReader.h says (a line too long reads as an
//   empty one). The first line is the header, every further line a data line, the last
//   one too when no line break follows it.
// - A header of more than 7 fields is rewritten with the window's flow settings: field 6
//   := "Imp/sec. (" coefficient ")", field 7 := pulse unit "/" time unit.
// - A data line is inside when its time (field 0, ms) lies within the visible range of at
//   least one series, both ends included. A line of fewer than six fields, whose field 0
//   is no number (a repeated header inside joined files), or too long to be one of ours
//   cannot be used and is skipped.
// - csv: the header "Temps" ";" field 3 ";" field 5 when the header has fewer than 7
//   fields, else field 6; a header of fewer than six fields gives no csv header. Each line
//   inside: field 1 ";" field 3 ";" field 5 when the line has fewer than 8 fields, else
//   field 6, then ";".
// - Selection: the header and every line inside, whole.
#include "chart/model/LineReader.h"
#include "chart/model/Pagination.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

enum class OutputKind { Csv, Selection };

// Texts are bytes in the ANSI code page.
struct OutputSettings {
    OutputKind genre = OutputKind::Csv;
    std::string temps; // the translated "Temps" that heads the csv
    std::string coefImpulsion;
    std::string uniteImpulsion;
    std::string uniteTemps;
    // The times of the first and the last point in view of each series that shows one,
    // in series order.
    std::vector<TimeRange> plages;
};

// The full paths of the sources, in selection order.
std::vector<std::string> FichiersSources(std::string_view fichierCourant);

// The comment file of a saved selection: the selection's name with the extension of its
// file name (any letter case) replaced by ".Cmt", or ".Cmt" added when the name has none.
// A selection that is itself named ".cmt" gets ".Cmt" added, so that its comment never
// replaces it. Folders are left alone.
std::string NomCommentairesSelection(const std::string& selection);

// One source file.
class OutputSource {
public:
    // False when the file cannot be opened.
    bool Ouvre(const std::string& chemin);

    // Each line to write, without its line end.
    using Ecriture = std::function<void(std::string_view ligne)>;
    // Writes the header and every line inside; false when the file could not be read to
    // its end (what was written then stops short).
    bool Ecrit(const OutputSettings& reglages, const Ecriture& ecrit);

private:
    LineReader fichier_;
};

} // namespace chart
