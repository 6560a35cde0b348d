#pragma once
// The texts of the windows: the message of a key in the chosen language, with the
// product word put for the connected device.
#include <QString>
#include <cstdint>
#include <functional>

namespace Message {

// XML::LitMessage, then for a logger's device type (General::EstLogger) every "Tavro"
// (letter case included) becomes that type's product name in this edition.
QString TexteTraduit(const QString& langue, const QString& cle, int16_t typeAppareil, const QString& defaut);

// A window's translator (ui::Translator): TexteTraduit in langue for the device type
// typeAppareil, both read at each lookup (the device list probes other devices while it
// is open), so both must outlive it.
std::function<QString(const QString& cle, const QString& defaut)> Translate(const QString& langue,
                                                                            const int32_t& typeAppareil);
void Translate(QString&&, const int32_t&) = delete;
void Translate(const QString&, int32_t&&) = delete;

} // namespace Message
