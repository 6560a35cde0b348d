/*
 * Reads the numbers of a recording's fields with either "." or "," as the decimal separator, swaps
 * that separator in a text, and brings a value to five decimals. LitNombre copies a checked form
 * of the field into a small buffer before converting it, so a field is either read whole or
 * refused.
 */
#include "chart/NombresFichier.h"

#include "foundation/Rounding.h"

#include <charconv>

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

} // namespace

std::optional<double> LitNombre(std::string_view texte)
{
    const std::string_view t = SansBlancs(texte);
    // At most one byte is written for each byte read, so this limit is what keeps tampon from
    // overflowing.
    if (t.empty() || t.size() > 64)
        return std::nullopt;
    // Checked by hand, then handed to from_chars with "." as the separator: from_chars
    // alone would accept "inf", "nan" and hex forms, and stop silently at a ",".
    char tampon[66];
    size_t n = 0;
    size_t i = 0;
    if (t[i] == '+' || t[i] == '-') {
        if (t[i] == '-')
            tampon[n++] = '-';
        // A "+" is dropped because from_chars does not accept one in front.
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
            // A second separator stops here too: "1,5.2" ends at the "." and is refused below, as
            // only an exponent may follow.
            break;
        }
    }
    if (chiffres == 0)
        return std::nullopt;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E')
            return std::nullopt;
        tampon[n++] = 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            tampon[n++] = t[i++];
        const size_t debut = i;
        for (; i < t.size() && EstChiffre(t[i]); ++i)
            tampon[n++] = t[i];
        // An exponent needs at least one digit and nothing after it, so "2e" and "2e3x" are both
        // refused.
        if (i == debut || i != t.size())
            return std::nullopt;
    }
    double valeur = 0;
    const auto r = std::from_chars(tampon, tampon + n, valeur);
    // A value out of a double's range, such as "1e999", gives no number.
    if (r.ec != std::errc() || r.ptr != tampon + n)
        return std::nullopt;
    return valeur;
}

// Any separator other than "." or "," gives an empty text. Every match is replaced, so "1.234,5"
// with "." becomes "1.234.5".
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
            // With an exponent the decimals written say nothing of the value's own: "1.5e-7" shows
            // one but has eight.
            return rounding::halfAwayFromZero(valeur, 5);
        }
    }
    // "12.34567" is returned as it is, while "1.234567", with six decimals, goes to the rounding.
    if (decimales <= 5 && chiffres <= 15)
        return valeur;
    return rounding::halfAwayFromZero(valeur, 5);
}

} // namespace chart
