#pragma once
// The recording file pair of a read-out, in the program folder: <stamp>.txt for the
// records that pass the parity check and <stamp>.err for those that fail it, both with the
// same header, text in the ANSI code page with CR LF line ends and the user's decimal
// separator. The chart window reads the .txt file back (chart/), so its layout is fixed:
//
//   Temps;Date Heure;Valeur;Pression;<unit>;comptage;M3/sec.
//   <seconds><ms, 3 digits>;<date text>:<ms, 3 digits>;<raw>;<pressure>;;0;       pressure
//   <seconds><ms, 3 digits>;<date text>:<ms>;<raw>;<pressure>;;<rate> ;           pulse
#include "foundation/AnsiTextFile.h"
#include "link/protocol/DeviceState.h"
#include "service/readout/Grouping.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <string>

namespace service {

// "year-MM-dd-hh-mm-ss" with two digits for the five last fields, or "year-M-d-h-m-s"
// with plain numbers.
QString Horodatage(const QDateTime& instant, bool deuxChiffres);

// The header line of both files.
QString EnteteEnregistrement(const QString& unite);

// The date texts of record times ("<short date> HH:mm:ss", Gestion_Date), in the ANSI
// code page; the date part is worked out once per day.
class DateTexts {
public:
    const std::string& Texte(int64_t secondes);

private:
    int64_t jour_ = -1;
    std::string prefixe_; // "<short date> "
    bool valide_ = false;
    int64_t seconde_ = -1;
    std::string texte_;
};

// How a recording's numbers are converted and written, fixed when the read-out starts so
// that one file never mixes units under one header.
struct MeasurementConversion {
    loggerlink::DeviceState etat;      // calibration
    loggerlink::Selections selections; // unit and scale
    bool pressionAbsolue = false;      // the .err pressure lines take the absolute offset off
    QString separateur = QStringLiteral(".");
};

// One line of the pair, without its line end.
class RecordingLines {
public:
    explicit RecordingLines(const MeasurementConversion& conversion);
    // Appends the line of l to out.
    void Ligne(const MeasurementLine& l, std::string& out);

private:
    std::array<std::string, kNombrePoints> pressionBonne_;  // by raw sample, .txt rule
    std::array<std::string, kNombrePoints> pressionErreur_; // .err pressure lines
    QString separateur_;
    DateTexts dates_;
};

class RecordingFiles {
public:
    explicit RecordingFiles(const MeasurementConversion& conversion);

    // Creates (or replaces) dossier/base.txt and dossier/base.err and writes the header
    // to both. Empty on success, else the path of the file that could not be created or
    // take its header (neither file is then left behind).
    QString Cree(const QString& dossier, const QString& base, const QString& unite);
    // false once a write to either file failed: that file then ends at its last whole line.
    bool Ecrit(const MeasurementLine& l);
    // Normal end: "End Parity Control" ends the .err file, without a line end; both
    // closed. Empty when every byte reached both files, else the path of one that failed.
    QString Termine();
    // Abort, or a failed write: both closed as they stand, whole lines only. Empty as for
    // Termine.
    QString Abandonne();
    // Once closed: the record lines the two files hold.
    int64_t LignesConservees() const;

private:
    QString Ferme();

    RecordingLines lignes_;
    ansi::TextFileWriter txt_;
    ansi::TextFileWriter err_;
    QString cheminTxt_;
    QString cheminErr_;
    std::string ligne_;
};

} // namespace service
