/*
 * Turns the text lines of a recording into pressure and flow points, on one thread or on several.
 * A line is first analysed on its own, then applied to the points by rules that may end the
 * reading. For a long file, worker threads take block numbers in order, fill the blocks and put
 * them in shared slots, from which Suivant hands them out in file order. One mutex guards the
 * slots, the released blocks and the counters; two condition variables signal a finished block and
 * room for another.
 */
#include "chart/model/ReadLines.h"

#include "chart/model/FileNumbers.h"

#include <algorithm>
#include <cstring>

namespace chart {

namespace {

// The shortest a recording's data line is, near enough.
constexpr size_t kOctetsParLigne = 40;

// The field with every "--" turned into "-", in travail.
std::string_view SansDoubleMoins(std::string_view champ, std::string& travail)
{
    // The view returned points into travail, so it holds until travail is next changed. Pairs are
    // taken from the left: "--5" gives "-5", while "---5" gives "--5", which is still no number.
    travail.clear();
    for (size_t i = 0; i < champ.size(); ++i) {
        travail.push_back(champ[i]);
        if (champ[i] == '-' && i + 1 < champ.size() && champ[i + 1] == '-')
            ++i;
    }
    return travail;
}

// Field 3 or 5 as a number, in valeur, "--" standing for "-", rounded as the display format
// shows it with cinqDecimales. No number holds "--", so the field is read as it is first,
// and only one that cannot be read is read again.
bool LitChampNombre(std::string_view champ, const char* finLigne, double& valeur, bool cinqDecimales,
                    std::string& travail)
{
    if (LitNombreLigne(champ, finLigne, valeur, cinqDecimales))
        return true;
    if (champ.find("--") == std::string_view::npos)
        return false;
    const std::string_view sans = SansDoubleMoins(champ, travail);
    if (!LitNombre(sans, valeur))
        return false;
    // The original field can serve for counting digits and decimals, since a "-" counts as
    // neither.
    if (cinqDecimales)
        valeur = ArrondiCinqDecimales(valeur, champ);
    return true;
}

bool EstEnTete(std::string_view ligne)
{
    if (ligne.empty())
        return false;
    const char* p = ligne.data();
    const char* const fin = p + ligne.size();
    // Hops from one "T" to the next; once p reaches fin the length is 0 and memchr returns null,
    // which ends the loop.
    while ((p = static_cast<const char*>(std::memchr(p, 'T', static_cast<size_t>(fin - p))))) {
        const std::string_view suite(p, static_cast<size_t>(fin - p));
        if (suite.starts_with("Temps") || suite.starts_with("Time"))
            return true;
        ++p;
    }
    return false;
}

// A block read before, emptied for the next one: a new block that keeps the room of its
// points and labels.
void Recommence(ReadBlock& b)
{
    // Starting from a fresh block puts the flags, positions and stored exception back to their
    // initial values; a field added to ReadBlock is reset too unless it is moved across here.
    ReadBlock neuf;
    neuf.donnees.pression = std::move(b.donnees.pression);
    neuf.donnees.debit = std::move(b.donnees.debit);
    neuf.donnees.etiquettes = std::move(b.donnees.etiquettes);
    neuf.donnees.pression.Vide();
    neuf.donnees.debit.Vide();
    neuf.donnees.etiquettes.Vide();
    b = std::move(neuf);
}

} // namespace

ReadLine LineAnalysis::Lit(std::string_view ligne, std::string_view& etiquette)
{
    ReadLine l;
    etiquette = {};
    DecoupeLigne(ligne, champs_);
    // Tested before the field count, so that a header of fewer than six fields is skipped instead
    // of ending the reading as unreadable.
    if (champs_.aUnT && EstEnTete(ligne)) {
        l.genre = ReadLine::Kind::Entete;
        return l;
    }
    if (champs_.nombre < 6)
        return l;
    l.genre = champs_.nombre >= 7 ? ReadLine::Kind::SeptChamps : ReadLine::Kind::SixChamps;
    const char* const fin = ligne.data() + ligne.size();
    l.tempsLu = LitNombreLigne(champs_.champ[0], fin, l.temps, false);
    l.pressionLue = LitChampNombre(champs_.champ[3], fin, l.pression, true, travail_);
    // Field 5 is not even tried when field 3 is no number, and a value of 0 leaves the flag false,
    // so such a line adds no flow point.
    l.impulsionsLues = l.genre == ReadLine::Kind::SeptChamps && l.pressionLue &&
                       LitChampNombre(champs_.champ[5], fin, l.impulsions, false, travail_) &&
                       l.impulsions != 0;
    etiquette = champs_.champ[1];
    return l;
}

bool LineRules::Applique(const ReadLine& l, std::string_view etiquette)
{
    if (l.genre == ReadLine::Kind::Illisible) {
        d_.interrompue = true;
        return false;
    }
    // The flow is removed before the time is checked, so a six-field line with text in field 3
    // removes it even when its time cannot be read. The next line with a pressure then ends the
    // reading.
    if (l.genre == ReadLine::Kind::SeptChamps) {
        d_.aDesDebits = true;
    } else if (!l.pressionLue && seulePaire_ && debitPresent_) {
        debitPresent_ = false;
        d_.debitRetire = true;
    }
    if (!l.tempsLu || (l.pressionLue && !debitPresent_)) {
        d_.interrompue = true;
        return false;
    }
    if (l.pressionLue) {
        const uint32_t e = d_.etiquettes.Ajoute(etiquette);
        d_.pression.Ajoute(l.temps, l.pression);
        if (l.impulsionsLues)
            d_.debit.Ajoute(l.temps, facteur_.Applique(l.impulsions), e);
    }
    // A line without a pressure adds no point, yet its time still widens the range.
    d_.mini = std::min(d_.mini, l.temps);
    d_.maxi = std::max(d_.maxi, l.temps);
    return true;
}

// The block count is rounded up: 600000 bytes in blocks of 262144 make 3. The members are
// initialised in the order the class declares them, and nombre_ needs debut_ and fin_ first. The
// object keeps a reference to fichier, which must outlive it.
ParallelReading::ParallelReading(const LineReader& fichier, uint64_t debut, uint64_t fin,
                                 const FlowFactor& facteur, unsigned ouvriers)
    : fichier_(fichier), debut_(debut), fin_(std::max(debut, fin)), facteur_(facteur),
      nombre_(static_cast<size_t>((fin_ - debut_ + kTailleBloc - 1) / kTailleBloc)),
      enAvance_(4 * std::max(ouvriers, 1u) + 1), blocs_(nombre_)
{
    try {
        for (unsigned i = 0; i < std::max(ouvriers, 1u); ++i)
            ouvriers_.emplace_back([this] { Ouvrier(); });
    } catch (...) {
        // The destructor does not run when a constructor throws, and destroying a thread not yet
        // joined would end the program.
        Arrete();
        throw;
    }
}

ParallelReading::~ParallelReading()
{
    Arrete();
}

void ParallelReading::Arrete()
{
    {
        // Set under the mutex, so that a thread between its test and its wait cannot miss the
        // wake-up.
        const std::lock_guard<std::mutex> verrou(mutex_);
        arret_ = true;
    }
    place_.notify_all();
    for (std::thread& t : ouvriers_) {
        if (t.joinable())
            t.join();
    }
}

ReadBlock* ParallelReading::Suivant()
{
    std::unique_lock<std::mutex> verrou(mutex_);
    // The block handed out by the previous call may be refilled from here on, so the caller's
    // pointer to it is no longer valid.
    if (rendus_ > 0)
        libres_.push_back(std::move(blocs_[rendus_ - 1]));
    if (rendus_ >= nombre_)
        return nullptr;
    pret_.wait(verrou, [this] { return blocs_[rendus_] != nullptr; });
    ReadBlock* bloc = blocs_[rendus_++].get();
    verrou.unlock();
    // Room for one more block ahead.
    place_.notify_one();
    // A failure in a worker comes out here, on the calling thread, when its block's turn comes.
    if (bloc->echec)
        std::rethrow_exception(bloc->echec);
    return bloc;
}

void ParallelReading::Ouvrier()
{
    LineReader lecteur;
    // Its blocks are short: the least buffer will do.
    const bool ouvert = lecteur.Ouvre(fichier_, kTailleTamponMini);
    LineAnalysis analyse;
    for (;;) {
        size_t index = 0;
        std::unique_ptr<ReadBlock> bloc;
        {
            std::unique_lock<std::mutex> verrou(mutex_);
            // With one worker enAvance_ is 5: before any block is handed out, blocks 0 to 4 may be
            // taken, and block 5 waits for the first call of Suivant.
            place_.wait(verrou,
                        [this] { return arret_ || prochain_ >= nombre_ || prochain_ < rendus_ + enAvance_; });
            if (arret_ || prochain_ >= nombre_)
                return;
            index = prochain_++;
            if (!libres_.empty()) {
                bloc = std::move(libres_.back());
                libres_.pop_back();
            }
        }
        if (bloc)
            Recommence(*bloc);
        else
            bloc = std::make_unique<ReadBlock>();
        // An exception leaving a thread's function would end the program, so it travels in the
        // block. The block is stored even then, otherwise Suivant would wait for it forever.
        try {
            // A file that cannot be opened once more reads as one that ends here.
            if (ouvert)
                Lit(lecteur, analyse, index, *bloc);
            bloc->erreur = bloc->erreur || !ouvert;
        } catch (...) {
            bloc->echec = std::current_exception();
        }
        bool attendu = false;
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            blocs_[index] = std::move(bloc);
            // Compared under the mutex that guards rendus_. When it is false, Suivant will find
            // the slot already filled on reaching it and needs no signal.
            attendu = index == rendus_;
        }
        // Only the block next in file order is waited for.
        if (attendu)
            pret_.notify_one();
    }
}

