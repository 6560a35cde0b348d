// The read-out of the recorded measurements into a recording file pair, one record per
// exchange, and its hand-over to the chart window.
#include "mainwindow/MainScreen.h"

#include "foundation/DecimalSeparator.h"
#include "foundation/ProgramFolder.h"
#include "link/protocol/Version.h"
#include "mainwindow/GuardedConnection.h"
#include "service/UsbReadoutLink.h"
#include "service/readout/ReadoutLoop.h"

#include <functional>
#include <utility>

namespace mainwindow {

namespace {

// The window's side of the loop: the progress bar and its label, the yield, the cancel.
class WindowProgress : public service::ReadoutProgress {
public:
    // suite: whether the read-out goes on.
    WindowProgress(QProgressBar& barre, QLabel& compte, std::function<bool()> suite)
        : barre_(barre), compte_(compte), suite_(std::move(suite))
    {
    }

    void Avance() override
    {
        // The bar stops one short of its maximum.
        if (barre_.maximum() > barre_.value() + 1)
            barre_.setValue(barre_.value() + 1);
        ui::Ui().Cede();
    }
    void Compte(int ecrits, int maximum) override
    {
        compte_.setText(QString::number(ecrits) + u'/' + QString::number(maximum));
    }
    bool Continue() override { return suite_(); }

private:
    QProgressBar& barre_;
    QLabel& compte_;
    std::function<bool()> suite_;
};

} // namespace

void MainScreen::ConnecteLecture()
{
    // A click during the read-out cancels it: the read-out holds the link, and the click
    // only clears its flag (a version read would open and close the link under it).
    ConnectGuarded(
        Occupation, LireValeurs, this, [this] { LireValeurs_Click(); },
        [this] {
            if (LectureEnCours)
                LitEnregistrements();
        });
    ConnectGuarded(Occupation, LireSD, this, [this] { LireSD_Click(); });
}

service::MeasurementConversion MainScreen::ConversionCourante() const
{
    service::MeasurementConversion c;
    c.etat = Etat;
    c.selections = Selections;
    c.pressionAbsolue = panneau_->pressionAbsolue();
    c.separateur = DecimalSeparator::LitSeparateurDecimal();
    return c;
}

void MainScreen::MessageFichier(const QString& cle, const QString& chemin, ui::IconKind icone)
{
    ui::Ui().MsgBox(T(cle) + u' ' + chemin, ui::Buttons::OK, icone, Etat.NomTavro);
}

void MainScreen::LireValeurs_Click()
{
    bool lu = false;
    Commandes.LitVersionTavro(lu);
    if (loggerlink::AuMoins(Etat.VersionAppareil, loggerlink::kVersion211)) {
        ui::Ui().MsgBox(T(QStringLiteral("Vous devez lires les données depuis la carte SD")), ui::Buttons::OK,
                        ui::IconKind::Information, Etat.NomTavro);
        return;
    }
    LitEnregistrements();
}

void MainScreen::LitEnregistrements()
{
    // The link's failure state starts afresh with the parameter read; the read-out's own
    // retries clear it after each miss.
    const QString absent = T(QStringLiteral("Tavro Absent"));
    if (LectureEnCours) {
        LectureEnCours = false; // the running read-out ends at its next pass
        return;
    }
    LectureEnCours = true;
    LireValeurs->setText(T(QStringLiteral("Annuler Lecture")));
    const ui::PointerShape pointeur = ui::Ui().PointeurActuel();
    ui::Ui().ChangePointeur(ui::PointerShape::Defaut);
    const auto retourAuRepos = [&] {
        LectureEnCours = false;
        LireValeurs->setText(T(QStringLiteral("LireValeurs")));
        ui::Ui().ChangePointeur(pointeur);
    };

    Lire_Parametres();
    if (Etat.TimeOut) {
        retourAuRepos();
        return;
    }

    const QString base = service::Horodatage(ui::Ui().Maintenant(), true);
    service::RecordingFiles fichiers(ConversionCourante());
    const QString echec = fichiers.Cree(programfolder::path(), base, panneau_->texteUnite());
    if (!echec.isEmpty()) {
        retourAuRepos();
        MessageFichier(QStringLiteral("Impossible de créer le fichier"), echec, ui::IconKind::Critique);
        return;
    }
    Nom_Fichier = base;
    ProgressBar2->show();
    ProgressBar2->setValue(ProgressBar2->minimum());
    Infos->show();

    // A second click or an activation of the window clears the flag; Quit asks the hold
    // to cancel.
    WindowProgress suivi(*ProgressBar2, *Infos,
                         [this] { return LectureEnCours && !Occupation.cancelRequested(); });
    const int maximum = ProgressBar2->maximum();
    service::ReadoutEnd fin;
    int perdus = 0;
    {
        service::UsbReadoutLink lien(Usb, Etat, absent); // the link, open for the loop alone
        service::ReadoutLoop lecture(
            lien, suivi, [&fichiers](const service::MeasurementLine& l) { return fichiers.Ecrit(l); },
            maximum);
        fin = lecture.Execute();
        perdus = lecture.EnregistrementsPerdus();
    }
    const QString fichier = base + QStringLiteral(".txt");

    if (fin == service::ReadoutEnd::Abandon || fin == service::ReadoutEnd::EcritureImpossible) {
        // The link has shown its message, or a file could not be written: the files keep
        // their whole lines, and no chart opens on a recording known to be cut short.
        const QString nonEcrit = fichiers.Abandonne();
        retourAuRepos();
        if (fin == service::ReadoutEnd::EcritureImpossible || !nonEcrit.isEmpty()) {
            ProgressBar2->hide();
            Infos->hide();
            MessageEcritureImpossible(nonEcrit, fichiers.LignesConservees());
        } else {
            MessageFinLecture(fichier, fin, fichiers.LignesConservees(), perdus);
        }
        return;
    }
    const QString nonEcrit = fichiers.Termine();
    ui::Ui().ChangePointeur(pointeur);
    ProgressBar2->hide();
    Infos->hide();
    LectureEnCours = false;
    LireValeurs->setText(T(QStringLiteral("Lire les valeurs")));
    if (!nonEcrit.isEmpty()) {
        MessageEcritureImpossible(nonEcrit, fichiers.LignesConservees());
        return;
    }
    dialogues_.CommentairesTrace(*this, fichier,
                                 panneau_->commentaire() + QStringLiteral("\r\n") + TexteParametres);
    Infos->setText(QString::number(maximum) + u'/' + QString::number(maximum));
    MessageFinLecture(fichier, fin, fichiers.LignesConservees(), perdus);
    // Ended by Quit or the close box: the program is closing, so the chart would only
    // flash up; the message has named the file.
    if (!fermetureDemandee_)
        dialogues_.MontreTrace(*this, fichier);
}

void MainScreen::MessageFinLecture(const QString& fichier, service::ReadoutEnd fin, int64_t conservees,
                                   int perdus)
{
    // A recording cut short or with holes says so, with its counts, so that it is never
    // taken for the whole memory of the logger.
    QString texte = TexteValeursStockees + u' ' + fichier;
    const bool complete = fin == service::ReadoutEnd::FinDesDonnees;
    if (!complete)
        texte +=
            QStringLiteral("\r\n") +
            TexteOuCle(QStringLiteral(
                "Lecture interrompue, l'enregistrement est incomplet. Enregistrements dans le fichier :")) +
            u' ' + QString::number(conservees);
    if (perdus > 0)
        texte += QStringLiteral("\r\n") +
                 TexteOuCle(QStringLiteral("Enregistrements qui n'ont pas pu être lus :")) + u' ' +
                 QString::number(perdus);
    ui::Ui().MsgBox(texte, ui::Buttons::OK,
                    complete && perdus == 0 ? ui::IconKind::Information : ui::IconKind::Exclamation,
                    Etat.NomTavro);
}

void MainScreen::MessageEcritureImpossible(const QString& chemin, int64_t conservees)
{
    ui::Ui().MsgBox(T(QStringLiteral("Impossible d'écrire le fichier")) + u' ' + chemin +
                        QStringLiteral("\r\n") + TexteOuCle(QStringLiteral("Enregistrements conservés :")) +
                        u' ' + QString::number(conservees),
                    ui::Buttons::OK, ui::IconKind::Critique, Etat.NomTavro);
}

} // namespace mainwindow
