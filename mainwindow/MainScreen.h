#pragma once
// MainScreen, the start-up window and the only one that stays open for the whole run.
// It owns the connected-device state, the list selections, the one USB link and the
// logger commands, and shares them with the other windows through its public members.
//
// It is composed of panels that own their controls: the device frame with the memory
// gauge (DeviceFrame), the recording settings column (SettingsPanel) and the service
// strip (ServiceStrip). Its own controls, the rest of the left column (MainScreenControls),
// and its menus are private: other code and the tests reach a control by object name
// (controle, and each panel's), or take values. Its work is split by concern: start-up
// and activation (MainScreenStartup.cpp), the menus (MainScreenMenus.cpp), captions and
// help tips (MainScreenTexts.cpp), the pointer display (MainScreenPointers.cpp), the
// summary of the settings (MainScreenSummary.cpp), reading and writing the recording
// parameters (MainScreenParameters.cpp, MainScreenWrite.cpp), over the plain rules of
// mainwindow/recording/, the read-out (MainScreenReadout.cpp), the flash tools and the
// service functions behind the strip's commands (MainScreenFlash.cpp, MainScreenService.cpp),
// the SD import (MainScreenSD.cpp).
//
// Occupation is the busy guard (BusyGuard.h): every handler that opens the link runs
// under a hold, taken by its control's connection (GuardedConnection.h), and is refused
// while another operation holds it. The procedures they call (Lire_Parametres,
// Lecture_Pointeurs, VidePagesFlash, SauveContexte, Test_Debit) take none.
#include "foundation/Message.h"
#include "link/Multiusb.h"
#include "link/TavroCommands.h"
#include "link/protocol/DeviceState.h"
#include "mainwindow/BusyGuard.h"
#include "mainwindow/DeviceFrame.h"
#include "mainwindow/MainScreenControls.h"
#include "mainwindow/MainScreenDialogs.h"
#include "mainwindow/ServiceStrip.h"
#include "mainwindow/SettingsPanel.h"
#include "mainwindow/recording/Settings.h"
#include "service/readout/ReadoutLoop.h"
#include "service/readout/RecordingFile.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class ActivationWatcher;
}
namespace service {
class frmProduction;
struct ScreenReadings;
} // namespace service

namespace mainwindow {

class MainScreen : public QMainWindow, private MainScreenControls {
public:
    // dialogues: how the windows that MainScreen opens are shown (the real ones unless a
    // test scripts them); not owned, must outlive the window. usb: the platform access
    // of the link.
    explicit MainScreen(MainScreenDialogs& dialogues,
                        loggerlink::UsbAccess& usb = loggerlink::SystemAccess());
    ~MainScreen() override;

    // Window handlers.
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Sortir_Click();
    void VoirLesValeurs_Click();
    void ListeLangues_Click();
    void mnuApropos_Click();
    void mnuChargeRapide_Click();
    void mnuconnect_Click();
    void MnuModeAide_Click();
    void MnuSplash_Click();

    // Reads the memory pointers and shows them in the pointer boxes and the gauges.
    void Lecture_Pointeurs();

    // Joins the files of chemins, from element 1 to the last (element 0 is not a file),
    // each whole and followed by CR LF, into the file destination of the program folder
    // ("/" and ":" in that name become "-"), created or emptied first. A file that can't
    // be read is passed over. modele, with "#FilePath#" for each path, is not used.
    static void ConcateneFichiers(const QString& destination, const QString& modele,
                                  const QStringList& chemins);
    // Does nothing.
    static void ProcedureVide() {}
    // Shows the chart window without blocking the main window, with no recording loaded.
    void AfficheTrace();

    // Read-out of the measurements (MainScreenReadout.cpp), flash tools of the service strip
    // (MainScreenFlash.cpp), SD-card import (MainScreenSD.cpp).
    void LireValeurs_Click();
    void LireValeursPage_Click();
    void VidePagesFlash(uint16_t premiere, uint16_t derniere);
    void LireLaFlash_Click();
    void EcrireLaFlash_Click();
    void LireSD_Click();

    // Service functions (MainScreenService.cpp): context dump and reset counter,
    // calibration, firmware update, serial number and clock correction, service tests,
    // production report.
    void LireEeprom_Click();
    void SauveContexte();
    void Command2_Click();
    void mnuEtalonnage_Click();
    void nmuBootLoad_Click();
    void ProgNumeroSerie_Click();
    void RAZNumeroSerie_Click();
    void CommandCorrection_Click();
    void Test_Debit(uint8_t OnOff);
    void TestDebitON_Click();
    void TestDebitOFF_Click();
    void MnuFlowTest_Click();
    void LireValeurDetectionCapteur_Click();
    void Test_Click();
    void mnurapport_Click();

    // Captions, lists, message texts (init: also fills the language list) and help tips.
    void ChangeTextes(const QString& langue, bool init);

    // Reading and writing the recording parameters. Lire_Parametres reads everything on
    // one opening of the link; afterwards TimeOut tells whether the logger answered.
    void Lire_Click();
    void Lire_Parametres();
    void Lire_Correction_Temps();
    void Ecrire_Click();

    // The summary of the settings column, and the count box's handler.
    void Donne_Resume();
    void NbMesures_Change();

    // The device frame with the memory gauge, the recording settings column, and the
    // service strip.
    DeviceFrame& cadreAppareil() const { return *cadre_; }
    SettingsPanel& panneauReglages() const { return *panneau_; }
    ServiceStrip& serviceStrip() const { return *strip_; }
    // A control of the window's own (the left column but the device frame) or a menu or
    // menu entry, by object name; a panel's controls are the panel's.
    template <class W> W* controle(const QString& nom) const
    {
        if (W* w = centralWidget()->findChild<W*>(nom, Qt::FindDirectChildrenOnly))
            return w;
        return menuBar()->findChild<W*>(nom);
    }
    // Every control of the window and its panels that has a caption or a tool tip, and
    // every menu entry, in design order.
    const ui::CaptionRegistry& registre() const { return Registre; }

