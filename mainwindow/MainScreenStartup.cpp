// Start-up, activation and the device choice of the main window.
#include "mainwindow/MainScreen.h"

#include "foundation/ConfigFile.h"
#include "foundation/General.h"
#include "foundation/XML.h"
#include "link/protocol/Version.h"
#include "platform/ui/UiServices.h"

#include <cmath>
#include <optional>

namespace mainwindow {

namespace {

constexpr int kDureeSplashMs = 2000;

} // namespace

// Returns true when config::probleme gives no value. Otherwise the problem's text is shown with a
// line saying that the program can't start, and the result is false. Ending the program is left to
// the caller.
bool ConfigUtilisable()
{
    const std::optional<QString> probleme = config::probleme();
    if (!probleme)
        return true;
    ui::Ui().MsgBox(*probleme + QStringLiteral("\nThe program can't start without it."), ui::Buttons::OK,
                    ui::IconKind::Critique);
    return false;
}

void MainScreen::Form_Load()
{
    Etat.UsbID = 0;
    Etat.Connected = false;
    // The capacity comes from the stored size at first, because no device has been contacted at
    // this point.
    Etat.CapaciteMemoire = loggerlink::CapaciteDeTaille(XML::LitConfigNombre(QStringLiteral("Taille")));
    cadre_->montreCapacite(Etat.CapaciteMemoire);

    const QDateTime maintenant = ui::Ui().Maintenant();
    panneau_->demarre(maintenant);
    ProgressBar2->hide();

    // With init true the language list is filled, and if it then has a selected entry its handler
    // runs inside this call, which also writes the language back to the configuration and redoes
    // the summary.
    ChangeTextes(XML::LitConfigTexte(QStringLiteral("Langue")), true);

    MnuSplash->setChecked(XML::LitSplash());
    AideValide = false;
    MnuModeAide->setChecked(AideValide);
    ChangeAides(Selections.Langue, AideValide);

    ModeAvance = false;
    mnuModeAvance->setChecked(ModeAvance);
    panneau_->choixParDefaut();

    mnuChargeRapide->setChecked(XML::LitConfigNombre(QStringLiteral("Charge_Rapide")) == 1.0);

    {
        // The block limits the hold to the connection dialog, so it has ended before the selection
        // form can open.
        const auto hold = Occupation.tryAcquire();
        dialogues_.frmConnect(*this);
    }
    if (!Etat.Connected)
        dialogues_.FormSelection(*this);
    MontreAppareil();

    panneau_->apresChoixAppareil();
}

void MainScreen::Form_Activate()
{
    // Activation recurs, so SplashAffiche keeps the splash to one showing. With the option off the
    // flag stays false, and a later activation can still show the splash once the option is on.
    if (XML::LitSplash() && !SplashAffiche) {
        dialogues_.frmSplash(*this, kDureeSplashMs);
        SplashAffiche = true;
    }
    // The maintenance setting is read again at each activation, so a change to it takes effect
    // when the window is next activated.
    AppliqueLargeur(XML::LitMaintenance() ? kLargeurMaintenanceTwips : kLargeurNormaleTwips);
    // A running read-out goes on: only the technician ends it (its button, Quit, the close
    // box), never a window or message box that closed over this one.
}

void MainScreen::mnuconnect_Click()
{
    dialogues_.frmConnect(*this);
    MontreAppareil();
    // The title and layout follow the dialog in either case, but the parameters are read only if
    // the dialog left TimeOut clear.
    if (!Etat.TimeOut)
        Lire_Parametres();
}

void MainScreen::MontreAppareil()
{
    setWindowTitle(QStringLiteral("Norvane ") + Etat.NomTavro);
    DispositionTypeAppareil();
}

void MainScreen::DispositionTypeAppareil()
{
    const bool carteSD = General::AvecCarteSD(Etat.TypeTavro);
    // LireValeurs takes the place of LireSD, since only one of the two is visible for a given
    // device type.
    if (!carteSD)
        LireValeurs->move(LireSD->pos());
    LireValeurs->setVisible(!carteSD);
    LireSD->setVisible(carteSD);
    cadre_->disposition(carteSD);
    panneau_->disposition(carteSD);
}

} // namespace mainwindow
