#include "chart/LectureEnregistrement.h"

#include "chart/Champs.h"
#include "chart/NombresFichier.h"

#include <algorithm>
#include <cstring>

namespace chart {

namespace {

constexpr uint64_t kLignesParProgression = 4096;
// The containers are sized after this many lines.
constexpr uint64_t kLignesEstimation = 64;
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

// The field with every "--" turned into "-", in travail.
std::string_view SansDoubleMoins(std::string_view champ, std::string& travail)
{
    travail.clear();
    for (size_t i = 0; i < champ.size(); ++i) {
        travail.push_back(champ[i]);
        if (champ[i] == '-' && i + 1 < champ.size() && champ[i + 1] == '-')
            ++i;
    }
    return travail;
}

// Field 3 or 5 as a number, in valeur. No number holds "--", so the field is read as it
// is first, and only one that cannot be read is read again with "-" for "--".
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

} // namespace

uint32_t Etiquettes::Ajoute(std::string_view texte)
{
    if (nombre_ % kTextesParBloc == 0) {
        blocs_.push_back(octets_.size());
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

std::string Etiquettes::Texte(uint32_t index) const
{
    if (index >= nombre_)
        return {};
    size_t position = blocs_[index / kTextesParBloc];
    std::string texte;
    std::string suivant;
    for (size_t k = index - index % kTextesParBloc;; ++k) {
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

void Etiquettes::Reserve(size_t textes)
{
    if (nombre_ == 0 || textes <= nombre_)
        return;
    octets_.reserve(static_cast<size_t>(static_cast<double>(octets_.size()) / static_cast<double>(nombre_) *
                                        static_cast<double>(textes)));
    blocs_.reserve(textes / kTextesParBloc + 1);
}

std::optional<ReglagesDebitEntete> ReglagesEntete(const std::vector<std::string>& champs)
{
    if (champs.size() < 7)
        return std::nullopt;
    const std::vector<std::string> a = Decoupe(champs[5], '(');
    const std::vector<std::string> b = Decoupe(champs[6], '/');
    ReglagesDebitEntete r;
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

bool LecteurEnregistrement::Ouvre(const std::string& chemin)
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

void LecteurEnregistrement::Dimensionne(DonneesFichier& d) const
{
    // The file's lines at the mean length of those read, and an eighth more; each
    // container takes what it took per line so far. Capacity never written to costs no
    // memory, and a file whose later lines are shorter only makes the containers grow.
    const uint64_t consommes = std::max<uint64_t>(fichier_.Consommes(), 1);
    const double parLigne = static_cast<double>(Taille()) / static_cast<double>(consommes) * 1.125;
    auto pour = [&](size_t n) {
        return static_cast<size_t>(
            std::min(static_cast<double>(n) * parLigne + 16, static_cast<double>(kPointsReserves)));
    };
    d.pression.Reserve(pour(d.pression.Nombre()));
    d.debit.Reserve(pour(d.debit.Nombre()));
    d.etiquettes.Reserve(pour(d.etiquettes.Nombre()));
}

DonneesFichier LecteurEnregistrement::LitDonnees(const FacteurDebit& facteur, bool seulePaire,
                                                 const Progression& progression)
{
    DonneesFichier d;
    if (!fichier_.Ouvert() || entete_.empty())
        return d;
    const int sautees = LignesSautees();

    ChampsLigne c;
    std::string travail;
    uint64_t lignes = 0;
    auto signale = [&] {
        ++lignes;
        if (lignes == kLignesEstimation)
            Dimensionne(d);
        if (progression && lignes % kLignesParProgression == 0)
            progression(fichier_.Consommes());
    };
    bool debitPresent = true;
    while (const auto ligne = fichier_.Suivante()) {
        signale();
        if (EstEnTete(*ligne))
            continue;
        // The line is used before the 10 that thinning skips: skipping refills the buffer
        // that the line's view points into. The lines drawn are the same.
        DecoupeLigne(*ligne, c);
        if (c.nombre < 6) {
            d.interrompue = true;
            break;
        }
        double temps = 0;
        double p = 0;
        const bool tempsLu = LitNombre(c.champ[0], temps);
        const bool pointPression = LitChampNombre(c.champ[3], p, travail);
        bool pointDebit = false;
        double impulsions = 0;
        if (c.nombre >= 7) {
            d.aDesDebits = true;
            pointDebit = pointPression && LitChampNombre(c.champ[5], impulsions, travail) && impulsions != 0;
        } else if (!pointPression && seulePaire && debitPresent) {
            debitPresent = false;
            d.debitRetire = true;
        }
        if (!tempsLu || (pointPression && !debitPresent)) {
            d.interrompue = true;
            break;
        }
        if (pointPression) {
            const uint32_t e = d.etiquettes.Ajoute(c.champ[1]);
            d.pression.Ajoute(temps, ArrondiCinqDecimales(p, c.champ[3]), e);
            if (pointDebit)
                d.debit.Ajoute(temps, facteur.Applique(impulsions), e);
        }
        d.mini = std::min(d.mini, temps);
        d.maxi = std::max(d.maxi, temps);
        for (int i = 0; i < sautees; ++i) {
            if (!fichier_.Suivante())
                break;
            signale();
        }
    }
    if (progression)
        progression(fichier_.Consommes());
    return d;
}

} // namespace chart
