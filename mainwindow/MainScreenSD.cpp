// The SD-card import: files the logger wrote on its card, joined into one recording.
#include "mainwindow/MainScreen.h"

#include "foundation/ProgramFolder.h"
#include "link/protocol/Version.h"
#include "service/readout/RecordingFile.h"
#include "service/readout/SdImport.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

void MainScreen::LireSD_Click()
{
    bool lu = false;
    // Called for its effect on Etat.VersionAppareil, tested next; lu itself is not looked at.
    Commandes.LitVersionTavro(lu);
    // No version read yet (0) goes on to the dialog.
    if (Etat.VersionAppareil > 0 && !loggerlink::AuMoins(Etat.VersionAppareil, loggerlink::kVersion211)) {
        ui::Ui().MsgBox(T(QStringLiteral("Vous devez lires les données avec le cordon USB")), ui::Buttons::OK,
                        ui::IconKind::Information, Etat.NomTavro);
        return;
    }
    FichierSD.titre.clear();
    FichierSD.dossier = programfolder::path();
    FichierSD.nom = QStringLiteral("*.txt");
    FichierSD.filtre = QStringLiteral("(*.txt) (*.txt)");
    FichierSD.extensionDefaut = QStringLiteral("txt");
    const QStringList choix = ui::Ui().FichiersAOuvrir(FichierSD, true);
    // A cancelled dialog gives an empty list and ends here without a message, as does a choice
    // that ChoixSDRefuse turns down.
    if (choix.isEmpty() || service::ChoixSDRefuse(choix))
        return;

    // A bare name built from the current time. The join gets it with the program folder in front;
    // the closing message and the chart window get it as it is.
    const QString fichier = service::Horodatage(ui::Ui().Maintenant(), true) + QStringLiteral(".txt");
    const service::JoinResult r = service::JoindreFichiers(choix, programfolder::file(fichier));
    if (!r.reussi) {
        // The path at fault tells which side failed: if it is the destination, writing failed,
        // otherwise one of the chosen files could not be read. The test needs the destination
        // built exactly as it was for the join.
        MessageFichier(r.fautif == programfolder::file(fichier)
                           ? QStringLiteral("Impossible d'écrire le fichier")
                           : QStringLiteral("Impossible de lire le fichier"),
                       QDir::toNativeSeparators(r.fautif), ui::IconKind::Critique);
        return;
    }
    // The chosen file, or for several files their folder.
    setWindowTitle(QDir::toNativeSeparators(choix.size() == 1 ? choix.front()
                                                              : QFileInfo(choix.front()).absolutePath()));
    ui::Ui().MsgBox(TexteValeursStockees + u' ' + fichier, ui::Buttons::OK, ui::IconKind::Information,
                    Etat.NomTavro);
    dialogues_.MontreTrace(*this, fichier);
}

} // namespace mainwindow
