// The SD-card import: files the logger wrote on its card, joined into one recording.
#include "mainwindow/MainScreen.h"

#include "foundation/ProgramFolder.h"
#include "link/protocol/Version.h"
#include "service/readout/FichierEnregistrement.h"
#include "service/readout/ImportSD.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

void MainScreen::LireSD_Click()
{
    bool lu = false;
    Commandes.LitVersionTavro(lu);
    // No version read yet (0) goes on to the dialog.
    if (Etat.VersionAppareil > 0 && !liaison::AuMoins(Etat.VersionAppareil, liaison::kVersion211)) {
        ui::Ui().MsgBox(T(QStringLiteral("Vous devez lires les données avec le cordon USB")), ui::Boutons::OK,
                        ui::Icone::Information, Etat.NomTavro);
        return;
    }
    FichierSD.titre.clear();
    FichierSD.dossier = programfolder::path();
    FichierSD.nom = QStringLiteral("*.txt");
    FichierSD.filtre = QStringLiteral("(*.txt) (*.txt)");
    FichierSD.extensionDefaut = QStringLiteral("txt");
    const QStringList choix = ui::Ui().FichiersAOuvrir(FichierSD, true);
    if (choix.isEmpty() || service::ChoixSDRefuse(choix))
        return;

    const QString fichier = service::Horodatage(ui::Ui().Maintenant(), true) + QStringLiteral(".txt");
    const service::ResultatJonction r = service::JoindreFichiers(choix, programfolder::file(fichier));
    if (!r.reussi) {
        MessageFichier(r.fautif == programfolder::file(fichier)
                           ? QStringLiteral("Impossible d'écrire le fichier")
                           : QStringLiteral("Impossible de lire le fichier"),
                       QDir::toNativeSeparators(r.fautif), ui::Icone::Critique);
        return;
    }
    // The chosen file, or for several files their folder.
    setWindowTitle(QDir::toNativeSeparators(choix.size() == 1 ? choix.front()
                                                              : QFileInfo(choix.front()).absolutePath()));
    ui::Ui().MsgBox(TexteValeursStockees + u' ' + fichier, ui::Boutons::OK, ui::Icone::Information,
                    Etat.NomTavro);
    dialogues_.MontreTrace(*this, fichier);
}

} // namespace mainwindow
