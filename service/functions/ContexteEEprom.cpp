/*
 * Turns a raw EEPROM image into dump text by way of one table of cells, and decodes the reset
 * counter. LignesContexte prints the raw bytes, then walks the table and has Valeur format each
 * labelled cell according to its kind, from the number NonSigne assembles. A new dump line
 * therefore needs only a label in the table, provided Valeur returns text for that kind.
 */
#include "service/functions/ContexteEEprom.h"

#include "foundation/Gestion_Date.h"
#include "foundation/UserNumber.h"
#include "foundation/Windows1252.h"
#include "link/protocol/Version.h"

namespace service {

namespace {

using G = CellKind;

// Rows follow each other without gap or overlap: {5, 2} is followed by offset 7, and the last one
// ends at 129 + 895 = 1024. Splitting a cell must keep that sum. A null label keeps a cell out of
// the dump.
constexpr ContextCell kCellules[] = {
    {0, 1, G::NonDecode, nullptr},
    {1, 4, G::Nombre, " N° serie : "},
    {5, 2, G::Hexa, " Tag : "},
    {7, 4, G::Date, " Date du dernier reset : "},
    {11, 2, G::Nombre, " Nombre de reset : "},
    {13, 4, G::Date, " Date dernière mesure Batterie : "},
    {17, 2, G::Tension, " Tension Batterie (V) : "},
    {19, 4, G::Date, " Date de démarrage : "},
    {23, 4, G::Date, " Date courante : "},
    {27, 4, G::Date, " Date de mesure : "},
    {31, 1, G::Nombre, " Nb de mesure : "},
    {32, 2, G::Nombre, " page ecriture : "},
    {34, 2, G::Nombre, " buffer ecriture : "},
    {36, 2, G::Nombre, " page depart : "},
    {38, 2, G::Nombre, " buffer depart : "},
    {40, 2, G::Nombre, " page lecture : "},
    {42, 2, G::Nombre, " buffer lecture : "},
    {44, 1, G::Nombre, " Mode : "},
    {45, 2, G::Nombre, " Interval de stockage  : "},
    {47, 2, G::Nombre, " Interval de mesure : "},
    {49, 1, G::Nombre, " nb mesures avant : "},
    {50, 2, G::Nombre, " seuil 1 : "},
    {52, 2, G::Nombre, " seuil 2 : "},
    {54, 1, G::Nombre, " etat trigger : "},
    {55, 1, G::Echelle, " echelle capteur : "},
    {56, 2, G::Nombre, " temps ms : "},
    {58, 2, G::Nombre, " temps s : "},
    {60, 2, G::Nombre, " duree stockage : "},
    {62, 2, G::Nombre, " duree mesure : "},
    {64, 1, G::Nombre, " etat : "},
    {65, 2, G::Nombre, " code pin : "},
    {67, 1, G::Nombre, " Mode etalonnage : "},
    {68, 2, G::Nombre, " valeur etalonnage 1 : "},
    {70, 2, G::NonDecode, nullptr},
    {72, 2, G::Nombre, " valeur etalonnage 2 : "},
    {74, 2, G::NonDecode, nullptr},
    {76, 4, G::Date, " date etalonnage : "},
    {80, 1, G::Echelle, " echelle capteur etalonnage : "},
    {81, 14, G::Texte, " commentaire : "},
    {95, 4, G::Signe, " Correction temps toutes les (s) : "},
    {99, 13, G::NonDecode, nullptr},
    {112, 4, G::Reel, nullptr},      // pulse weight
    {116, 1, G::NonDecode, nullptr}, // clock display: 0 = 12 h, else 24 h
    {117, 8, G::NonDecode, nullptr}, // pulse unit text, blank-padded
    {125, 4, G::Reel, nullptr},      // flow time base
    {129, 895, G::NonDecode, nullptr},
};

constexpr double kVoltsParPoint = 0.0266666;

uint32_t NonSigne(const ContextImage& image, const ContextCell& c)
{
    uint32_t v = 0;
    // Starts from the last byte, the most significant: 0x34, 0x12 gives 0x12, then 0x1234. In
    // cells wider than four bytes the upper ones shift out, which does no harm for text, as Valeur
    // reads that from the image itself.
    for (int i = c.largeur - 1; i >= 0; --i)
        v = v << 8 | image[c.offset + i];
    return v;
}

QString Valeur(const ContextImage& image, const ContextCell& c, const QStringList& echelles)
{
    const uint32_t v = NonSigne(image, c);
    switch (c.genre) {
    case G::Nombre:
        return QString::number(v);
    case G::Hexa:
        return QString::number(v, 16).toUpper();
    case G::Date:
        return Gestion_Date::SecondesEnDate(v);
    case G::Tension:
        // A raw 300 gives 7.99998 V, which rounds to 8 at two decimals.
        return usernumber::fixed(v * kVoltsParPoint, 2, false);
    case G::Echelle:
        // The upper four bits are the list index: 0x35 is 53, and 53 / 16 = 3. An index past the
        // end of the list gives an empty text.
        return echelles.value(static_cast<qsizetype>(v / 16));
    case G::Texte:
        // The length is passed because the cell need not end with a zero byte.
        return ansi::decode(std::string_view(reinterpret_cast<const char*>(image.data() + c.offset),
                                             static_cast<size_t>(c.largeur)));
    case G::Signe:
        // Same 32 bits read as signed: 0xFFFFFFFE prints as -2.
        return QString::number(static_cast<int32_t>(v));
    case G::NonDecode:
    case G::Reel:
        break;
    }
    return {};
}

} // namespace

std::span<const ContextCell> CellulesContexte()
{
    return kCellules;
}

QStringList LignesContexte(const ContextImage& image, const QStringList& echelles)
{
    QStringList lignes;
    // 1024 / 8 gives 128 lines, each led by the offset of its first byte, so the second starts
    // with "8:".
    for (int bloc = 0; bloc < kTailleContexte; bloc += 8) {
        QString l = QString::number(bloc) + u':';
        for (int i = 0; i < 8; ++i)
            l += QString::number(image[bloc + i]) + u' ';
        lignes << l;
    }
    lignes << QString();
    for (const ContextCell& c : kCellules) {
        if (c.libelle)
            lignes << QStringLiteral("Ofs - ") + QString::number(c.offset) + QString::fromUtf8(c.libelle) +
                          Valeur(image, c, echelles);
    }
    lignes << QString();
    return lignes;
}

ResetCounter DecodeResets(std::span<const uint8_t, 8> o)
{
    // Bytes 10, 27, 00, 00 in hexadecimal give 0x2710, or 10000 seconds. The casts come before the
    // shifts because a byte promoted to int could reach the sign bit when moved up by 24. Bytes 6
    // and 7 are not used.
    return {static_cast<uint16_t>(o[5] << 8 | o[4]), static_cast<uint32_t>(o[3]) << 24 |
                                                         static_cast<uint32_t>(o[2]) << 16 |
                                                         static_cast<uint32_t>(o[1]) << 8 | o[0]};
}

bool ResetsEnFlash(double versionAppareil)
{
    return !loggerlink::AuMoins(versionAppareil, loggerlink::kVersion2096);
}

} // namespace service
