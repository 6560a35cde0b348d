#include "platform/ui/QtUi.h"

#include "platform/ui/ActivationWatcher.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>

#include <vector>

namespace ui {

namespace {

struct BoutonQt {
    QMessageBox::StandardButton qt;
    Reponse reponse;
};

std::vector<BoutonQt> BoutonsQt(Boutons boutons)
{
    using B = QMessageBox;
    switch (boutons) {
    case Boutons::OK:
        return {{B::Ok, Reponse::OK}};
    case Boutons::OKAnnuler:
        return {{B::Ok, Reponse::OK}, {B::Cancel, Reponse::Annuler}};
    case Boutons::AbandonReessayerIgnorer:
        return {{B::Abort, Reponse::Abandon}, {B::Retry, Reponse::Reessayer}, {B::Ignore, Reponse::Ignorer}};
    case Boutons::OuiNonAnnuler:
        return {{B::Yes, Reponse::Oui}, {B::No, Reponse::Non}, {B::Cancel, Reponse::Annuler}};
    case Boutons::OuiNon:
        return {{B::Yes, Reponse::Oui}, {B::No, Reponse::Non}};
    case Boutons::ReessayerAnnuler:
        return {{B::Retry, Reponse::Reessayer}, {B::Cancel, Reponse::Annuler}};
    }
    return {{B::Ok, Reponse::OK}};
}

QMessageBox::Icon IconeQt(Icone icone)
{
    switch (icone) {
    case Icone::Critique:
        return QMessageBox::Critical;
    case Icone::Question:
        return QMessageBox::Question;
    case Icone::Exclamation:
        return QMessageBox::Warning;
    case Icone::Information:
        return QMessageBox::Information;
    case Icone::Aucune:
        break;
    }
    return QMessageBox::NoIcon;
}

void Prepare(QFileDialog& d, const FiltreFichiers& f)
{
    markServiceDialog(&d);
    d.setWindowTitle(f.titre);
    d.setDirectory(f.dossier);
    d.setNameFilter(f.filtre);
    d.setDefaultSuffix(f.extensionDefaut);
    if (!f.nom.isEmpty())
        d.selectFile(f.nom);
}

} // namespace

QWidget* QtUi::Proprietaire() const
{
    return proprietaire_ ? proprietaire_.data() : QApplication::activeWindow();
}

Reponse QtUi::MsgBox(const QString& texte, Boutons boutons, Icone icone, const QString& titre,
                     BoutonDefaut defaut)
{
    QMessageBox box(Proprietaire());
    markServiceDialog(&box);
    box.setWindowTitle(titre.isEmpty() ? QGuiApplication::applicationDisplayName() : titre);
    box.setText(texte);
    box.setIcon(IconeQt(icone));
    const auto liste = BoutonsQt(boutons);
    QMessageBox::StandardButtons ensemble;
    for (const auto& b : liste)
        ensemble |= b.qt;
    box.setStandardButtons(ensemble);
    box.setDefaultButton(liste[PlaceParDefaut(boutons, defaut)].qt);
    const int choisi = box.exec();
    for (const auto& b : liste) {
        if (choisi == b.qt)
            return b.reponse;
    }
    // Closed without a button (only possible where no button cancels).
    return liste.size() == 1 ? liste.front().reponse : Reponse::Annuler;
}

QStringList QtUi::FichiersAOuvrir(const FiltreFichiers& f, bool plusieurs)
{
    QFileDialog d(Proprietaire());
    Prepare(d, f);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(plusieurs ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return d.exec() == QDialog::Accepted ? d.selectedFiles() : QStringList();
}

QString QtUi::FichierAEnregistrer(const FiltreFichiers& f)
{
    QFileDialog d(Proprietaire());
    Prepare(d, f);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontConfirmOverwrite, f.ajout);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().front();
}

std::optional<QColor> QtUi::Couleur(const QColor& initiale)
{
    QColorDialog d(initiale, Proprietaire());
    markServiceDialog(&d);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.selectedColor();
}

void QtUi::ChangePointeur(Pointeur p)
{
    if (p == pointeur_)
        return;
    if (p == Pointeur::Sablier)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    pointeur_ = p;
}

void QtUi::Cede()
{
    // Loops yield at every step; the event loop itself runs at most every 5 ms, which
    // keeps the windows responsive without a pass over every pending event per exchange.
    if (dernierPassage_.isValid() && dernierPassage_.elapsed() < 5)
        return;
    QCoreApplication::processEvents();
    dernierPassage_.start();
}

void QtUi::Attend(int millisecondes)
{
    if (millisecondes > 0)
        QThread::msleep(static_cast<unsigned long>(millisecondes));
}

QDateTime QtUi::Maintenant() const
{
    return QDateTime::currentDateTime();
}

} // namespace ui
