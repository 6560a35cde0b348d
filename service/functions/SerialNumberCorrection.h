#pragma once
// The typed serial number and clock-correction period, turned into what their frames
// carry (commands 5 and 31).
#include <QString>
#include <cstdint>
#include <optional>

namespace service {

// The two refusals are fixed French texts.
inline constexpr const char* kSerieInvalide = "Le n° de série n'est pas valide";
inline constexpr const char* kSerieTropGrand = "Le n° de série est trop grand (> 32 bits)";

// A number in the user's locale from 0 to 2147483647, a fraction rounded halves to even;
// else the refusal's text. A negative number is not valid.
struct TypedSerialNumber {
    std::optional<uint32_t> numero;
    QString refus;
};
TypedSerialNumber LitNumeroSerieSaisi(const QString& texte);

// The correction value v = 1 / ((1/x - 1/8) x 8) rounded to a whole number (halves to
// even), that is x / (8 - x); x = 8 gives 0.
struct TypedCorrection {
    enum class Issue {
        Rien,        // empty, not a number, or 0: nothing happens
        HorsLimites, // v does not fit the signed 32 bits of the frame
        Valeur,
    } issue = Issue::Rien;
    int32_t valeur = 0;
};
TypedCorrection CalculeCorrection(const QString& periodeTexte);

} // namespace service
