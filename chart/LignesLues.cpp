/*
 * Turns the lines of a file into LigneLue values on several threads. Each worker takes the next
 * block number under the mutex, reads the block with a reader of its own, and stores the result in
 * blocs_ at that number. Suivant hands the blocks out in file order, and each one it hands out
 * lets the workers go one block further. One condition variable serves both sides, hence
 * notify_all throughout.
 */
#include "chart/LignesLues.h"

#include "chart/NombresFichier.h"

#include <algorithm>
#include <cstring>

namespace chart {

namespace {

// A block's lines at the shortest a recording's line is, so that a block's lines are not
// moved as they grow.
constexpr size_t kOctetsParLigne = 40;

// The field with every "--" turned into "-", in travail.
std::string_view SansDoubleMoins(std::string_view champ, std::string& travail)
{
    travail.clear();
    for (size_t i = 0; i < champ.size(); ++i) {
        travail.push_back(champ[i]);
        // Pairs are taken from the left, so "---5" becomes "--5" and still does not read as a
        // number.
        if (champ[i] == '-' && i + 1 < champ.size() && champ[i + 1] == '-')
            ++i;
    }
    return travail;
}

// Field 3 or 5 as a number, in valeur, "--" standing for "-". No number holds "--", so
// the field is read as it is first, and only one that cannot be read is read again.
bool LitChampNombre(std::string_view champ, double& valeur, std::string& travail)
{
    return LitNombre(champ, valeur) ||
           (champ.find("--") != std::string_view::npos && LitNombre(SansDoubleMoins(champ, travail), valeur));
}

bool EstEnTete(std::string_view ligne)
{
    // One search for the "T" both words start with.
    if (ligne.empty())
        return false;
    const char* p = ligne.data();
    const char* const fin = p + ligne.size();
    while ((p = static_cast<const char*>(std::memchr(p, 'T', static_cast<size_t>(fin - p))))) {
        const std::string_view suite(p, static_cast<size_t>(fin - p));
        if (suite.starts_with("Temps") || suite.starts_with("Time"))
            return true;
        ++p;
    }
    return false;
}

} // namespace

// A header line or one of fewer than six fields returns early, with an empty label and none of its
// numbers marked as read.
LigneLue AnalyseLigne::Lit(std::string_view ligne, std::string_view& etiquette)
{
    LigneLue l;
    etiquette = {};
    if (EstEnTete(ligne)) {
        l.genre = LigneLue::Genre::Entete;
        return l;
    }
    DecoupeLigne(ligne, champs_);
    if (champs_.nombre < 6)
        return l;
    l.genre = champs_.nombre >= 7 ? LigneLue::Genre::SeptChamps : LigneLue::Genre::SixChamps;
    l.tempsLu = LitNombre(champs_.champ[0], l.temps);
    l.pressionLue = LitChampNombre(champs_.champ[3], l.pression, travail_);
    if (l.pressionLue)
        l.pression = ArrondiCinqDecimales(l.pression, champs_.champ[3]);
    // The order matters: without a pressure, field 5 is not even tried and impulsions stays 0. A
    // field that reads as 0 leaves the flag false too.
    l.impulsionsLues = l.genre == LigneLue::Genre::SeptChamps && l.pressionLue &&
                       LitChampNombre(champs_.champ[5], l.impulsions, travail_) && l.impulsions != 0;
    etiquette = champs_.champ[1];
    return l;
}

// The block count is rounded up: 300,000 bytes give 3 blocks, the last one shorter. An end before
// the start gives no block at all. The members initialise each other, so their order in the class
// must stay.
LectureParallele::LectureParallele(const std::string& chemin, uint64_t debut, uint64_t fin, unsigned ouvriers)
    : chemin_(chemin), debut_(debut), fin_(std::max(debut, fin)),
      nombre_(static_cast<size_t>((fin_ - debut_ + kTailleBloc - 1) / kTailleBloc)),
      enAvance_(std::max(ouvriers, 1u) + 1), blocs_(nombre_)
{
    try {
        for (unsigned i = 0; i < std::max(ouvriers, 1u); ++i)
            ouvriers_.emplace_back([this] { Ouvrier(); });
    } catch (...) {
        // The destructor does not run when a constructor throws, and destroying a thread that can
        // still be joined ends the program, so those already started are joined here.
        Arrete();
        throw;
    }
}

LectureParallele::~LectureParallele()
{
    Arrete();
}

void LectureParallele::Arrete()
{
    {
        // Set under the mutex so that a worker between testing its condition and going to sleep
        // cannot miss the signal.
        const std::lock_guard<std::mutex> verrou(mutex_);
        arret_ = true;
    }
    signal_.notify_all();
    for (std::thread& t : ouvriers_) {
        if (t.joinable())
            t.join();
    }
}

const BlocLu* LectureParallele::Suivant()
{
    std::unique_lock<std::mutex> verrou(mutex_);
    // This ends the life of the pointer returned by the call before.
    if (rendus_ > 0)
        blocs_[rendus_ - 1].reset();
    if (rendus_ >= nombre_)
        return nullptr;
    signal_.wait(verrou, [this] { return blocs_[rendus_] != nullptr; });
    // Raising rendus_ widens the workers' window. The block can then be read without the lock,
    // since its number is never given out again.
    const BlocLu* bloc = blocs_[rendus_++].get();
    verrou.unlock();
    signal_.notify_all();
    if (bloc->echec)
        std::rethrow_exception(bloc->echec);
    return bloc;
}

void LectureParallele::Ouvrier()
{
    LecteurLignes lecteur;
    // Its blocks are short: the least buffer will do.
    const bool ouvert = lecteur.Ouvre(chemin_, kTailleTamponMini);
    AnalyseLigne analyse;
    for (;;) {
        size_t index = 0;
        {
            std::unique_lock<std::mutex> verrou(mutex_);
            // With 2 workers enAvance_ is 3: blocks 0 to 2 may be taken before the first is handed
            // out, and block 3 only after that.
            signal_.wait(
                verrou, [this] { return arret_ || prochain_ >= nombre_ || prochain_ < rendus_ + enAvance_; });
            if (arret_ || prochain_ >= nombre_)
                return;
            index = prochain_++;
        }
        auto bloc = std::make_unique<BlocLu>();
        try {
            // A file that no longer opens reads as one that ends here.
            if (ouvert)
                Lit(lecteur, analyse, index, *bloc);
            bloc->erreur = bloc->erreur || !ouvert;
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it travels in the
            // block and Suivant throws it again on the caller's thread.
            bloc->echec = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            // Stored even after a failure, as Suivant would otherwise wait for this block forever.
            blocs_[index] = std::move(bloc);
        }
        signal_.notify_all();
    }
}

void LectureParallele::Lit(LecteurLignes& lecteur, AnalyseLigne& analyse, size_t index, BlocLu& bloc) const
{
    // A block's end and the next one's start come from the same call on the same offset, so no
    // line is lost or read twice. Where a long line makes the two bounds meet, the block stays
    // empty.
    const uint64_t debut = index == 0 ? debut_ : lecteur.DebutDeLigne(debut_ + index * kTailleBloc);
    const uint64_t fin =
        index + 1 == nombre_ ? fin_ : lecteur.DebutDeLigne(debut_ + (index + 1) * kTailleBloc);
    bloc.fin = std::max(debut, fin);
    if (debut >= fin)
        return;
    lecteur.Plage(debut, fin);
    const auto lignes =
        static_cast<size_t>(std::min<uint64_t>(fin - debut, 2 * kTailleBloc) / kOctetsParLigne);
    bloc.lignes.reserve(lignes);
    bloc.finsEtiquettes.reserve(lignes);
    std::string_view etiquette;
    while (const auto ligne = lecteur.Suivante()) {
        bloc.lignes.push_back(analyse.Lit(*ligne, etiquette));
        bloc.etiquettes.append(etiquette);
        // Label i runs from the end before it (0 for the first) to its own: "A", "" and "BC" give
        // 1, 1, 3.
        bloc.finsEtiquettes.push_back(static_cast<uint32_t>(bloc.etiquettes.size()));
    }
    bloc.erreur = lecteur.Erreur();
}

} // namespace chart
