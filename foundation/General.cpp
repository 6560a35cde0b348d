#include "foundation/General.h"

namespace General {

namespace {

struct TypeAppareil {
    int code;
    const char* nom;
    const char* nomK508; // null: same name in both editions
};

constexpr TypeAppareil typesAppareil[] = {
    {1, "Tavro", "K508PT"},      {2, "Orbis L1", nullptr},    {3, "Orbis L2", nullptr},
    {4, "Talvo", nullptr},       {5, "Mireo", nullptr},       {6, "Kasto", nullptr},
    {7, "Kasto PB", nullptr},    {8, "Rendix", nullptr},      {9, "Rendix PB", nullptr},
    {10, "Pelvan", nullptr},     {11, "Zuno", nullptr},       {12, "Quilo", nullptr},
    {13, "MireoMeter", nullptr}, {14, "", nullptr},           {15, "Orbis5-12", nullptr},
    {16, "Orbis12-24", nullptr}, {18, "Trevo", nullptr},      {19, "Tavro 33", "K508FPT"},
    {20, "Tavro 33", "K508FPT"}, {23, "Kasto CV33", nullptr},
};

} // namespace

QString NomTypeAppareil(int64_t code, bool editionK508)
{
    for (const TypeAppareil& t : typesAppareil) {
        if (t.code == code) {
            return QString::fromUtf8(editionK508 && t.nomK508 != nullptr ? t.nomK508 : t.nom);
        }
    }
    return QStringLiteral("Generic Quenta");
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
    const uint32_t u =
        octets[0] | (uint32_t{octets[1]} << 8) | (uint32_t{octets[2]} << 16) | (uint32_t{octets[3]} << 24);
    return static_cast<int32_t>(u);
}

} // namespace General
