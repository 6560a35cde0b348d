#include "chart/model/Champs.h"

#include <bit>
#include <cstdint>

namespace chart {

std::vector<std::string> Decoupe(std::string_view texte, char separateur)
{
    std::vector<std::string> morceaux;
    size_t debut = 0;
    for (;;) {
        const size_t p = texte.find(separateur, debut);
        morceaux.emplace_back(
            texte.substr(debut, p == std::string_view::npos ? std::string_view::npos : p - debut));
        if (p == std::string_view::npos)
            return morceaux;
        debut = p + 1;
    }
}

namespace {

// Eight bytes with the first in the low bits, whatever the byte order of the machine (a
// single load where it is the machine's own).
uint64_t Mot(const char* o)
{
    auto octet = [o](int k) { return uint64_t{static_cast<unsigned char>(o[k])} << (8 * k); };
    return octet(0) | octet(1) | octet(2) | octet(3) | octet(4) | octet(5) | octet(6) | octet(7);
}

} // namespace

void DecoupeLigne(std::string_view ligne, ChampsLigne& c)
{
    const char* const octets = ligne.data();
    const size_t n = ligne.size();
    size_t nombre = 0;
    size_t debut = 0;
    auto separateur = [&](size_t i) {
        if (nombre < ChampsLigne::kChamps)
            c.champ[nombre] = std::string_view(octets + debut, i - debut);
        ++nombre;
        debut = i + 1;
    };
    // Eight bytes at a time: the word XOR a byte value is zero in the bytes of that value,
    // and each zero byte, and only those, gets its high bit set (no carry crosses a byte).
    constexpr uint64_t kUns = 0x0101010101010101;
    constexpr uint64_t kSept = 0x7F7F7F7F7F7F7F7F;
    auto zeros = [](uint64_t x) { return ~(((x & kSept) + kSept) | x | kSept); };
    uint64_t t = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t mot = Mot(octets + i);
        t |= zeros(mot ^ (kUns * 'T'));
        for (uint64_t z = zeros(mot ^ (kUns * ';')); z; z &= z - 1)
            separateur(i + static_cast<size_t>(std::countr_zero(z)) / 8);
    }
    for (; i < n; ++i) {
        t |= octets[i] == 'T';
        if (octets[i] == ';')
            separateur(i);
    }
    separateur(n);
    c.nombre = nombre;
    c.aUnT = t != 0;
}

} // namespace chart
