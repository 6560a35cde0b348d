/*
 * Dumps flash records to a text file and converts single records to and from text. A FlashDump
 * works out its pressure texts on construction; Cree must then open the file before Vide writes to
 * it. For each record, Vide asks cede for leave, reads through lit, writes one line and reports
 * progress. Reading and cancelling are left to the caller's functions.
 */
#include "service/readout/FlashDump.h"

#include "foundation/NumberText.h"
#include "foundation/Windows1252.h"
#include "link/protocol/PressureConversion.h"

#include <QStringList>

namespace service {

std::optional<uint16_t> AdresseFlash(const QString& texte)
{
    bool ok = false;
    const uint valeur = texte.trimmed().toUInt(&ok, 10);
    if (!ok || valeur > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(valeur);
}

QString TexteBrut(const EnregistrementMesure& e)
{
    QString texte;
    for (uint8_t o : e)
        texte += u' ' + QString::number(o);
    return texte;
}

std::optional<EnregistrementMesure> ValeursBrutes(const QString& texte)
{
    // Eight bytes written by TexteBrut give nine pieces, the first empty. Pieces after the ninth
    // are ignored, but a doubled blank among the values leaves an empty piece, which is refused.
    const QStringList pieces = texte.split(u' ');
    if (pieces.size() < 1 + kTailleEnregistrement)
        return std::nullopt;
    EnregistrementMesure e{};
    for (int i = 0; i < kTailleEnregistrement; ++i) {
        bool ok = false;
        const uint valeur = pieces[i + 1].toUInt(&ok, 10);
        if (!ok || valeur > 255)
            return std::nullopt;
        e[static_cast<std::size_t>(i)] = static_cast<uint8_t>(valeur);
    }
    return e;
}

QString TextePressionBrute(const MeasurementConversion& c, uint16_t echantillon)
{
    return numbertext::shortestText(
        loggerlink::Donne_Pression(c.etat, c.selections, echantillon, false, false), c.separateur);
}

RawPressures::RawPressures(const MeasurementConversion& c)
{
    // The conversion is used only here, so later changes to its settings do not reach the dump.
    for (std::size_t i = 0; i < kNombrePoints; ++i)
        textes_[i] = ansi::encodeString(TextePressionBrute(c, static_cast<uint16_t>(i)));
}

QString TexteDecode(const EnregistrementMesure& e, const MeasurementConversion& conversion,
                    const QString& unite)
{
    const Mesure m = DecodeMesure(e);
    DateTexts dates;
    // The date text comes as ANSI bytes and must be decoded before it joins a QString.
    return ansi::decode(dates.Texte(m.temps)) + u'-' + QString::number(m.echantillon) + u'-' +
           TextePressionBrute(conversion, m.echantillon) + QStringLiteral("  ") + unite + u'-' +
           QString::number(m.impulsion);
}

QString EnteteVidage()
{
    return QStringLiteral("page;buffer;Date Heure;Valeur;Pression;unité");
}

FlashDump::FlashDump(const MeasurementConversion& conversion) : pressions_(conversion) {}

bool FlashDump::Cree(const QString& chemin)
{
    if (!fichier_.open(chemin, ansi::TextFileWriter::Mode::Create))
        return false;
    fichier_.writeLine(EnteteVidage());
    return true;
}

DumpResult FlashDump::Vide(uint16_t premiere, uint16_t derniere, const Lecture& lit, const Cession& cede,
                           const Etape& progresse)
{
    DumpResult r;
    std::string ligne;
    bool annule = false;
    // page is an int on purpose: a uint16_t would wrap from 65535 to 0 and never pass a derniere
    // of 65535. The flags are tested here because a break below leaves only the inner loop.
    for (int page = premiere; page <= derniere && !r.lectureEchouee && !annule; ++page) {
        for (int n = 0; n < kEnregistrementsParPage; ++n) {
            const auto p = static_cast<uint16_t>(page);
            const auto offset = static_cast<uint16_t>(n * kTailleEnregistrement);
            if (!cede()) {
                annule = true;
                break;
            }
            const std::optional<EnregistrementMesure> e = lit(p, offset);
            if (!e) {
                r.lectureEchouee = true;
                r.page = p;
                r.offset = offset;
                break;
            }
            const Mesure m = DecodeMesure(*e);
            // A pressure record at second 60 with sample 512 gives "60;
            // <date>;512;<pressure>;;0;".
            ligne = std::to_string(m.temps);
            ligne += "; ";
            ligne += dates_.Texte(m.temps);
            ligne += ';';
            ligne += std::to_string(m.echantillon);
            ligne += ';';
            ligne += pressions_.Texte(m.echantillon);
            ligne += ";;";
            ligne += std::to_string(m.impulsion);
            ligne += ';';
            fichier_.writeLineBytes(ligne);
            ++r.lignes;
            progresse();
        }
    }
    // close() stands first so that it runs even after a failed read; the other way round, && would
    // skip it.
    r.complet = fichier_.close() && !r.lectureEchouee;
    return r;
}

} // namespace service
