#include "chart/model/NombresFichier.h"

#include "foundation/Rounding.h"

#include <charconv>
#include <cstdint>

namespace chart {

namespace {

bool EstBlanc(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view SansBlancs(std::string_view t)
{
    while (!t.empty() && EstBlanc(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && EstBlanc(t.back()))
        t.remove_suffix(1);
    return t;
}

bool EstChiffre(char c)
{
    return c >= '0' && c <= '9';
}

// A sign, digits and at most one separator, when the digits make a whole number of at
// most 2^53 with at most 22 decimals: that number and the power of ten are exact doubles,
// so their quotient is the text rounded once to the nearest double, the value from_chars
// gives, in valeur. False for any other text.
bool NombreDecimal(std::string_view t, double& valeur)
{
    static constexpr double kPuissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = t.data();
    const char* const fin = p + t.size();
    const bool negatif = *p == '-';
    if (negatif || *p == '+')
        ++p;
    const char* const premier = p;
    const char* separateur = nullptr;
    uint64_t entier = 0;
    for (; p < fin; ++p) {
        const auto chiffre = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
        if (chiffre < 10)
            entier = entier * 10 + chiffre;
        else if ((*p == '.' || *p == ',') && !separateur)
            separateur = p;
        else
            return false;
    }
    const size_t chiffres = static_cast<size_t>(fin - premier) - (separateur ? 1 : 0);
    const size_t decimales = separateur ? static_cast<size_t>(fin - separateur) - 1 : 0;
    if (chiffres == 0 || chiffres > 19 || entier > (uint64_t{1} << 53) || decimales > 22)
        return false;
    double v = static_cast<double>(entier);
    if (decimales > 0)
        v /= kPuissances[decimales];
    valeur = negatif ? -v : v;
    return true;
}

} // namespace

bool LitNombre(std::string_view texte, double& resultat)
{
    const std::string_view t = SansBlancs(texte);
    if (t.empty() || t.size() > 64)
        return false;
    if (NombreDecimal(t, resultat))
        return true;
    // Checked by hand, then handed to from_chars with "." as the separator: from_chars
    // alone would accept "inf", "nan" and hex forms, and stop silently at a ",".
    char tampon[66];
    size_t n = 0;
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-') {
        if (t[i] == '-')
            tampon[n++] = '-';
        ++i;
    }
    size_t chiffres = 0;
    bool separateur = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (EstChiffre(c)) {
            ++chiffres;
            tampon[n++] = c;
        } else if ((c == '.' || c == ',') && !separateur) {
            separateur = true;
            tampon[n++] = '.';
        } else {
            break;
        }
    }
    if (chiffres == 0)
        return false;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E')
            return false;
        tampon[n++] = 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            tampon[n++] = t[i++];
        const size_t debut = i;
        for (; i < t.size() && EstChiffre(t[i]); ++i)
            tampon[n++] = t[i];
        if (i == debut || i != t.size())
            return false;
    }
    double valeur = 0;
    const auto r = std::from_chars(tampon, tampon + n, valeur);
    if (r.ec != std::errc() || r.ptr != tampon + n)
        return false;
    resultat = valeur;
    return true;
}

std::optional<double> LitNombre(std::string_view texte)
{
    double valeur = 0;
    if (!LitNombre(texte, valeur))
        return std::nullopt;
    return valeur;
}

std::string TraiteSeparateur(std::string_view valeur, std::string_view separateur)
{
    char de = 0;
    char vers = 0;
    if (separateur == ".") {
        de = ',';
        vers = '.';
    } else if (separateur == ",") {
        de = '.';
        vers = ',';
    } else {
        return {};
    }
    std::string r(valeur);
    for (char& c : r) {
        if (c == de)
            c = vers;
    }
    return r;
}

double ArrondiCinqDecimales(double valeur, std::string_view texte)
{
    // Fast path: a field of at most five decimals and fifteen digits reads back exactly
    // as the format shows it.
    size_t decimales = 0;
    size_t chiffres = 0;
    bool apres = false;
    for (const char c : texte) {
        if (EstChiffre(c)) {
            ++chiffres;
            if (apres)
                ++decimales;
        } else if (c == '.' || c == ',') {
            apres = true;
        } else if (c == 'e' || c == 'E') {
            return rounding::halfAwayFromZero(valeur, 5);
        }
    }
    if (decimales <= 5 && chiffres <= 15)
        return valeur;
    return rounding::halfAwayFromZero(valeur, 5);
}

} // namespace chart