void ParallelReading::Lit(LineReader& lecteur, LineAnalysis& analyse, size_t index, ReadBlock& bloc) const
{
    // Neighbouring blocks search from the same offset for their common boundary, so one ends where
    // the next starts. When both searches give the same position, the block is empty.
    bloc.debut = index == 0 ? debut_ : lecteur.DebutDeLigne(debut_ + index * kTailleBloc);
    bloc.fin = std::max(
        bloc.debut, index + 1 == nombre_ ? fin_ : lecteur.DebutDeLigne(debut_ + (index + 1) * kTailleBloc));
    bloc.reprise = bloc.fin;
    if (bloc.debut == bloc.fin)
        return;
    lecteur.Plage(bloc.debut, bloc.fin);
    // Sized for the lines a block holds at the shortest: its points are not moved as they come.
    const size_t lignes = static_cast<size_t>((bloc.fin - bloc.debut) / kOctetsParLigne) + 1;
    // A block of 262144 bytes reserves 6554 points.
    bloc.donnees.pression.Reserve(lignes);
    // With seulePaire false these rules never remove the flow; a line that could do so stops the
    // block below instead.
    LineRules regles(bloc.donnees, facteur_, false);
    std::string_view etiquette;
    // avant is the count of bytes consumed before the current line, so that reprise falls on the
    // start of that line and not after it.
    for (uint64_t avant = 0;; avant = lecteur.Consommes()) {
        const auto ligne = lecteur.Suivante();
        if (!ligne)
            break;
        const ReadLine l = analyse.Lit(*ligne, etiquette);
        if (l.genre == ReadLine::Kind::Entete)
            continue;
        if (DependDesPrecedentes(l)) {
            bloc.reprise = bloc.debut + avant;
            return;
        }
        // The result can be ignored: the lines that would make it false have been stopped by the
        // test above.
        regles.Applique(l, etiquette);
    }
    // Reached only when the lines ran out, which a failed read can also cause; the flag tells the
    // two apart.
    bloc.erreur = lecteur.Erreur();
}

} // namespace chart
