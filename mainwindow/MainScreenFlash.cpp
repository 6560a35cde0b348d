// The flash tools of the service strip: the page dump into a .dmp file, and one record
// read or written at a page and offset.
#include "mainwindow/MainScreen.h"

#include "foundation/ProgramFolder.h"
#include "service/readout/FlashDump.h"

#include <optional>
#include <utility>

namespace mainwindow {

namespace {

using Nombres = std::pair<uint16_t, uint16_t>;

// Refused before any exchange, with the reason.
void Refuse(MainScreen& f, const QString& cle)
{
    ui::Ui().MsgBox(f.T(cle), ui::Buttons::OK, ui::IconKind::Exclamation, f.Etat.NomTavro);
}

// Two whole numbers of 16 bits typed in a pair of boxes; none, once the technician is
// told, when either is not.
std::optional<Nombres> NombresSaisis(MainScreen& f, const ServiceStrip::TypedPair& saisie)
{
    // Both boxes are parsed before the test, so one message covers a wrong first value, a wrong
    // second value or both.
    const std::optional<uint16_t> x = service::AdresseFlash(saisie.first);
    const std::optional<uint16_t> y = service::AdresseFlash(saisie.second);
    if (!x || !y) {
        Refuse(f, QStringLiteral("Page ou offset invalide"));
        return std::nullopt;
    }
    // The pair keeps the order of the boxes and gives it no meaning: the dump takes it as first
    // and last page, the record commands as page and offset.
    return Nombres{*x, *y};
}

} // namespace

void MainScreen::LireValeursPage_Click()
{
    const std::optional<Nombres> pages = NombresSaisis(*this, strip_->pageRange());
    if (!pages)
        return;
    const auto [premiere, derniere] = *pages;
    // Equal pages pass and dump that one page: 7 and 7 is accepted, 8 and 7 is refused.
    // VidePagesFlash does not check the order again, and its progress range subtracts the first
    // page from the last.
    if (premiere > derniere) {
        Refuse(*this, QStringLiteral("Page de début après la page de fin"));
        return;
    }
    VidePagesFlash(premiere, derniere);
}

void MainScreen::VidePagesFlash(uint16_t premiere, uint16_t derniere)
{
    const ui::PointerShape pointeur = ui::Ui().PointeurActuel();
    ui::Ui().ChangePointeur(ui::PointerShape::Sablier);
    strip_->enablePageDump(false);
    // Used by the exits that come before the dump starts. The normal end does the same two steps
    // separately, because its message box comes between them.
    const auto fin = [&] {
        ui::Ui().ChangePointeur(pointeur);
        strip_->enablePageDump(true);
    };

    // The parameters are read before the dump object is built, so that ConversionCourante() is
    // called after the read has stored what it got in Etat, the calibration included.
    Lire_Parametres();
    if (Etat.TimeOut) {
        fin();
        return;
    }
    const QString base = service::Horodatage(ui::Ui().Maintenant(), false);
    const QString fichier = base + QStringLiteral(".dmp");
    service::FlashDump vidage(ConversionCourante());
    // The file is created before the progress bar shows and before the session opens, so a failure
    // here has only the pointer and the button to restore.
    if (!vidage.Cree(programfolder::file(fichier))) {
        fin();
        MessageFichier(QStringLiteral("Impossible de créer le fichier"), programfolder::file(fichier),
                       ui::IconKind::Critique);
        return;
    }
    // Set only once the file exists: a failed creation leaves the previous name in place. The name
    // is kept without its extension.
    Nom_Fichier = base;
    ProgressBar2->show();
    // The range spans the difference between the pages, so a single page gives a maximum of 1. The
    // step callback below holds the value under the maximum, whatever the number of steps.
    ProgressBar2->setMaximum((derniere - premiere) * (service::kEnregistrementsParPage / 2) + 1);
    ProgressBar2->setValue(ProgressBar2->minimum());
    Infos->show();

    // Declared at method level, so the session covers every read of the dump and closes when the
    // method returns.
    const loggerlink::Session session(Usb, loggerlink::Session::Opening::Suite);
    const service::DumpResult r = vidage.Vide(
        premiere, derniere,
        [this](uint16_t page, uint16_t offset) { return Commandes.Memoire_Flash(page, offset); },
        [this] {
            // Cede() comes before the flag is read, so a cancel request recorded during that call
            // counts at once and not one pass later.
            ui::Ui().Cede();
            return !Occupation.cancelRequested();
        },
        [this] {
            if (ProgressBar2->maximum() > ProgressBar2->value() + 1)
                ProgressBar2->setValue(ProgressBar2->value() + 1);
        });
    ui::Ui().ChangePointeur(pointeur);
    ProgressBar2->hide();
    Infos->hide();
    // Three outcomes, tested in this order: complete, stopped by a failed read, which gives the
    // page and offset reached, and otherwise a file that could not be written.
    if (r.complet) {
        ui::Ui().MsgBox(TexteValeursStockees + u' ' + fichier, ui::Buttons::OK, ui::IconKind::Information,
                        Etat.NomTavro);
    } else if (r.lectureEchouee) {
        ui::Ui().MsgBox(T(QStringLiteral("Lecture de la flash interrompue à la page")) +
                            QStringLiteral(" %1, offset %2 : ").arg(r.page).arg(r.offset) + fichier,
                        ui::Buttons::OK, ui::IconKind::Exclamation, Etat.NomTavro);
    } else {
        MessageFichier(QStringLiteral("Impossible d'écrire le fichier"), programfolder::file(fichier),
                       ui::IconKind::Critique);
    }
    // Comes after the message box has closed, so no second dump can be started from the button
    // while the result is on display.
    strip_->enablePageDump(true);
}

void MainScreen::LireLaFlash_Click()
{
    const std::optional<Nombres> adresse = NombresSaisis(*this, strip_->flashAddress());
    if (!adresse)
        return;
    const auto [p, o] = *adresse;
    // Cleared before the read, so that a failure leaves blank boxes and not the record of an
    // earlier address.
    strip_->showRecord(QString(), QString());
    // A failed read shows nothing: the link has reported it.
    const std::optional<loggerlink::EightBytes> e = Commandes.Memoire_Flash(p, o);
    if (!e)
        return;
    strip_->showRecord(service::TexteBrut(*e),
                       service::TexteDecode(*e, ConversionCourante(), panneau_->texteUnite()));
}

void MainScreen::EcrireLaFlash_Click()
{
    const std::optional<Nombres> adresse = NombresSaisis(*this, strip_->flashAddress());
    if (!adresse)
        return;
    const auto [p, o] = *adresse;
    const std::optional<service::EnregistrementMesure> valeurs = service::ValeursBrutes(strip_->rawRecord());
    if (!valeurs) {
        Refuse(*this, QStringLiteral("Il faut 8 valeurs de 0 à 255"));
        return;
    }
    // With a third argument Memoire_Flash writes the record; with two, as in LireLaFlash_Click, it
    // reads one.
    Commandes.Memoire_Flash(p, o, *valeurs);
}

} // namespace mainwindow
