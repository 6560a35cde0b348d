/*
 * Reads the template text line by line as key = value pairs laid over a built-in ChartTemplate.
 * The small parsers return no value on bad input, and Si then leaves the field alone; for a
 * repeated single-value key, the last readable line wins. Palette colours and tools are gathered
 * over the whole text and replace the built-in lists only at the end.
 */
#include "chart/model/ChartTemplate.h"

#include "foundation/RegularFile.h"

#include <charconv>

namespace chart {

namespace {

// Also drops the '\r' that lines ending in "\r\n" keep after the split at '\n'. The result is a
// view into the same text, which the font offset in LitTemplate relies on.
std::string_view Rogne(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

// "#RRGGBB".
std::optional<Colour> LitCouleur(std::string_view t)
{
    t = Rogne(t);
    if (t.size() != 7 || t[0] != '#')
        return std::nullopt;
    unsigned v = 0;
    // from_chars stops at the first character that is no hex digit, so the end pointer must be
    // checked too: "#12G456" is refused. "#FF8000" gives 255, 128, 0, each cast keeping the low
    // byte.
    const auto r = std::from_chars(t.data() + 1, t.data() + 7, v, 16);
    if (r.ec != std::errc() || r.ptr != t.data() + 7)
        return std::nullopt;
    return Colour{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

std::optional<bool> LitOuiNon(std::string_view t)
{
    t = Rogne(t);
    if (t == "on")
        return true;
    if (t == "off")
        return false;
    return std::nullopt;
}

// Words separated by blanks.
std::vector<std::string_view> Mots(std::string_view t)
{
    std::vector<std::string_view> mots;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
            ++i;
        const size_t debut = i;
        while (i < t.size() && t[i] != ' ' && t[i] != '\t')
            ++i;
        // Equal only after trailing blanks, which would otherwise add an empty word.
        if (i > debut)
            mots.push_back(t.substr(debut, i - debut));
    }
    return mots;
}

template <typename T> void Si(const std::optional<T>& v, T& cible)
{
    if (v)
        cible = *v;
}

// The kind, then an optional colour; without one the tool keeps the default white. An unreadable
// colour refuses the whole tool.
std::optional<ChartTool> LitOutil(std::string_view valeur)
{
    const std::vector<std::string_view> m = Mots(valeur);
    if (m.empty() || m.size() > 2)
        return std::nullopt;
    ChartTool o;
    if (m[0] == "none")
        o.genre = ToolKind::Aucun;
    else if (m[0] == "annotation")
        o.genre = ToolKind::Annotation;
    else if (m[0] == "line")
        o.genre = ToolKind::Ligne;
    else if (m[0] == "cursor")
        o.genre = ToolKind::Curseur;
    else
        return std::nullopt;
    if (m.size() == 2) {
        const auto c = LitCouleur(m[1]);
        if (!c)
            return std::nullopt;
        o.couleur = *c;
    }
    return o;
}

// Entry 0 may be of any kind; the others have fixed roles by position.
bool OutilsEnOrdre(const std::vector<ChartTool>& o)
{
    return o.size() == 6 && o[1].genre == ToolKind::Annotation && o[2].genre == ToolKind::Ligne &&
           o[3].genre == ToolKind::Ligne && o[4].genre == ToolKind::Ligne && o[5].genre == ToolKind::Curseur;
}

} // namespace

ChartTemplate LitTemplate(std::string_view texte)
{
    ChartTemplate m;
    std::vector<ChartTool> outils;
    std::vector<Colour> palette;
    bool outilIllisible = false;
    size_t debut = 0;
    // "<=" lets the last line through without a '\n', and an empty text makes one empty pass;
    // debut then becomes size + 1 and ends the loop.
    while (debut <= texte.size()) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos)
            fin = texte.size();
        const std::string_view ligne = Rogne(texte.substr(debut, fin - debut));
        debut = fin + 1;
        // Only a leading '#' marks a comment, so the '#' of a colour after the '=' is unaffected.
        if (ligne.empty() || ligne.front() == '#')
            continue;
        const size_t egal = ligne.find('=');
        if (egal == std::string_view::npos)
            continue;
        const std::string_view cle = Rogne(ligne.substr(0, egal));
        const std::string_view valeur = Rogne(ligne.substr(egal + 1));
        if (cle == "background") {
            Si(LitCouleur(valeur), m.fond);
        } else if (cle == "plot-background") {
            Si(LitCouleur(valeur), m.fondTrace);
        } else if (cle == "grid") {
            Si(LitCouleur(valeur), m.grille);
        } else if (cle == "grid-visible") {
            Si(LitOuiNon(valeur), m.grilleVisible);
        } else if (cle == "axis-colour") {
            Si(LitCouleur(valeur), m.axes);
        } else if (cle == "text-colour") {
            Si(LitCouleur(valeur), m.texte);
        } else if (cle == "legend") {
            Si(LitOuiNon(valeur), m.legende);
        } else if (cle == "font") {
            // "family words... size": the last word is the size in points.
            const std::vector<std::string_view> mots = Mots(valeur);
            int taille = 0;
            // Family and size change together or not at all. In "Liberation Sans 8" the last word
            // starts at offset 16, and the text before it, trimmed, is the family.
            if (mots.size() >= 2) {
                const std::string_view t = mots.back();
                const auto r = std::from_chars(t.data(), t.data() + t.size(), taille);
                if (r.ec == std::errc() && r.ptr == t.data() + t.size() && taille >= 4 && taille <= 72) {
                    m.taillePolice = taille;
                    m.police =
                        std::string(Rogne(valeur.substr(0, static_cast<size_t>(t.data() - valeur.data()))));
                }
            }
        } else if (cle == "palette") {
            // Several palette lines add up, and an unreadable colour is skipped, which moves the
            // following ones up a place.
            for (const std::string_view mot : Mots(valeur)) {
                if (const auto c = LitCouleur(mot))
                    palette.push_back(*c);
            }
        } else if (cle == "tool") {
            if (const auto o = LitOutil(valeur))
                outils.push_back(*o);
            else
                outilIllisible = true;
        }
    }
    // The palette must not become empty: CouleurPalette takes the index modulo its size.
    if (!palette.empty())
        m.palette = std::move(palette);
    if (!outilIllisible && OutilsEnOrdre(outils))
        m.outils = std::move(outils);
    return m;
}

ChartTemplate ChargeTemplate(const std::string& chemin)
{
    const regularfile::Content texte = regularfile::readAll(chemin, kTailleMaxiTemplate);
    return texte.bytes ? LitTemplate(*texte.bytes) : ChartTemplate();
}

} // namespace chart
