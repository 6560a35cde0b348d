#pragma once
// The production report: one record of 22 lines appended to the order's .log file in
// the program folder, copying what the main window shows of the connected logger.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace service {

// The main window's captions and texts that a record copies, as they are on screen.
struct ScreenReadings {
    QString LabelVersion, Version;
    QString LabelNumeroSerie, NumeroSerie;
    QString Label2, DateCourante;
    QString LabelTensionPile, TensionPile;
    QString Label1, Echelle;        // the scale list's current text
    std::array<QString, 5> Resumes; // ResumeAcquisition, ResumeBuffer, ResumeSeuil,
                                    // ResumePeriodeTrigger, ResumeMonoCoup
    QString Label4, Commentaire;
};

// Product name and version rest of line 7, from the Version caption: "--" names type 1
// followed by "--"; "(20) 2.112" names type 20 followed by " 2.112". Any other caption
// (the device list's "<product> = 1 20-98", or an empty one) already says what it is and
// stands as it is.
QString VersionDuReleve(const QString& captionVersion, bool editionK508);

// The present date and time in the system's general form: short date, then the time.
QString TexteDateGenerale(const QDateTime& maintenant);

// The 22 lines of one record. Line breaks typed in the comments go into the file as
// CR LF, within line 21.
QStringList LignesRapport(const QString& maintenant, const QString& legendeCommande, const QString& commande,
                          const ScreenReadings& releve, const QString& commentaires, bool editionK508);

// The report file of an order number: <dossier>/<commande>.log, without a second ".log"
// when the number holds one in any letter case. No value when the number holds a path
// separator, ".." or a control character: it must name a file of the program folder.
std::optional<QString> FichierRapport(const QString& dossier, const QString& commande);

} // namespace service
