#include "chart/model/FileNumbers.h"

#include "foundation/Rounding.h"

#include <algorithm>
#include <bit>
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

// A field of chiffres digits, decimales of them after the separator, as the display
// format shows it: one of at most five decimals and fifteen digits reads back exactly as
// it is, any other is rounded to five decimals.
double ArrondiSelonChiffres(double valeur, size_t chiffres, size_t decimales)
{
    if (decimales <= 5 && chiffres <= 15)
        return valeur;
    return rounding::halfAwayFromZero(valeur, 5);
}

// Eight bytes with the first in the low bits, whatever the byte order of the machine (a
// single load where it is the machine's own).
uint64_t Mot(const char* o)
{
    auto octet = [o](int k) { return uint64_t{static_cast<unsigned char>(o[k])} << (8 * k); };
    return octet(0) | octet(1) | octet(2) | octet(3) | octet(4) | octet(5) | octet(6) | octet(7);
}

constexpr uint64_t kPuissancesEntieres[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The number eight digit values make, one a byte, the first in the low bits: pairs, then
// fours, then all eight, each step a multiplication.
uint64_t HuitChiffres(uint64_t v)
{
    v = v * 10 + (v >> 8);
    const uint64_t paires = v & 0x000000FF000000FF;
    const uint64_t suivantes = (v >> 16) & 0x000000FF000000FF;
    return (paires * (100 + (uint64_t{1000000} << 32)) + suivantes * (1 + (uint64_t{10000} << 32))) >> 32;
}

// The run of digits from p on, up to fin at most, added to entier as its next digits; p
// moves past them and their count is returned. Where eight bytes up to lisible can be
// read, eight are looked at in one go: the word plus 0x46 in each byte sets the high bit
// of a byte from ':' to 0xB9, minus 0x30 that of a byte below '0' or from 0xB0 on, and
// neither carries out of a digit, so the lowest byte flagged is the first one that is no
// digit. Past 19 digits entier wraps: the caller counts them.
size_t LitChiffres(const char*& p, const char* fin, const char* lisible, uint64_t& entier)
{
    size_t total = 0;
    while (p < fin && lisible - p >= 8) {
        const uint64_t mot = Mot(p);
        const uint64_t valeurs = mot - 0x3030303030303030;
        const uint64_t autres = ((mot + 0x4646464646464646) | valeurs) & 0x8080808080808080;
        const auto n = std::min<size_t>(autres ? static_cast<size_t>(std::countr_zero(autres)) / 8 : 8,
                                        static_cast<size_t>(fin - p));
        if (n == 0)
            return total;
        // The n digits moved to the top bytes: the bytes below read as leading zeros.
        entier = entier * kPuissancesEntieres[n] + HuitChiffres(valeurs << (8 * (8 - n)));
        p += n;
        total += n;
        if (n < 8)
            return total;
    }
    for (; p < fin && EstChiffre(*p); ++p, ++total)
        entier = entier * 10 + static_cast<uint64_t>(*p - '0');
    return total;
}

// A sign, digits and at most one separator, when the digits make a whole number of at
// most 2^53 with at most 22 decimals: that number and the power of ten are exact doubles,
// so their quotient is the text rounded once to the nearest double, the value from_chars
// gives, in valeur. False for any other text. The bytes from the text's start up to
// lisible, its end or beyond, may be read.
bool NombreDecimal(std::string_view t, const char* lisible, double& valeur, size_t& chiffres,
                   size_t& decimales)
{
    static constexpr double kPuissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = t.data();
    const char* const fin = p + t.size();
    const bool negatif = *p == '-';
    if (negatif || *p == '+')
        ++p;
    uint64_t entier = 0;
    chiffres = LitChiffres(p, fin, lisible, entier);
    decimales = 0;
    if (p < fin && (*p == '.' || *p == ',')) {
        ++p;
        decimales = LitChiffres(p, fin, lisible, entier);
        chiffres += decimales;
    }
    if (p != fin || chiffres == 0 || chiffres > 19 || entier > (uint64_t{1} << 53) || decimales > 22)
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
    size_t lus = 0;
    size_t decimales = 0;
    if (NombreDecimal(t, t.data() + t.size(), resultat, lus, decimales))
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

bool LitNombreLigne(std::string_view champ, const char* finLigne, double& valeur, bool cinqDecimales)
{
    const std::string_view t = SansBlancs(champ);
    if (t.empty() || t.size() > 64)
        return false;
    size_t chiffres = 0;
    size_t decimales = 0;
    if (NombreDecimal(t, finLigne, valeur, chiffres, decimales)) {
        // The digits ArrondiCinqDecimales counts, already counted.
        if (cinqDecimales)
            valeur = ArrondiSelonChiffres(valeur, chiffres, decimales);
        return true;
    }
    if (!LitNombre(t, valeur))
        return false;
    if (cinqDecimales)
        valeur = ArrondiCinqDecimales(valeur, champ);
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
    return ArrondiSelonChiffres(valeur, chiffres, decimales);
}

} // namespace chart
