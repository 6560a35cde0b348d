#pragma once
// ContexteEEprom: the logger's 1024-byte internal EEPROM, where it keeps its working
// state. Multi-byte cells are little-endian; times are logger seconds. The one table of
// its cells is here; the context dump "Contexte.txt" and the reset counter read it.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <span>

namespace service {

inline constexpr int kTailleContexte = 1024;
using ContextImage = std::array<uint8_t, kTailleContexte>;

// How the dump shows a cell; NonDecode cells have no dump line.
enum class CellKind {
    NonDecode,
    Nombre,  // unsigned decimal (1, 2 or 4 bytes)
    Hexa,    // upper-case hexadecimal without leading zeros
    Date,    // date-and-time text of the unsigned count
    Tension, // raw x 0.0266666 volts, "#.00"
    Echelle, // entry (byte / 16) of the sensor-scale list
    Texte,   // each byte as its ANSI character
    Signe,   // signed decimal
    Reel,    // 32-bit IEEE single
};

struct ContextCell {
    uint16_t offset;
    uint16_t largeur;
    CellKind genre;
    const char* libelle; // dump label (UTF-8), blanks included; nullptr for NonDecode
};

// Every cell, in offset order, covering all 1024 bytes.
std::span<const ContextCell> CellulesContexte();

// Cells that other parts of the program read or write by address.
inline constexpr uint16_t kCelluleDernierReset = 7;
inline constexpr uint16_t kCelluleCorrectionTemps = 95;

// The lines of the dump file: 128 raw lines, an empty one, one per labelled cell, an
// empty one. echelles: the texts of the sensor-scale list, by index.
QStringList LignesContexte(const ContextImage& image, const QStringList& echelles);

// The reset counter from its 8 bytes: the EEPROM from cell 7 on, or flash page 0 offset
// 0 below firmware 2.096 (date LE32 in bytes 0-3, count LE16 in bytes 4-5).
struct ResetCounter {
    uint16_t nombre;
    uint32_t dernier; // logger seconds
};
ResetCounter DecodeResets(std::span<const uint8_t, 8> octets);
// Below firmware 2.096 the counter sits in flash page 0.
bool ResetsEnFlash(double versionAppareil);

} // namespace service