    // T(key) for a message a technician's older config.xml may lack: the key, which is the
    // French text, stands in while the file has no text for it.
    QString TexteOuCle(const QString& cle) const;

    // Connected-device state and the list selections that the other windows read.
    loggerlink::DeviceState Etat;
    loggerlink::Selections Selections;
    // T(key): the key's text in the language of Selections for the connected device type.
    const ui::Translator T{Message::Translate(Selections.Langue, Etat.TypeTavro)};
    loggerlink::Multiusb Usb;
    loggerlink::TavroCommands Commandes;
    // Held by the operation that owns the link; Quit while it is held cancels it and the
    // window closes when the hold ends.
    BusyGuard Occupation{[this] { FermeSiDemande(); }};

    bool AideValide = false;
    QString Nom_Fichier;
    int16_t CodePays = 0;
    QString TexteParametres;
    bool LectureEnCours = false;
    bool SplashAffiche = false;
    bool ModeAvance = false;
    double DebutEnregistrement = 0; // programmed start of the last read
    QDateTime HeureLectureHorloge;  // the PC's time at the last clock read

    QString TexteValeursStockees;
    QString TexteEcritureTerminee;
    QString TexteLectureTerminee;
    QString TexteAbsent;

    // The outer widths of the window, in twips: without the service strip, which starts
    // where the narrow window ends, and with it.
    static constexpr int kLargeurNormaleTwips = ServiceStrip::kLeftTwips;
    static constexpr int kLargeurMaintenanceTwips = 14355;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The menus.
    QMenu* MnuMode = nullptr;
    QAction* MnuSplash = nullptr;
    QAction* MnuModeAide = nullptr;
    QAction* mnuModeAvance = nullptr;
    QAction* mnuChargeRapide = nullptr;
    QAction* mnuEtalonnage = nullptr;
    QAction* mnurapport = nullptr;
    QAction* MnuFlowTest = nullptr;
    QAction* nmuBootLoad = nullptr;
    QAction* mnuconnect = nullptr;
    QMenu* mnuAide = nullptr;
    QAction* mnuApropos = nullptr;

    void CreeMenus();
    // config.xml at chemin refused a save: the message, shown once per run.
    void SignaleReglagesNonEnregistres(const QString& chemin);
    void ConnecteControles();
    // Selections follows the language and unit lists.
    void SuitSelections();
    void ChangeAides(const QString& langue, bool aide);
    // Caption "Norvane " & NomTavro and the layout of the device type.
    void MontreAppareil();
    void DispositionTypeAppareil();
    void AppliqueLargeur(int largeurTwips);
    // The captions last given to the value labels, by key: a label showing anything else
    // shows a value.
    QHash<QString, QString> legendesValeurs_;
    // A language chosen while the link is held is put back; else the list's handlers run.
    void LangueChoisie();
    // Quit or close while busy: cancel the operation and close when its hold ends.
    void DemandeFermeture();
    void FermeSiDemande();

    bool fermetureDemandee_ = false;

    void ConnecteLecture();
    // Starts a read-out, or cancels the running one.
    void LitEnregistrements();
    // The unit, scale, calibration and separator that a file is written with, taken once.
    service::MeasurementConversion ConversionCourante() const;
    // A file message titled with the product name: the text of cle, a blank, the path.
    void MessageFichier(const QString& cle, const QString& chemin, ui::IconKind icone);
    // The read-out's end message: the file, and whether the recording is cut short or has
    // holes, with its counts.
    void MessageFinLecture(const QString& fichier, service::ReadoutEnd fin, int64_t conservees, int perdus);
    // A recording file that could not be written, and the records the files kept.
    void MessageEcritureImpossible(const QString& chemin, int64_t conservees);
    void AjouteLigneParametre(const QString& cle, const QString& valeur = QString());
    // What a parameter read got, into the controls, the device state and the report, step
    // by step as far as the read went.
    void MontreParametres(const recording::ParameterRead& l);
    // The identity into the device state and the device frame.
    void MontreIdentite(const loggerlink::IdentityReply& id);
    void MontreEtalonnage(const recording::CalibrationRead& e);

    void ConnecteService();
    // ProgNumeroSerie_Click's work, under the caller's hold (the firmware update puts the
    // serial number back with it): true when the text was valid and the logger answered.
    bool ProgrammeNumeroSerie();
    // After the firmware tool: reads the version and the serial number again and puts
    // the old serial number back when the logger lost it.
    void RetablitNumeroSerie(const QString& ancienneSerie);
    // One exchange on its own opening, TimeOut cleared first; the reply (zeros when none).
    std::vector<uint8_t> EchangeService(const loggerlink::TrameCommande& trame);
    // What the production report copies of the window.
    service::ScreenReadings Releve() const;

    MainScreenDialogs& dialogues_;
    // The panels, children of the window's area.
    DeviceFrame* cadre_ = nullptr;
    SettingsPanel* panneau_ = nullptr;
    ServiceStrip* strip_ = nullptr;
    // The production report keeps its texts from one report to the next (shared_ptr: the
    // type is incomplete here).
    std::shared_ptr<service::frmProduction> frmProduction_;
    std::unique_ptr<ui::ActivationWatcher> activation_;
};

// The program needs config.xml for its first captions: false, after one message naming
// the file and what is wrong with it (missing, unreadable, not XML at a line), when the
// file can't be used. Nothing is written.
bool ConfigUtilisable();

} // namespace mainwindow
