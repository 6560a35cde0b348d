#include "chart/LectureEnregistrement.h"

#include "chart/Champs.h"
#include "chart/NombresFichier.h"

#include <algorithm>

namespace chart {

namespace {

constexpr uint64_t kLignesParProgression = 4096;
constexpr uint64_t kPointsReserves = 1 << 22;

std::string_view Rogne(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

// Field 3 or 5 with every "--" turned into "-"; the view is returned as it is when the
// field holds none.
std::string_view SansDoubleMoins(std::string_view champ, std::string& travail)
{
    if (champ.find("--") == std::string_view::npos)
        return champ;
    travail.clear();
    for (size_t i = 0; i < champ.size(); ++i) {
        travail.push_back(champ[i]);
        if (champ[i] == '-' && i + 1 < champ.size() && champ[i + 1] == '-')
            ++i;
    }
    return travail;
}

bool EstEnTete(std::string_view ligne)
{
    return ligne.find("Temps") != std::string_view::npos || ligne.find("Time") != std::string_view::npos;
}

char Minuscule(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

uint32_t Etiquettes::Ajoute(std::string_view texte)
{
    debuts_.push_back(static_cast<uint32_t>(texte_.size()));
    texte_.append(texte);
    return static_cast<uint32_t>(debuts_.size() - 1);
}

std::string_view Etiquettes::Texte(uint32_t index) const
{
    if (index >= debuts_.size())
        return {};
    // Each text ends where the next one starts, the last one at the end of the block.
    const size_t fin = index + 1 < debuts_.size() ? debuts_[index + 1] : texte_.size();
    return std::string_view(texte_).substr(debuts_[index], fin - debuts_[index]);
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

DonneesFichier LecteurEnregistrement::LitDonnees(const FacteurDebit& facteur, bool seulePaire,
                                                 const Progression& progression)
{
    DonneesFichier d;
    if (!fichier_.Ouvert() || entete_.empty())
        return d;
    const int sautees = LignesSautees();
    // A data line is some 50 bytes long; reserving spares the regrowth. A logger's whole
    // memory gives far fewer than kPointsReserves points, and a longer file need not
    // hold lines at all: it reserves no more.
    const size_t estimation = static_cast<size_t>(
        std::min<uint64_t>(Taille() / (48 * static_cast<uint64_t>(sautees + 1)) + 16, kPointsReserves));
    d.pression.x.reserve(estimation);
    d.pression.y.reserve(estimation);
    d.pression.etiquette.reserve(estimation);

    ChampsLigne c;
    std::string travail3;
    std::string travail5;
    uint64_t lignes = 0;
    auto signale = [&] {
        if (progression && (++lignes % kLignesParProgression) == 0)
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
        const std::optional<double> temps = LitNombre(c.champ[0]);
        const std::optional<double> p = LitNombre(SansDoubleMoins(c.champ[3], travail3));
        bool pointPression = false;
        bool pointDebit = false;
        double impulsions = 0;
        if (c.nombre >= 7) {
            d.aDesDebits = true;
            if (p) {
                pointPression = true;
                const std::optional<double> f = LitNombre(SansDoubleMoins(c.champ[5], travail5));
                if (f && *f != 0) {
                    pointDebit = true;
                    impulsions = *f;
                }
            }
        } else if (p) {
            pointPression = true;
        } else if (seulePaire && debitPresent) {
            debitPresent = false;
            d.debitRetire = true;
        }
        if (!temps || ((pointPression || pointDebit) && !debitPresent)) {
            d.interrompue = true;
            break;
        }
        if (pointPression) {
            const uint32_t e = d.etiquettes.Ajoute(c.champ[1]);
            d.pression.Ajoute(*temps, ArrondiCinqDecimales(*p, c.champ[3]), e);
            if (pointDebit)
                d.debit.Ajoute(*temps, facteur.Applique(impulsions), e);
        }
        d.mini = std::min(d.mini, *temps);
        d.maxi = std::max(d.maxi, *temps);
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
