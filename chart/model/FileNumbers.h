#pragma once
// Numbers as the recording files write them: the PC's decimal separator of whichever PC
// wrote the file, so "." or ",", with the blanks the pulse field carries ("2 ").
#include <optional>
#include <string>
#include <string_view>

namespace chart {

// The number a field holds: blanks around it, an optional sign, digits with at most one
// "." or "," as the decimal separator, an optional exponent. Either separator is taken
// whatever the user's setting, so that a file written on a PC with the other setting
// still reads. No value for an empty field or any other text.
std::optional<double> LitNombre(std::string_view texte);
// The same, the number in valeur (left as it was when there is none); for the reading of a
// whole file, where a returned optional costs more than the number.
bool LitNombre(std::string_view texte, double& valeur);

// A field of a line read as LitNombre reads it, then, with cinqDecimales, rounded as
// ArrondiCinqDecimales rounds it; the bytes from the field's start up to finLigne, the
// field's end or beyond, may be read, so that its digits are read eight at a time.
bool LitNombreLigne(std::string_view champ, const char* finLigne, double& valeur, bool cinqDecimales);

// A number text with the user's decimal separator: "." turns every "," into "."; ","
// turns every "." into ","; any other separator gives "".
std::string TraiteSeparateur(std::string_view valeur, std::string_view separateur);

// The value that the display format "0.0####" shows of a field: at most five decimals,
// halves away from zero. A field of at most five decimals is its own value.
double ArrondiCinqDecimales(double valeur, std::string_view texte);

} // namespace chart
