// The service functions of the main window: the context dump and the reset counter, the
// calibration dialog, the firmware update, the serial number and the clock correction,
// the service tests and the production report. The rules they apply live in service/.
#include "mainwindow/MainScreen.h"

#include "foundation/AnsiTextFile.h"
#include "foundation/ProgramFolder.h"
#include "foundation/UserNumber.h"
#include "foundation/XML.h"
#include "mainwindow/GuardedConnection.h"
#include "service/dialogs/CalibrationWindow.h"
#include "service/dialogs/frmProduction.h"
#include "service/functions/ContexteEEprom.h"
#include "service/functions/FirmwareUpdate.h"
#include "service/functions/ProductionReport.h"
#include "service/functions/SerialNumberCorrection.h"
#include "service/functions/ServiceTests.h"
#include "service/functions/ToolLaunch.h"

namespace mainwindow {

void MainScreen::ConnecteService()
{
    const auto handler = [this](void (MainScreen::*click)()) { return [this, click] { (this->*click)(); }; };
    strip_->connectCommands(Occupation,
                            {.readContext = handler(&MainScreen::LireEeprom_Click),
                             .readResets = handler(&MainScreen::Command2_Click),
                             .programSerialNumber = handler(&MainScreen::ProgNumeroSerie_Click),
                             .clearSerialNumber = handler(&MainScreen::RAZNumeroSerie_Click),
                             .applyCorrection = handler(&MainScreen::CommandCorrection_Click),
                             .flowTestOn = handler(&MainScreen::TestDebitON_Click),
                             .flowTestOff = handler(&MainScreen::TestDebitOFF_Click),
                             .readSensorDetection = handler(&MainScreen::LireValeurDetectionCapteur_Click),
                             .selfTest = handler(&MainScreen::Test_Click),
                             .dumpPages = handler(&MainScreen::LireValeursPage_Click),
                             .readFlash = handler(&MainScreen::LireLaFlash_Click),
                             .writeFlash = handler(&MainScreen::EcrireLaFlash_Click)});
    ConnectGuarded(Occupation, mnuEtalonnage, this, [this] { mnuEtalonnage_Click(); });
    connect(mnurapport, &QAction::triggered, this, [this] { mnurapport_Click(); });
    // The entry has inverted its own check mark before its command runs; refused, it
    // gets its mark back.
    ConnectGuarded(
        Occupation, MnuFlowTest, this, [this] { MnuFlowTest_Click(); },
        [this] { MnuFlowTest->setChecked(!MnuFlowTest->isChecked()); });
    ConnectGuarded(Occupation, nmuBootLoad, this, [this] { nmuBootLoad_Click(); });
}

std::vector<uint8_t> MainScreen::EchangeService(const loggerlink::TrameCommande& trame)
{
    // A new session: a failure left by an earlier operation must not swallow this reply.
    const loggerlink::Session session(Usb);
    return Commandes.Echange(trame);
}

// Context dump and reset counter.

void MainScreen::LireEeprom_Click()
{
    SauveContexte();
}

void MainScreen::SauveContexte()
{
    Etat.TimeOut = false;
    service::ContextImage image{};
    for (int k = 0; k < service::kTailleContexte / 8; ++k) {
        const std::optional<loggerlink::EightBytes> bloc =
            Commandes.LitEEpromInterne(static_cast<uint16_t>(k * 8), true);
        if (!bloc)
            return; // the link's message was shown; nothing is saved
        std::copy(bloc->begin(), bloc->end(), image.begin() + k * 8);
    }
    CommonDialog2 = {QString(), programfolder::path(), QStringLiteral("Contexte.txt"),
                     QStringLiteral("Prg (*.txt)"), QStringLiteral("txt")};
    const QString chemin = ui::Ui().FichierAEnregistrer(CommonDialog2);
    if (chemin.isEmpty())
        return;
    if (!ansi::writeLines(chemin, ansi::TextFileWriter::Mode::Create,
                          service::LignesContexte(image, panneau_->echelles())))
        MessageFichier(QStringLiteral("Impossible d'écrire le fichier"), chemin, ui::IconKind::Exclamation);
}

void MainScreen::Command2_Click()
{
    Etat.TimeOut = false;
    const std::optional<loggerlink::EightBytes> octets =
        service::ResetsEnFlash(Etat.VersionAppareil)
            ? Commandes.Memoire_Flash(0, 0)
            : Commandes.LitEEpromInterne(service::kCelluleDernierReset, true);
    if (!octets)
        return;
    strip_->showResets(service::DecodeResets(*octets));
}

// Calibration.

void MainScreen::mnuEtalonnage_Click()
{
    service::Etalonnage etalonnage(Etat, Usb, Commandes, Selections,
                                   {panneau_->echelles(), panneau_->echelle(), panneau_->unites(),
                                    panneau_->unite(), panneau_->facteursUnites()});
    etalonnage.exec();
}

// Firmware update.

void MainScreen::nmuBootLoad_Click()
{
    const bool k508 = programfolder::isK508Edition();
    const QString motif = service::MotifNomFirmware(k508, Etat.TypeTavro);
    if (ui::Ui().MsgBox(T(QStringLiteral("Etes vous sur de vouloir changer la version actuelle ? ")),
                        ui::Buttons::OuiNon, ui::IconKind::Question, Etat.NomTavro) != ui::BoxAnswer::Oui)
        return;

    // Only what the logger answers now counts: a version left from an earlier reading
    // says nothing of the firmware about to be replaced. The version read starts afresh.
    bool versionLue = false;
    Commandes.LitVersionTavro(versionLue);
    const double ancienneVersion = versionLue ? Etat.VersionAppareil : 0;
    const QString ancienneSerie = Etat.TimeOut ? QString() : Commandes.LitNumeroSerieTavro();

    CommonDialog1 = {T(QStringLiteral("Ouvrir Fichier HEX")), QString(), QString(),
                     QStringLiteral("INHEX32 Files (*.HEX)")};
    const QStringList choix = ui::Ui().FichiersAOuvrir(CommonDialog1, false);
    if (choix.isEmpty() || choix.front().isEmpty())
        return;
    const QString chemin = choix.front();
    CommonDialog1.nom.clear();
    Usb.UsbClose();

    const auto refuse = [this](const QString& texte) {
        ui::Ui().MsgBox(texte, ui::Buttons::OK, ui::IconKind::Exclamation, Etat.NomTavro);
    };
    const service::FileVersion version = service::VersionDuFichier(chemin);
    switch (service::VerifieFichier(chemin, k508, Etat.TypeTavro, XML::LitMaintenance())) {
    case service::FileVerdict::TypeNonProgramme:
        return;
    case service::FileVerdict::CheminRefuse:
        return refuse(chemin + QStringLiteral(" : \r\n") +
                      T(QStringLiteral("Le chemin du fichier contient un ; ou un caractère de contrôle")));
    case service::FileVerdict::NomRefuse:
        return refuse(chemin + QStringLiteral(" : \r\n") + T(QStringLiteral("Invalid File Name")) +
                      QStringLiteral(" : ") + motif);
    case service::FileVerdict::VersionRefusee:
        return refuse(version.texte + QStringLiteral(" : ") + T(QStringLiteral("Invalid Version Number")));
    case service::FileVerdict::Accepte:
        break;
    }
    // Crossing 2.098 clears the serial number, which only the number read now can put back.
    if (ancienneSerie.isEmpty() &&
        service::PeutTraverser2098(ancienneVersion, versionLue, version.milliemes) &&
        ui::Ui().MsgBox(
            T(QStringLiteral("Le numéro de série n'a pas pu être lu : il sera perdu si la mise à jour "
                             "passe la version 2.098. Continuer ?")),
            ui::Buttons::OuiNon, ui::IconKind::Exclamation, Etat.NomTavro) != ui::BoxAnswer::Oui)
        return;

    // A cancel asked during the wait lets the tool and the serial number's return run to
    // their end: cut short, either would leave the logger half-programmed or unnumbered.
    const QString outil = programfolder::file(QString::fromLatin1(service::kOutilProgrammation));
    const service::ToolOutcome issue = service::LanceOutil(
        outil, service::ArgumentsOutil(Selections.Langue, Etat.UsbID, chemin, Etat.TypeTavro, version.texte),
        [] { ui::Ui().Cede(); });
    if (issue.genre == service::ToolOutcome::Kind::NonLance)
        return refuse(outil + QStringLiteral(" : ") +
                      T(QStringLiteral("Le programme de mise à jour n'a pas pu être lancé")) +
                      QStringLiteral(" (") + issue.detail + u')');
    if (issue.genre == service::ToolOutcome::Kind::Erreur)
        refuse(T(QStringLiteral("Le programme de mise à jour a signalé une erreur")) + QStringLiteral(" (") +
               issue.detail + u')');

    if (!ancienneSerie.isEmpty()) {
        RetablitNumeroSerie(ancienneSerie);
    } else if (!Etat.TimeOut) {
        bool relue = false;
        Commandes.LitVersionTavro(relue);
    }
}

void MainScreen::RetablitNumeroSerie(const QString& ancienneSerie)
{
    // Programming may clear the serial number, across 2.098 or by a fault: whenever the
    // logger no longer carries the one read before the tool, it is written back, and
    // when that cannot be done the technician is given it to program by hand.
    bool relue = false;
    Commandes.LitVersionTavro(relue);
    const QString serie = Commandes.LitNumeroSerieTavro();
    if (serie == ancienneSerie)
        return;
    strip_->typeSerialNumber(ancienneSerie);
    if (!serie.isEmpty() && ProgrammeNumeroSerie())
        return;
    ui::Ui().MsgBox(
        TexteOuCle(QStringLiteral("Le numéro de série n'a pas pu être rétabli après la mise à jour ; "
                                  "programmez-le à nouveau (Programmer N° série)")) +
            QStringLiteral(" : ") + ancienneSerie,
        ui::Buttons::OK, ui::IconKind::Exclamation, Etat.NomTavro);
}

// Serial number and clock correction.

void MainScreen::ProgNumeroSerie_Click()
{
    ProgrammeNumeroSerie();
}

bool MainScreen::ProgrammeNumeroSerie()
{
    const service::TypedSerialNumber saisi = service::LitNumeroSerieSaisi(strip_->serialNumberTyped());
    if (!saisi.numero) {
        ui::Ui().MsgBox(saisi.refus, ui::Buttons::OK, ui::IconKind::Aucune, Etat.NomTavro);
        return false;
    }
    EchangeService(loggerlink::TrameEcritNumeroSerie(*saisi.numero));
    return !Etat.TimeOut;
}

void MainScreen::RAZNumeroSerie_Click()
{
    if (ui::Ui().MsgBox(QStringLiteral("Attention, le datalogger sera inhibé !"), ui::Buttons::OKAnnuler,
                        ui::IconKind::Critique, Etat.NomTavro) != ui::BoxAnswer::OK)
        return;
    EchangeService(loggerlink::TrameRazNumeroSerie());
}

void MainScreen::CommandCorrection_Click()
{
    const service::TypedCorrection c = service::CalculeCorrection(strip_->periodTyped());
    if (c.issue == service::TypedCorrection::Issue::Rien)
        return;
    if (c.issue == service::TypedCorrection::Issue::HorsLimites) {
        ui::Ui().MsgBox(T(QStringLiteral("La correction est hors limites")), ui::Buttons::OK,
                        ui::IconKind::Exclamation, Etat.NomTavro);
        return;
    }
    strip_->showCorrection(usernumber::fixed(c.valeur, 4));
    EchangeService(loggerlink::TrameEcritCorrectionTemps(c.valeur));
}

// Service tests.

void MainScreen::Test_Debit(uint8_t OnOff)
{
    EchangeService(loggerlink::TrameTestDebit(OnOff != 0));
}

void MainScreen::TestDebitON_Click()
{
    Test_Debit(1);
}

void MainScreen::TestDebitOFF_Click()
{
    Test_Debit(0);
}

void MainScreen::MnuFlowTest_Click()
{
    Test_Debit(MnuFlowTest->isChecked() ? 1 : 0);
}

void MainScreen::LireValeurDetectionCapteur_Click()
{
    const std::vector<uint8_t> r = EchangeService(loggerlink::TrameLitDetectionCapteur());
    strip_->showSensorDetection(service::TexteDetectionCapteur(r));
}

void MainScreen::Test_Click()
{
    strip_->showSelfTest({});
    const std::vector<uint8_t> r = EchangeService(loggerlink::TrameAutoTest());
    if (Etat.TimeOut)
        return;
    strip_->showSelfTest(service::DecodeTextesAutoTest(r));
}

// Production report.

service::ScreenReadings MainScreen::Releve() const
{
    service::ScreenReadings r;
    cadre_->releve(r);
    r.Label1 = panneau_->legendeEchelle();
    r.Echelle = panneau_->texteEchelle();
    r.Resumes = {ResumeAcquisition->text(), ResumeBuffer->text(), ResumeSeuil->text(),
                 ResumePeriodeTrigger->text(), ResumeMonoCoup->text()};
    r.Label4 = panneau_->legendeCommentaire();
    r.Commentaire = panneau_->commentaire();
    return r;
}

void MainScreen::mnurapport_Click()
{
    if (!frmProduction_) {
        frmProduction_ = std::make_shared<service::frmProduction>(Etat, Selections.Langue);
        frmProduction_->setWindowIcon(windowIcon());
    }
    frmProduction_->Releve = Releve();
    // Hidden after a report it keeps its texts; closed by its close box it is loaded
    // afresh next time.
    if (frmProduction_->exec() != QDialog::Accepted)
        frmProduction_.reset();
}

} // namespace mainwindow
