#pragma once
// What each line of a recording gives on its own, apart from the reading's rules that
// depend on the lines before it (LectureEnregistrement.h). A long file's lines are so
// worked out by several threads at once, block by block, and only those rules are then
// applied, in file order, by the thread that reads.
#include "chart/Champs.h"
#include "chart/LecteurLignes.h"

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

struct LigneLue {
    enum class Genre : uint8_t {
        Entete,    // holds "Temps" or "Time": skipped
        Illisible, // fewer than six fields
        SixChamps,
        SeptChamps // seven or more
    };
    double temps = 0;      // field 0
    double pression = 0;   // field 3 as the display format "0.0####" shows it
    double impulsions = 0; // field 5
    Genre genre = Genre::Illisible;
    bool tempsLu = false;
    bool pressionLue = false;
    bool impulsionsLues = false; // field 5 a number other than 0, in a line of seven fields or more
                                 // whose field 3 is a number
};

// Works the lines out one by one, with no allocation once its room has grown.
class AnalyseLigne {
public:
    // etiquette: the line's label (field 1), a view into ligne.
    LigneLue Lit(std::string_view ligne, std::string_view& etiquette);

private:
    ChampsLigne champs_;
    std::string travail_;
};

struct BlocLu {
    std::vector<LigneLue> lignes;
    std::string etiquettes;               // the labels of the lines, end to end
    std::vector<uint32_t> finsEtiquettes; // where each line's label ends in etiquettes
    uint64_t fin = 0;                     // where the block ends in the file
    bool erreur = false;                  // a read failed: nothing after these lines counts
    std::exception_ptr echec;             // what stopped the thread that read it
};

// The lines of the bytes debut to fin of a file (debut where a line starts), read and
// worked out in blocks of about kTailleBloc bytes by threads of their own, at most
// kBlocsEnAvance blocks ahead of the one handed out last, so that memory stays bounded.
// A block runs from where a line starts to where one starts (LecteurLignes::DebutDeLigne),
// so the blocks give the very lines the file gives.
class LectureParallele {
public:
    static constexpr uint64_t kTailleBloc = 128 * 1024;

    LectureParallele(const std::string& chemin, uint64_t debut, uint64_t fin, unsigned ouvriers);
    ~LectureParallele();
    LectureParallele(const LectureParallele&) = delete;
    LectureParallele& operator=(const LectureParallele&) = delete;

    // The next block in file order, once it is read; nullptr after the last. The block
    // handed out before is released.
    const BlocLu* Suivant();

private:
    // The threads end after the block they read.
    void Arrete();
    void Ouvrier();
    void Lit(LecteurLignes& lecteur, AnalyseLigne& analyse, size_t index, BlocLu& bloc) const;

    const std::string chemin_;
    const uint64_t debut_;
    const uint64_t fin_;
    const size_t nombre_; // blocks
    const size_t enAvance_;
    std::mutex mutex_;
    std::condition_variable signal_;
    std::vector<std::unique_ptr<BlocLu>> blocs_;
    size_t prochain_ = 0; // the next block a thread takes
    size_t rendus_ = 0;   // blocks handed out
    bool arret_ = false;
    std::vector<std::thread> ouvriers_;
};

} // namespace chart
