/*
 * Runs each request as a modal Qt dialog and turns the result into the program's own answer types.
 * Every dialog lives on the stack of its call, belongs to the window Proprietaire() gives, and
 * goes through markServiceDialog before exec(). A message box works from one list of button and
 * answer pairs, which sets the buttons shown, the default and the meaning of the result. Between
 * calls only the owner, the pointer state and the time of the last event pass are kept.
 */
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

struct QtButton {
    QMessageBox::StandardButton qt;
    BoxAnswer reponse;
};

// The order must match ReponsesDe in UiServices.cpp: PlaceParDefaut checks its place against that
// list, and MsgBox then uses it as an index into this one.
std::vector<QtButton> BoutonsQt(Buttons boutons)
{
    using B = QMessageBox;
    switch (boutons) {
    case Buttons::OK:
        return {{B::Ok, BoxAnswer::OK}};
    case Buttons::OKAnnuler:
        return {{B::Ok, BoxAnswer::OK}, {B::Cancel, BoxAnswer::Annuler}};
    case Buttons::AbandonReessayerIgnorer:
        return {{B::Abort, BoxAnswer::Abandon},
                {B::Retry, BoxAnswer::Reessayer},
                {B::Ignore, BoxAnswer::Ignorer}};
    case Buttons::OuiNonAnnuler:
        return {{B::Yes, BoxAnswer::Oui}, {B::No, BoxAnswer::Non}, {B::Cancel, BoxAnswer::Annuler}};
    case Buttons::OuiNon:
        return {{B::Yes, BoxAnswer::Oui}, {B::No, BoxAnswer::Non}};
    case Buttons::ReessayerAnnuler:
        return {{B::Retry, BoxAnswer::Reessayer}, {B::Cancel, BoxAnswer::Annuler}};
    }
    return {{B::Ok, BoxAnswer::OK}};
}

QMessageBox::Icon IconeQt(IconKind icone)
{
    switch (icone) {
    case IconKind::Critique:
        return QMessageBox::Critical;
    case IconKind::Question:
        return QMessageBox::Question;
    case IconKind::Exclamation:
        return QMessageBox::Warning;
    case IconKind::Information:
        return QMessageBox::Information;
    case IconKind::Aucune:
        break;
    }
    return QMessageBox::NoIcon;
}

void Prepare(QFileDialog& d, const FileFilter& f)
{
    markServiceDialog(&d);
    d.setWindowTitle(f.titre);
    d.setDirectory(f.dossier);
    d.setNameFilter(f.filtre);
    d.setDefaultSuffix(f.extensionDefaut);
    // Comes after setDirectory, because a relative name is resolved against the dialog's current
    // folder.
    if (!f.nom.isEmpty())
        d.selectFile(f.nom);
}

} // namespace

QWidget* QtUi::Proprietaire() const
{
    // The QPointer turns null when the owner is destroyed, so a dialog opened later falls back to
    // the active window instead of a dangling parent.
    return proprietaire_ ? proprietaire_.data() : QApplication::activeWindow();
}

BoxAnswer QtUi::MsgBox(const QString& texte, Buttons boutons, IconKind icone, const QString& titre,
                       DefaultButton defaut)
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
    // Must precede setDefaultButton, which ignores a standard button the box does not yet hold.
    box.setStandardButtons(ensemble);
    box.setDefaultButton(liste[PlaceParDefaut(boutons, defaut)].qt);
    const int choisi = box.exec();
    // exec() returns the value of the standard button pressed, so the pair that holds it gives the
    // answer.
    for (const auto& b : liste) {
        if (choisi == b.qt)
            return b.reponse;
    }
    // Closed without a button (only possible where no button cancels).
    return liste.size() == 1 ? liste.front().reponse : BoxAnswer::Annuler;
}

QStringList QtUi::FichiersAOuvrir(const FileFilter& f, bool plusieurs)
{
    QFileDialog d(Proprietaire());
    Prepare(d, f);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(plusieurs ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return d.exec() == QDialog::Accepted ? d.selectedFiles() : QStringList();
}

QString QtUi::FichierAEnregistrer(const FileFilter& f)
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

std::optional<QColor> QtUi::Colour(const QColor& initiale)
{
    QColorDialog d(initiale, Proprietaire());
    markServiceDialog(&d);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.selectedColor();
}

void QtUi::ChangePointeur(PointerShape p)
{
    // Qt stacks override cursors, while the pointer here is a state. Dropping repeated calls keeps
    // at most one override from this class on the stack, so a single reset removes it.
    if (p == pointeur_)
        return;
    if (p == PointerShape::Sablier)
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
    // Restarted after the pass, so the 5 ms count from its end and a slow pass does not trigger
    // the next one at once.
    dernierPassage_.start();
}

void QtUi::Attend(int millisecondes)
{
    // msleep takes an unsigned count: a negative pause would become an enormous one.
    if (millisecondes > 0)
        QThread::msleep(static_cast<unsigned long>(millisecondes));
}

QDateTime QtUi::Maintenant() const
{
    return QDateTime::currentDateTime();
}

} // namespace ui
