/*
 * Splits text at a separator in two ways: Decoupe copies each piece into a vector, while
 * DecoupeLigne records views into the line, so its fields last only as long as the line's bytes
 * do.
 */
#include "chart/model/FieldSplit.h"

#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void DecoupeLigne(std::string_view ligne, LineFields& c)
{
    const char* const octets = ligne.data();
    const size_t n = ligne.size();
    size_t nombre = 0;
    size_t debut = 0;
    auto separateur = [&](size_t i) {
        // Fields past the eighth are counted but not kept, so nombre can exceed the array's size.
        if (nombre < LineFields::kChamps)
            c.champ[nombre] = std::string_view(octets + debut, i - debut);
        ++nombre;
        debut = i + 1;
    };
    bool t = false;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each compared with ";" and "T" at once; the bytes of the
    // last sixteen that were looked at already are masked out.
    const __m128i pointVirgule = _mm_set1_epi8(';');
    const __m128i te = _mm_set1_epi8('T');
    auto seize = [&](size_t depuis, unsigned masque) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets + depuis));
        t = t || (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(m, te))) & masque) != 0;
        // z &= z - 1 clears the lowest set bit, so separators come out left to right, as debut
        // requires.
        for (unsigned z = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(m, pointVirgule))) & masque;
             z; z &= z - 1)
            separateur(depuis + static_cast<size_t>(std::countr_zero(z)));
    };
    for (; i + 16 <= n; i += 16)
        seize(i, 0xFFFF);
    if (n >= 16 && i < n) {
        // For n = 20 the load starts at byte 4 and the mask 0xF000 keeps bytes 16 to 19.
        seize(n - 16, (0xFFFFu << (16 - (n - i))) & 0xFFFF);
        i = n;
    }
#endif
    for (; i < n; ++i) {
        t = t || octets[i] == 'T';
        if (octets[i] == ';')
            separateur(i);
    }
    // The last field has no separator after it, so an empty line counts as one empty field.
    separateur(n);
    c.nombre = nombre;
    c.aUnT = t;
}

} // namespace chart
