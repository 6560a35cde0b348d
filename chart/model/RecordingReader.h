#pragma once
// Reading one recording file (the .txt of a read-out, a saved selection or an SD-card
// import) into the points of its pressure and flow series. The file is read once, through
// a fixed buffer, with no allocation per line. A long file that is not thinned has its
// lines worked out by threads of their own, block by block (ReadLines.h); the rules
// below are applied to them in file order all the same.
//
// Rules:
// - Files longer than kLimiteAmincissement bytes are thinned: after each line read the
//   next 10 are skipped, so data lines 1, 12, 23, ... are drawn.
// - A line that contains "Temps" or "Time" (letter case kept) is skipped wherever it is:
//   joined files repeat their header line.
// - Fields are separated by ";". Field 0 is the time in ms (the X value), field 1 the
//   date text (the point's label), field 3 the pressure, field 5 the pulse rate. In fields
//   3 and 5 "--" stands for "-".
// - A line of seven or more fields marks the file as having flow data. A number in field
//   3 gives a pressure point; a non-zero number in field 5 also gives a flow point.
// - A line of six fields with text in field 3 removes the flow series when the file's
//   pair are the only series; the next point then ends the reading.
// - The first line that cannot be read (fewer than six fields, a field 0 that is not a
//   number, a line too long to be one of ours) ends the reading; what was read stays.
// - Lines end as LineReader.h says; a line too long reads as an empty one.
#include "chart/model/LineReader.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

inline constexpr uint64_t kLimiteAmincissement = 20'000'000;

class LineRules;

// The label texts of one file's points, bytes as in the file (the ANSI code page). The
// date texts of a recording differ from one line to the next in a few characters only,
// so each text is kept as what it changes in the one before: how many bytes it shares
// with that one's start and with its end, and the bytes in between. The texts go in
// blocks of at most kTextesParBloc whose first one is kept whole, so that any text is
// rebuilt from at most kTextesParBloc - 1 before it.
class Labels {
public:
    static constexpr size_t kTextesParBloc = 64;

    uint32_t Ajoute(std::string_view texte);
    // The texts of suite after these, in their order.
    void Ajoute(const Labels& suite);
    // "" for an index beyond the texts.
    std::string Texte(uint32_t index) const;
    size_t Nombre() const { return nombre_; }
    // Room for textes texts in all, each taking what the ones so far took on average.
    void Reserve(size_t textes);
    // No text, the room kept.
    void Vide();

private:
    struct Block {
        size_t premier; // index of its first text
        size_t octet;   // where it starts in octets_
    };
    std::string octets_;
    std::vector<Block> blocs_;
    std::string derniere_; // the text added last
    size_t nombre_ = 0;
};

// The points of one series: X, Y, and the label of each, by its index in the labels of
// the file. A series whose every point has a label of its own, in order, keeps no list:
// point k has label k.
struct SeriesPoints {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<uint32_t> etiquette; // empty: point k has label k

    void Ajoute(double px, double py, uint32_t e)
    {
        x.push_back(px);
        y.push_back(py);
        etiquette.push_back(e);
    }
    // A point whose label is the next one of the file.
    void Ajoute(double px, double py)
    {
        x.push_back(px);
        y.push_back(py);
    }
    size_t Nombre() const { return x.size(); }
    uint32_t Etiquette(size_t point) const
    {
        return etiquette.empty() ? static_cast<uint32_t>(point) : etiquette[point];
    }
    // The points of suite after these, the indexes of their labels moved on by decalage.
    void Ajoute(const SeriesPoints& suite, uint32_t decalage);
    // No point, the room kept.
    void Vide()
    {
        x.clear();
        y.clear();
        etiquette.clear();
    }
    // Room for n points in all.
    void Reserve(size_t n)
    {
        x.reserve(n);
        y.reserve(n);
        if (!etiquette.empty())
            etiquette.reserve(n);
    }
};

// The flow settings that a header of seven or more fields carries: field 5 "name (coef)"
// and field 6 "unit/time unit" give all three; any other form gives only the unit text
// (field 6 unchanged) and no time unit.
struct HeaderFlowSettings {
    std::optional<std::string> coefficient; // without its parentheses
    std::string unite;
    // Index in the time-unit list (SEC 0, MIN 1, HRS 2, DAY 3); -1: no selection;
    // no value: the selection stays.
    std::optional<int> indexTemps;
};
// No value for a header of fewer than seven fields.
std::optional<HeaderFlowSettings> ReglagesEntete(const std::vector<std::string>& champs);

// Flow value := field 5 x coefficient x time-unit multiplier when both are known, else
// field 5 alone.
struct FlowFactor {
    std::optional<double> coefficient;
    std::optional<double> multiplicateur;
    double Applique(double impulsions) const
    {
        return coefficient && multiplicateur ? impulsions * *coefficient * *multiplicateur : impulsions;
    }
};

struct FileData {
    SeriesPoints pression; // every point with a label of its own
    SeriesPoints debit;    // with the labels of the pressure points of their lines
    Labels etiquettes;
    bool aDesDebits = false;  // a data line of seven or more fields
    bool debitRetire = false; // the flow series was removed (see above)
    bool interrompue = false; // the reading ended at a line it could not read
    // Smallest and largest field 0 of the lines read (also those without a point).
    double mini = std::numeric_limits<double>::infinity();
    double maxi = -std::numeric_limits<double>::infinity();
};

// The companion of a recording: every ".txt" of the path, in any letter case, becomes
// ".err". Equal to the path when it holds no ".txt".
std::string NomCompagnon(const std::string& chemin);

class RecordingReader {
public:
    // Called with the bytes consumed so far, every few thousand lines and at the end.
    using Progression = std::function<void(uint64_t position)>;

    // Opens the file and reads its first line; creates an empty companion .err when it
    // has none and its name is free (a companion that is not a regular file is left
    // alone). False when the file cannot be opened.
    bool Ouvre(const std::string& chemin);

    uint64_t Taille() const { return fichier_.Taille(); }
    // Lines skipped after each line read: 10 above the thinning limit, else none.
    int LignesSautees() const { return Taille() > kLimiteAmincissement ? 10 : 0; }
    bool PremiereLigneVide() const { return entete_.empty(); }
    // The first line split at ";", bytes as in the file.
    const std::vector<std::string>& Entete() const { return entete_; }

    // seulePaire: this file's two series are the only ones of the chart.
    FileData LitDonnees(const FlowFactor& facteur, bool seulePaire, const Progression& progression);
    // The threads a long file that is not thinned is read by, besides the calling one, as
    // far as the machine has processors for them; 0 reads every file on the calling thread.
    void ChangeOuvriers(unsigned ouvriers) { ouvriers_ = ouvriers; }

private:
    // The lines after the first one read by threads of their own, block by block; false,
    // with nothing read, when no thread could be started.
    bool LitEnParallele(FileData& d, LineRules& regles, const FlowFactor& facteur, unsigned ouvriers,
                        const Progression& progression);

    unsigned ouvriers_ = 4;
    LineReader fichier_;
    std::vector<std::string> entete_;
};

} // namespace chart
