#pragma once
// The reading of a recording's lines in two parts: what each line gives on its own
// (LineAnalysis), and the rules that apply it to the points (LineRules). Of those rules only
// a few depend on the lines before: the first line that cannot be read ends the reading,
// and a six-field line with text in field 3 removes the flow of a lone file so that the
// next point ends it. A long file's blocks are therefore read by threads of their own up to
// their first line of that kind (DependDesPrecedentes), and the reading thread takes each
// block's points whole, in file order, and goes on line by line from such a line.
#include "chart/model/FieldSplit.h"
#include "chart/model/LineReader.h"
#include "chart/model/RecordingReader.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace chart {

struct ReadLine {
    enum class Kind : uint8_t {
        Entete,    // holds "Temps" or "Time": skipped
        Illisible, // fewer than six fields
        SixChamps,
        SeptChamps // seven or more
    };
    double temps = 0;      // field 0
    double pression = 0;   // field 3 as the display format "0.0####" shows it
    double impulsions = 0; // field 5
    Kind genre = Kind::Illisible;
    bool tempsLu = false;
    bool pressionLue = false;
    bool impulsionsLues = false; // field 5 a number other than 0, in a line of seven fields or more
                                 // whose field 3 is a number
};

// Works the lines out one by one, with no allocation once its room has grown.
class LineAnalysis {
public:
    // etiquette: the line's label (field 1), a view into ligne.
    ReadLine Lit(std::string_view ligne, std::string_view& etiquette);

private:
    LineFields champs_;
    std::string travail_;
};

// A line that the rules treat by what came before it, or that ends the reading.
inline bool DependDesPrecedentes(const ReadLine& l)
{
    return l.genre == ReadLine::Kind::Illisible || (l.genre != ReadLine::Kind::Entete && !l.tempsLu) ||
           (l.genre == ReadLine::Kind::SixChamps && !l.pressionLue);
}

// The rules that apply the lines, header lines left out, to the points, in file order.
class LineRules {
public:
    // seulePaire: the file's two series are the only ones of the chart.
    LineRules(FileData& d, const FlowFactor& facteur, bool seulePaire)
        : d_(d), facteur_(facteur), seulePaire_(seulePaire)
    {
    }

    // Line l with its label; false when it ends the reading.
    bool Applique(const ReadLine& l, std::string_view etiquette);
    // False once the flow series is removed: the lines ahead then depend on it too.
    bool DebitPresent() const { return debitPresent_; }

private:
    FileData& d_;
    const FlowFactor& facteur_;
    const bool seulePaire_;
    bool debitPresent_ = true;
};

struct ReadBlock {
    // Its lines up to the first that depends on those before, as the rules give them
    // with the flow still there.
    FileData donnees;
    uint64_t debut = 0;       // where the block starts in the file
    uint64_t fin = 0;         // where it ends
    uint64_t reprise = 0;     // where that line starts; fin when there is none
    bool erreur = false;      // a read failed: nothing after these lines counts
    std::exception_ptr echec; // what stopped the thread that read it
};

// The bytes debut to fin of a file (debut where a line starts), read in blocks of about
// kTailleBloc bytes by threads of their own, at most a few blocks ahead of the one handed
// out last, so that memory stays bounded. A block runs from where a line starts to where
// one starts (LineReader::DebutDeLigne), so the blocks hold the very lines the file holds.
class ParallelReading {
public:
    static constexpr uint64_t kTailleBloc = 256 * 1024;

    // The blocks of the file fichier reads; each thread reads it apart.
    ParallelReading(const LineReader& fichier, uint64_t debut, uint64_t fin, const FlowFactor& facteur,
                    unsigned ouvriers);
    ~ParallelReading();
    ParallelReading(const ParallelReading&) = delete;
    ParallelReading& operator=(const ParallelReading&) = delete;

    // The next block in file order, once it is read; nullptr after the last. The block
    // handed out before is released.
    ReadBlock* Suivant();

private:
    // The threads end after the block they read.
    void Arrete();
    void Ouvrier();
    void Lit(LineReader& lecteur, LineAnalysis& analyse, size_t index, ReadBlock& bloc) const;

    const LineReader& fichier_;
    const uint64_t debut_;
    const uint64_t fin_;
    const FlowFactor facteur_;
    const size_t nombre_; // blocks
    const size_t enAvance_;
    std::mutex mutex_;
    std::condition_variable pret_;  // the block next in file order is read
    std::condition_variable place_; // room for a block ahead, or the end
    std::vector<std::unique_ptr<ReadBlock>> blocs_;
    // Blocks released, read into again with the room they have: the threads neither
    // take nor give back memory block after block.
    std::vector<std::unique_ptr<ReadBlock>> libres_;
    size_t prochain_ = 0; // the next block a thread takes
    size_t rendus_ = 0;   // blocks handed out
    bool arret_ = false;
    std::vector<std::thread> ouvriers_;
};

} // namespace chart
