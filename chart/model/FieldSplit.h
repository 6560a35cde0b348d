#pragma once
// Splitting the lines of recording files into their ";" fields.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

// Every piece of texte between the separators, as copies; one piece for a text without any.
std::vector<std::string> Decoupe(std::string_view texte, char separateur);

// The fields of a data line as views, without allocating: the first kChamps are kept,
// the count is the line's own.
struct LineFields {
    static constexpr size_t kChamps = 8;
    std::array<std::string_view, kChamps> champ;
    size_t nombre = 0;
    bool aUnT = false; // the line holds a "T", as the words of a header line start
};
void DecoupeLigne(std::string_view ligne, LineFields& champs);

} // namespace chart
