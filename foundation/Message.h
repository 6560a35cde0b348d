#pragma once
// The texts of the windows: the message of a key in the chosen language, with the
// product word put for the connected device.
#include <QString>
#include <cstdint>

namespace Message {

// XML::LitMessage, then for a logger's device type (General::EstLogger) every "Tavro"
// (letter case included) becomes that type's product name in this edition.
QString TexteTraduit(const QString& langue, const QString& cle, int16_t typeAppareil, const QString& defaut);

} // namespace Message
