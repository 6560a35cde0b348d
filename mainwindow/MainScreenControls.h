#pragma once
// The controls of the main window but its panels (CadreAppareil.h, PanneauReglages.h), under
// the names the rest of the program uses for them. They are built from the window's design table
// (MainScreenControls.cpp, platform/ui/DesignTable.h); building also records them, in design order, in the
// caption registry that the language change walks.
#include "platform/ui/DesignTable.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <array>

namespace mainwindow {

struct MainScreenControls {
    // Left column.
    ui::Image* Image1 = nullptr;
    QComboBox* ListeLangues = nullptr;
    QPushButton* Lire = nullptr;
    QPushButton* Ecrire = nullptr;
    QPushButton* LireSD = nullptr;
    QPushButton* DateDemarrage = nullptr;
    QPushButton* VoirLesValeurs = nullptr;
    QPushButton* Sortir = nullptr;
    QLabel* ResumeAcquisition = nullptr;
    QLabel* ResumeBuffer = nullptr;
    QLabel* ResumeSeuil = nullptr;
    QLabel* ResumePeriodeTrigger = nullptr;
    QLabel* ResumeMonoCoup = nullptr;
    QLabel* Infos = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QLabel* LabelNbMesures = nullptr;
    QLineEdit* NbMesures = nullptr;

    // Service strip, uncovered by the wide window.
    QLabel* Labelcorrection = nullptr;
    std::array<QLineEdit*, 2> ValeurCorrection{};
    QPushButton* CommandCorrection = nullptr;
    QLabel* LabelSaisieNSerie = nullptr;
    QLineEdit* ValeurNumeroSerie = nullptr;
    QPushButton* ProgNumeroSerie = nullptr;
    QPushButton* RAZNumeroSerie = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* LabelEcriture = nullptr;
    QLineEdit* PageEcriture = nullptr;
    QLineEdit* BufferEcriture = nullptr;
    QLabel* LabelLecture = nullptr;
    QLineEdit* PageLecture = nullptr;
    QLineEdit* BufferLecture = nullptr;
    QPushButton* LireValeurs = nullptr;
    QPushButton* TestDebitON = nullptr;
    QPushButton* TestDebitOFF = nullptr;
    QPushButton* LireEeprom = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* LabelNombredereset = nullptr;
    QLineEdit* NbReset = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* DateDernierReset = nullptr;
    QPushButton* LireLaFlash = nullptr;
    QPushButton* EcrireLaFlash = nullptr;
    QLineEdit* page = nullptr;
    QLineEdit* offset = nullptr;
    QLineEdit* resultat = nullptr;
    QLineEdit* ResultatMesure = nullptr;
    QPushButton* LireValeursPage = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* PageDebut = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* PageFin = nullptr;
    QGroupBox* FrameTest = nullptr;
    QLabel* codetest = nullptr;
    QLineEdit* Valeurcodetest = nullptr;
    QLabel* ResultatTest = nullptr;
    QLineEdit* Mesuretest = nullptr;
    QPushButton* Test = nullptr;
    QPushButton* LireValeurDetectionCapteur = nullptr;
    QLineEdit* ValeurDetectionCapteur = nullptr;
    QLabel* labelecart = nullptr;

    // The file dialogs of the window: what each one shows when a procedure opens it
    // through the UI services.
    ui::FiltreFichiers CommonDialog1;
    ui::FiltreFichiers CommonDialog2;
    ui::FiltreFichiers FichierSD;

    // Every control with a caption or a tool tip, in design order.
    ui::CaptionRegistry Registre;

    // In design order, with the window's panels built in between: the commands at the
    // top of the left column on zone, whose size becomes the design client area (then
    // the device frame); the summary and the count at its bottom (then the settings
    // column); the service strip.
    void CreeCommandes(QWidget* zone);
    void CreeResume(QWidget* zone);
    void CreeBandeService(QWidget* zone);
};

// The design client area, in twips.
inline constexpr int kLargeurZoneTwips = 13560;
inline constexpr int kHauteurZoneTwips = 9480;

} // namespace mainwindow
