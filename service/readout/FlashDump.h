#pragma once
// The logger's flash read record by record, by page and byte offset: the page dump into a
// .dmp text file, and the texts of a single record as the maintenance boxes show and take
// them. Neither checks parity: a dump shows every record as stored.
//
// Dump file, ANSI, CR LF:
//   page;buffer;Date Heure;Valeur;Pression;unité
//   <seconds>; <date text>;<raw>;<pressure>;;<pulse field>;     (one line per record)
#include "foundation/AnsiTextFile.h"
#include "service/readout/EnregistrementMesure.h"
#include "service/readout/RecordingFile.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace service {

// 66 records of 8 bytes at offsets 0, 8 ... 520.
inline constexpr int kEnregistrementsParPage = 66;
inline constexpr int kTailleEnregistrement = 8;

// A page or offset typed in a box: a whole number from 0 to 65535, blanks around it
// allowed; anything else has no value.
std::optional<uint16_t> AdresseFlash(const QString& texte);

// The raw record text: each byte in decimal, preceded by one blank.
QString TexteBrut(const EnregistrementMesure& e);
// The raw record text read back: pieces 1 to 8 of the text split at blanks (piece 0, the
// part before the first blank, is skipped). No value unless all eight are whole numbers
// from 0 to 255.
std::optional<EnregistrementMesure> ValeursBrutes(const QString& texte);

// The pressure of a raw sample without calibration and absolute offset, as the dump and
// the single-record box show it.
QString TextePressionBrute(const MeasurementConversion& conversion, uint16_t echantillon);

// The same for every sample, worked out once for a dump.
class RawPressures {
public:
    explicit RawPressures(const MeasurementConversion& conversion);
    // In the ANSI code page, as the dump file holds it.
    const std::string& Texte(uint16_t echantillon) const { return textes_[echantillon % kNombrePoints]; }

private:
    std::array<std::string, kNombrePoints> textes_;
};

// "<date text>-<raw>-<pressure>  <unit>-<pulse field>".
QString TexteDecode(const EnregistrementMesure& e, const MeasurementConversion& conversion,
                    const QString& unite);

QString EnteteVidage();

struct DumpResult {
    bool complet = false; // every record read and every byte written
    bool lectureEchouee = false;
    uint16_t page = 0; // where the failed read was
    uint16_t offset = 0;
    int lignes = 0;
};

class FlashDump {
public:
    // No value: the logger did not answer.
    using Lecture = std::function<std::optional<EnregistrementMesure>(uint16_t page, uint16_t offset)>;
    // Before each read: yields; false when the dump was cancelled.
    using Cession = std::function<bool()>;
    // After each line: the progress step.
    using Etape = std::function<void()>;

    explicit FlashDump(const MeasurementConversion& conversion);

    // Creates (or replaces) the dump file; false when it can't be created.
    bool Cree(const QString& chemin);
    // Pages premiere to derniere (premiere <= derniere); stops at the first failed read,
    // and always closes the file. A cancel ends it as after the last page: complete with
    // the lines read so far.
    DumpResult Vide(uint16_t premiere, uint16_t derniere, const Lecture& lit, const Cession& cede,
                    const Etape& progresse);

private:
    RawPressures pressions_;
    DateTexts dates_;
    ansi::TextFileWriter fichier_;
};

} // namespace service
