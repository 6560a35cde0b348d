/*
 * Answers device-type questions from one constant table and turns 32-bit values into four bytes
 * and back. The name and both logger tests go through the same lookup, so one row settles what is
 * said of a code; a code without a row is no logger and gets the generic name.
 */
#include "foundation/General.h"

namespace General {

namespace {

enum Kind { Appareil, Logger, LoggerCarteSD };

struct DeviceTypeRow {
    int code;
    const char* nom;
    const char* nomK508 = nullptr; // null: same name in both editions
    Kind genre = Appareil;
};

// Codes 1, 19 and 20 are the loggers this program configures, 19 and 20 with an SD card.
constexpr DeviceTypeRow typesAppareil[] = {
    {1, "Tavro", "K508PT", Logger},
    {2, "Orbis L1"},
    {3, "Orbis L2"},
    {4, "Talvo"},
    {5, "Mireo"},
    {6, "Kasto"},
    {7, "Kasto PB"},
    {8, "Rendix"},
    {9, "Rendix PB"},
    {10, "Pelvan"},
    {11, "Zuno"},
    {12, "Quilo"},
    {13, "MireoMeter"},
    {14, ""},
    {15, "Orbis5-12"},
    {16, "Orbis12-24"},
    {18, "Trevo"},
    {19, "Tavro 33", "K508FPT", LoggerCarteSD},
    {20, "Tavro 33", "K508FPT", LoggerCarteSD},
    {23, "Kasto CV33"},
};

// The first row of the code; null for a code the table lacks.
const DeviceTypeRow* TypeDe(int64_t code)
{
    // Searched rather than indexed, as the codes have gaps, such as 17, 21 and 22.
    for (const DeviceTypeRow& t : typesAppareil) {
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

} // namespace

QString NomTypeAppareil(int64_t code, bool editionK508)
{
    const DeviceTypeRow* t = TypeDe(code);
    if (t == nullptr)
        return QStringLiteral("Generic Quenta");
    // Code 14 has a row with an empty name, so it gives an empty text, not the generic one.
    return QString::fromUtf8(editionK508 && t->nomK508 != nullptr ? t->nomK508 : t->nom);
}

bool EstLogger(int64_t code)
{
    const DeviceTypeRow* t = TypeDe(code);
    return t != nullptr && t->genre != Appareil;
}

bool AvecCarteSD(int64_t code)
{
    const DeviceTypeRow* t = TypeDe(code);
    return t != nullptr && t->genre == LoggerCarteSD;
}

std::array<uint8_t, 4> LongVersOctets(int32_t valeur)
{
    const auto u = static_cast<uint32_t>(valeur);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

int32_t OctetsVersLong(std::span<const uint8_t> octets)
{
    if (octets.size() != 4) {
        return 0;
    }
    // The upper bytes are widened to unsigned before shifting, since a top byte of 0x80 or more
    // would overflow a signed int: FE FF FF FF gives 0xFFFFFFFE, then -2.
    const uint32_t u =
        octets[0] | (uint32_t{octets[1]} << 8) | (uint32_t{octets[2]} << 16) | (uint32_t{octets[3]} << 24);
    return static_cast<int32_t>(u);
}

} // namespace General
