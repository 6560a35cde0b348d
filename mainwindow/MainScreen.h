#pragma once
// MainScreen, the start-up window and the only one that stays open for the whole run.
// It owns the connected-device state, the list selections, the one USB link and the
// logger commands, and shares them with the other windows through its public members.
//
// Its work is split by concern: the design table of its controls (MainScreenControls),
// start-up and activation (MainScreenStartup.cpp), the menus (MainScreenMenus.cpp),
// captions and help tips (MainScreenTextes.cpp), the pointer display (MainScreenPointeurs.cpp).
//
// Occupation is the busy guard (BusyGuard.h): every handler that opens the link takes a
// hold first and is refused while another operation holds it.
#include "link/CommandesTavro.h"
#include "link/EtatAppareil.h"
#include "link/Multiusb.h"
#include "mainwindow/BusyGuard.h"
#include "mainwindow/MainScreenControls.h"
#include "mainwindow/MainScreenDialogs.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <cstdint>
#include <memory>

namespace ui {
class ActivationWatcher;
}

namespace mainwindow {

class MainScreen : public QMainWindow, public MainScreenControls {
public:
    // dialogues: how the windows that MainScreen opens are shown (the real ones unless a
    // test scripts them); not owned, must outlive the window. usb: the platform access
    // of the link.
    explicit MainScreen(MainScreenDialogs& dialogues, liaison::AccesUsb& usb = liaison::AccesSysteme());
    ~MainScreen() override;

    // Window handlers.
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Sortir_Click();
    void ListeLangues_Click();
    void mnuApropos_Click();
    void mnuChargeRapide_Click();
    void mnuconnect_Click();
    void MnuFlowTest_Click();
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

    // Captions, lists, message texts (init: also fills the language list) and help tips.
    void ChangeTextes(const QString& langue, bool init);

    // T(key): the key's text in the current language for the connected device type.
    QString T(const QString& cle, const QString& defaut = QString()) const;
    // The same in the given language.
    QString TexteEn(const QString& langue, const QString& cle, const QString& defaut = QString()) const;

    // Connected-device state and the list selections that the other windows read.
    liaison::EtatAppareil Etat;
    liaison::Selections Selections;
    liaison::Multiusb Usb;
    liaison::CommandesTavro Commandes;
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

    QString TexteValeursStockees;
    QString TexteEcritureTerminee;
    QString TexteLectureTerminee;
    QString TexteAbsent;
    QString TexteValeurSeuil;
    QString TexteLimiteBasse;
    QString TexteLimiteHaute;
    QString TexteAuDessus;
    QString TexteAuDessous;
    QString TexteEnDehors;
    QString TexteEnDedans;

    // Menus.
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

    // The outer widths of the window, in twips: without and with the service strip.
    static constexpr int kLargeurNormaleTwips = 9300;
    static constexpr int kLargeurMaintenanceTwips = 14355;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreeMenus();
    void ConnecteControles();
    // Selections follows the language and unit lists.
    void SuitSelections();
    void ChangeAides(const QString& langue, bool aide);
    // Caption "Norvane " & NomTavro and the layout of the device type.
    void MontreAppareil();
    void DispositionTypeAppareil();
    void AppliqueLargeur(int largeurTwips);
    // Fills a list of the language from config.xml, then selects index (-1: none) so
    // that the list's handler runs even when the index is unchanged.
    void RemplitEtSelectionne(const QString& langue, const QString& nomListe, QComboBox& liste, int index);
    // A language chosen while the link is held is put back; else the list's handlers run.
    void LangueChoisie();
    // Quit or close while busy: cancel the operation and close when its hold ends.
    void DemandeFermeture();
    void FermeSiDemande();

    bool fermetureDemandee_ = false;

    MainScreenDialogs& dialogues_;
    std::unique_ptr<ui::ActivationWatcher> activation_;
};

// The program needs config.xml for its first captions: false, after one message naming
// the file and what is wrong with it (missing, unreadable, not XML at a line), when the
// file can't be used. Nothing is written.
bool ConfigUtilisable();

} // namespace mainwindow
