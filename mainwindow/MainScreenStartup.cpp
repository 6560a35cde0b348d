// Start-up, activation and the device choice of the main window.
#include "mainwindow/MainScreen.h"

#include "foundation/ConfigFile.h"
#include "foundation/General.h"
#include "foundation/XML.h"
#include "foundation/widgets/RemplitListe.h"
#include "link/protocol/Version.h"
#include "platform/ui/UiServices.h"

#include <cmath>
#include <optional>

namespace mainwindow {

namespace {

constexpr int kDureeSplashMs = 2000;

} // namespace

bool ConfigUtilisable()
{
    const std::optional<QString> probleme = config::probleme();
    if (!probleme)
        return true;
    ui::Ui().MsgBox(*probleme + QStringLiteral("\nThe program can't start without it."), ui::Boutons::OK,
                    ui::Icone::Critique);
    return false;
}

void MainScreen::Form_Load()
{
    Etat.UsbID = 0;
    Etat.Connected = false;
    Etat.CapaciteMemoire = liaison::CapaciteDeTaille(XML::LitConfigNombre(QStringLiteral("Taille")));
    ProgressBar1->setRange(0, static_cast<int>(static_cast<float>(Etat.CapaciteMemoire)));

    const QDateTime maintenant = ui::Ui().Maintenant();
    DTPicker1->setDate(maintenant.date());
    DTPicker2->setTime(maintenant.time());
    ProgressBar2->hide();

    ChangeTextes(XML::LitConfigTexte(QStringLiteral("Langue")), true);

    MnuSplash->setChecked(XML::LitSplash());
    AideValide = false;
    MnuModeAide->setChecked(AideValide);
    ChangeAides(Selections.Langue, AideValide);

    ModeAvance = false;
    mnuModeAvance->setChecked(ModeAvance);
    Frame1->hide();
    Frame3->hide();

    BufferTournant->setChecked(true);
    Label5->setVisible(!BufferTournant->isChecked());
    DerniereMesure->setVisible(!BufferTournant->isChecked());
    PasDeSeuil->setChecked(true);
    AuDessus->setChecked(true);
    ListePeriodeEchantillonage->setCurrentIndex(15);
    PeriodeTrigger->setCurrentIndex(ListePeriodeEchantillonage->currentIndex() - 1);
    DureeSaisie->setText(QString::number(XML::LitPeriode(0)));

    mnuChargeRapide->setChecked(XML::LitConfigNombre(QStringLiteral("Charge_Rapide")) == 1.0);

    {
        const auto hold = Occupation.tryAcquire();
        dialogues_.frmConnect(*this);
    }
    if (!Etat.Connected)
        dialogues_.FormSelection(*this);
    MontreAppareil();

    AMPM[0]->setText(QStringLiteral("12h"));
    AMPM[1]->setText(QStringLiteral("24h"));
    XML::RemplitListe(Selections.Langue, QStringLiteral("ListeTemps"), *ListeTemps);
    ListeTemps->setCurrentIndex(1);
}

void MainScreen::Form_Activate()
{
    if (XML::LitSplash() && !SplashAffiche) {
        dialogues_.frmSplash(*this, kDureeSplashMs);
        SplashAffiche = true;
    }
    AppliqueLargeur(XML::LitMaintenance() ? kLargeurMaintenanceTwips : kLargeurNormaleTwips);
    // A running read-out goes on: only the technician ends it (its button, Quit, the close
    // box), never a window or message box that closed over this one.
}

void MainScreen::mnuconnect_Click()
{
    dialogues_.frmConnect(*this);
    MontreAppareil();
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
    if (!carteSD)
        LireValeurs->move(LireSD->pos());
    LireValeurs->setVisible(!carteSD);
    LireSD->setVisible(carteSD);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label8, DureeEnregistrement, ProgressBar1, Capacite, ValeurCapacite})
        w->setVisible(!carteSD);
    for (QWidget* w : std::initializer_list<QWidget*>{SDCardState, AMPM[0], AMPM[1]})
        w->setVisible(carteSD);
    // The pulse settings show with Advanced Options, for the pulse loggers only.
    FrameFlowParameter->setVisible(Check_advanced->isChecked() && carteSD);
}

} // namespace mainwindow
