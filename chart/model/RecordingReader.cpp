#include "chart/model/RecordingReader.h"

#include "chart/model/FieldSplit.h"
#include "chart/model/ReadLines.h"

#include <algorithm>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <system_error>
#include <thread>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace chart {

namespace {

constexpr uint64_t kLignesParProgression = 4096;
// The containers are sized after this many lines.
constexpr uint64_t kLignesEstimation = 64;
// A file of this many bytes after its first line or more is read by threads of their own
// when it is not thinned.
constexpr uint64_t kTailleParallele = 4 * ParallelReading::kTailleBloc;
// No container is sized beyond this many points in advance: a logger's whole memory
// gives far fewer, and a longer file need not hold lines at all.
constexpr double kPointsReserves = 1 << 22;

std::string_view Rogne(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

// Lengths as 7 bits a byte, low bits first, the high bit set on every byte but the last;
// at most 10 bytes, their count returned.
size_t EcritTaille(char* octets, size_t n)
{
    size_t i = 0;
    for (; n >= 0x80; n >>= 7)
        octets[i++] = static_cast<char>((n & 0x7F) | 0x80);
    octets[i++] = static_cast<char>(n);
    return i;
}

size_t LitTaille(const std::string& octets, size_t& position)
{
    size_t n = 0;
    for (int decalage = 0;; decalage += 7) {
        const auto o = static_cast<unsigned char>(octets[position++]);
        n |= static_cast<size_t>(o & 0x7F) << decalage;
        if (!(o & 0x80))
            return n;
    }
}

char Minuscule(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Sizes the containers once, from the lines read so far, which took octets of a file of
// taille bytes: the file's lines at their mean length, and an eighth more, each container
// taking what it took per line. Capacity never written to costs no memory, and a file
// whose later lines are shorter only makes them grow.
void Dimensionne(FileData& d, uint64_t taille, uint64_t octets)
{
    const double parLigne =
        static_cast<double>(taille) / static_cast<double>(std::max<uint64_t>(octets, 1)) * 1.125;
    auto pour = [&](size_t n) {
        return static_cast<size_t>(
            std::min(static_cast<double>(n) * parLigne + 16, static_cast<double>(kPointsReserves)));
    };
    d.pression.Reserve(pour(d.pression.Nombre()));
    d.debit.Reserve(pour(d.debit.Nombre()));
    d.etiquettes.Reserve(pour(d.etiquettes.Nombre()));
}

// The lines of fichier from where it stands, as the rules give them, skipping sautees
// lines after each one read; false when a line ends the reading.
template <typename Signale>
bool AppliqueLignes(LineReader& fichier, LineRules& regles, int sautees, const Signale& signale)
{
    LineAnalysis analyse;
    std::string_view etiquette;
    while (const auto ligne = fichier.Suivante()) {
        signale();
        const ReadLine l = analyse.Lit(*ligne, etiquette);
        if (l.genre == ReadLine::Kind::Entete)
            continue;
        // The line is used before the 10 that thinning skips: skipping refills the buffer
        // that the line's view points into. The lines drawn are the same.
        if (!regles.Applique(l, etiquette))
            return false;
        for (int i = 0; i < sautees; ++i) {
            if (!fichier.Suivante())
                break;
            signale();
        }
    }
    return true;
}

// The pages that n more elements of v take within its room, made present in one call: a
// long reading otherwise takes them one fault at a time.
template <typename T> void PagesPresentes(const std::vector<T>& v, size_t n)
{
#if defined(MADV_POPULATE_WRITE)
    if (n == 0 || v.size() + n > v.capacity())
        return;
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto debut = reinterpret_cast<uintptr_t>(v.data() + v.size()) & ~(page - 1);
    const auto fin = reinterpret_cast<uintptr_t>(v.data() + v.size() + n);
    madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_POPULATE_WRITE);
#else
    (void)v;
    (void)n;
#endif
}

// The points of a block read apart, after those of d.
void AjouteBloc(FileData& d, const FileData& bloc)
{
    PagesPresentes(d.pression.x, bloc.pression.Nombre());
    PagesPresentes(d.pression.y, bloc.pression.Nombre());
    const auto decalage = static_cast<uint32_t>(d.etiquettes.Nombre());
    d.pression.Ajoute(bloc.pression, decalage);
    d.debit.Ajoute(bloc.debit, decalage);
    d.etiquettes.Ajoute(bloc.etiquettes);
    d.aDesDebits = d.aDesDebits || bloc.aDesDebits;
    d.mini = std::min(d.mini, bloc.mini);
    d.maxi = std::max(d.maxi, bloc.maxi);
}

} // namespace

uint32_t Labels::Ajoute(std::string_view texte)
{
    if (blocs_.empty() || nombre_ - blocs_.back().premier == kTextesParBloc) {
        blocs_.push_back({nombre_, octets_.size()});
        derniere_.clear();
    }
    // What the text shares with the start of the one before, then with its end; the two
    // never overlap, so that the one before always holds both.
    const std::string_view avant = derniere_;
    const size_t commun = std::min(avant.size(), texte.size());
    size_t debut = 0;
    for (uint64_t a = 0, b = 0; debut + 8 <= commun; debut += 8) {
        std::memcpy(&a, avant.data() + debut, 8);
        std::memcpy(&b, texte.data() + debut, 8);
        if (a != b)
            break;
    }
    while (debut < commun && avant[debut] == texte[debut])
        ++debut;
    size_t fin = 0;
    while (debut + fin < commun && avant[avant.size() - 1 - fin] == texte[texte.size() - 1 - fin])
        ++fin;
    char tailles[3 * 10];
    size_t n = EcritTaille(tailles, debut);
    n += EcritTaille(tailles + n, fin);
    n += EcritTaille(tailles + n, texte.size() - debut - fin);
    octets_.append(tailles, n);
    octets_.append(texte.substr(debut, texte.size() - debut - fin));
    derniere_.assign(texte);
    return static_cast<uint32_t>(nombre_++);
}

void Labels::Ajoute(const Labels& suite)
{
    for (const Block& b : suite.blocs_)
        blocs_.push_back({nombre_ + b.premier, octets_.size() + b.octet});
    octets_.append(suite.octets_);
    nombre_ += suite.nombre_;
    if (!suite.blocs_.empty())
        derniere_ = suite.derniere_;
}

std::string Labels::Texte(uint32_t index) const
{
    if (index >= nombre_)
        return {};
    const auto bloc = std::prev(std::upper_bound(blocs_.begin(), blocs_.end(), size_t{index},
                                                 [](size_t i, const Block& b) { return i < b.premier; }));
    size_t position = bloc->octet;
    std::string texte;
    std::string suivant;
    for (size_t k = bloc->premier;; ++k) {
        const size_t debut = LitTaille(octets_, position);
        const size_t fin = LitTaille(octets_, position);
        const size_t milieu = LitTaille(octets_, position);
        suivant.assign(texte, 0, debut);
        suivant.append(octets_, position, milieu);
        suivant.append(texte, texte.size() - fin, fin);
        position += milieu;
        texte.swap(suivant);
        if (k == index)
            return texte;
    }
}

void Labels::Reserve(size_t textes)
{
    if (nombre_ == 0 || textes <= nombre_)
        return;
    octets_.reserve(static_cast<size_t>(static_cast<double>(octets_.size()) / static_cast<double>(nombre_) *
                                        static_cast<double>(textes)));
    blocs_.reserve(textes / kTextesParBloc + blocs_.size());
}

void Labels::Vide()
{
    octets_.clear();
    blocs_.clear();
    derniere_.clear();
    nombre_ = 0;
}

void SeriesPoints::Ajoute(const SeriesPoints& suite, uint32_t decalage)
{
    x.insert(x.end(), suite.x.begin(), suite.x.end());
    y.insert(y.end(), suite.y.begin(), suite.y.end());
    for (const uint32_t e : suite.etiquette)
        etiquette.push_back(e + decalage);
}

std::optional<HeaderFlowSettings> ReglagesEntete(const std::vector<std::string>& champs)
{
    if (champs.size() < 7)
        return std::nullopt;
    const std::vector<std::string> a = Decoupe(champs[5], '(');
    const std::vector<std::string> b = Decoupe(champs[6], '/');
    HeaderFlowSettings r;
    if (a.size() != 2 || b.size() != 2) {
        r.unite = champs[6];
        r.indexTemps = -1;
        return r;
    }
    std::string coef;
    for (const char c : a[1]) {
        if (c != '(' && c != ')')
            coef.push_back(c);
    }
    r.coefficient = coef;
    r.unite = std::string(Rogne(b[0]));
    std::string temps(Rogne(b[1]));
    for (char& c : temps)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    static const char* const kUnites[] = {"SEC", "MIN", "HRS", "DAY"};
    for (int i = 0; i < 4; ++i) {
        if (temps == kUnites[i])
            r.indexTemps = i;
    }
    return r;
}

std::string NomCompagnon(const std::string& chemin)
{
    std::string r;
    r.reserve(chemin.size());
    for (size_t i = 0; i < chemin.size();) {
        if (i + 4 <= chemin.size() && chemin[i] == '.' && Minuscule(chemin[i + 1]) == 't' &&
            Minuscule(chemin[i + 2]) == 'x' && Minuscule(chemin[i + 3]) == 't') {
            r += ".err";
            i += 4;
        } else {
            r.push_back(chemin[i++]);
        }
    }
    return r;
}

bool RecordingReader::Ouvre(const std::string& chemin)
{
    if (!fichier_.Ouvre(chemin))
        return false;
    // Nothing is written to the companion: it is only made to exist beside the recording.
    const std::string compagnon = NomCompagnon(chemin);
    if (compagnon != chemin)
        regularfile::File(compagnon, O_WRONLY | O_CREAT | O_APPEND);
    if (const auto premiere = fichier_.Suivante(); premiere && !premiere->empty())
        entete_ = Decoupe(*premiere, ';');
    return true;
}

FileData RecordingReader::LitDonnees(const FlowFactor& facteur, bool seulePaire,
                                     const Progression& progression)
{
    FileData d;
    if (!fichier_.Ouvert() || entete_.empty())
        return d;
    LineRules regles(d, facteur, seulePaire);
    const unsigned processeurs = std::thread::hardware_concurrency();
    const unsigned ouvriers = std::min(processeurs > 1 ? processeurs - 1 : 0, ouvriers_);
    if (LignesSautees() == 0 && Taille() >= fichier_.Consommes() + kTailleParallele && ouvriers > 0 &&
        LitEnParallele(d, regles, facteur, ouvriers, progression)) {
#if defined(__GLIBC__)
        // The threads' blocks were freed into heaps of their own, which keep the memory
        // until it is handed back.
        malloc_trim(0);
#endif
        return d;
    }

    uint64_t lignes = 0;
    // Every line counts, header lines and those thinning skips too.
    AppliqueLignes(fichier_, regles, LignesSautees(), [&] {
        ++lignes;
        if (lignes == kLignesEstimation)
            Dimensionne(d, Taille(), fichier_.Consommes());
        if (progression && lignes % kLignesParProgression == 0)
            progression(fichier_.Consommes());
    });
    if (progression)
        progression(fichier_.Consommes());
    return d;
}

bool RecordingReader::LitEnParallele(FileData& d, LineRules& regles, const FlowFactor& facteur,
                                     unsigned ouvriers, const Progression& progression)
{
    std::optional<ParallelReading> blocs;
    try {
        blocs.emplace(fichier_, fichier_.Consommes(), Taille(), facteur, ouvriers);
    } catch (const std::system_error&) {
        return false; // no thread to be had: this one reads
    }
    bool premier = true;
    for (ReadBlock* b = blocs->Suivant(); b; b = blocs->Suivant()) {
        // Taken whole while the flow is there, else read again from its start; from a line
        // that depends on those before, read on here line by line.
        uint64_t reprise = b->debut;
        if (regles.DebitPresent()) {
            AjouteBloc(d, b->donnees);
            reprise = b->reprise;
        }
        if (premier)
            Dimensionne(d, Taille(), b->fin);
        premier = false;
        bool suite = !b->erreur;
        if (reprise < b->fin) {
            fichier_.Plage(reprise, b->fin);
            suite = AppliqueLignes(fichier_, regles, 0, [] {}) && !fichier_.Erreur() && suite;
        }
        if (progression)
            progression(b->fin);
        if (!suite)
            break;
    }
    return true;
}

} // namespace chart
