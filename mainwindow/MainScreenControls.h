#pragma once
// The controls of the main window, under the names the rest of the program uses for
// them. They are built from the window's design table (MainScreenControls.cpp,
// platform/ui/DesignTable.h); building also records them, in design order, in the
// caption registry that the language change walks.
#include "platform/ui/DesignTable.h"
#include "platform/ui/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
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
    QLabel* SDCardState = nullptr;
    QLabel* Capacite = nullptr;
    QLabel* ValeurCapacite = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* Version = nullptr;
    QLabel* LabelNumeroSerie = nullptr;
    QLabel* NumeroSerie = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* DateCourante = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* ProchaineMesure = nullptr;
    QLabel* LabelTensionPile = nullptr;
    QLabel* TensionPile = nullptr;
    QLabel* VMIN = nullptr;
    QProgressBar* ProgressBar3 = nullptr;
    QLabel* VMAX = nullptr;
    QLabel* ResumeAcquisition = nullptr;
    QLabel* ResumeBuffer = nullptr;
    QLabel* ResumeSeuil = nullptr;
    QLabel* ResumePeriodeTrigger = nullptr;
    QLabel* ResumeMonoCoup = nullptr;
    QLabel* Infos = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QLabel* LabelNbMesures = nullptr;
    QLineEdit* NbMesures = nullptr;

    // Middle column: the recording settings.
    QCheckBox* Check_advanced = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ListeEchelles = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ListeUnites = nullptr;
    QLabel* LabelPeriodeEchantillonnage = nullptr;
    QComboBox* ListePeriodeEchantillonage = nullptr;
    QLineEdit* DureeSaisie = nullptr;
    QLabel* Label7 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QLabel* Label9 = nullptr;
    QTimeEdit* DTPicker2 = nullptr;
    std::array<QRadioButton*, 2> AMPM{};
    QLabel* Label8 = nullptr;
    QLabel* DureeEnregistrement = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* DerniereMesure = nullptr;
    QGroupBox* FrameFlowParameter = nullptr;
    QLineEdit* CoefImpulsion = nullptr;
    QLineEdit* UniteImpulsion = nullptr;
    QComboBox* ListeTemps = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* BufferTournant = nullptr;
    QRadioButton* BufferNonTournant = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* PasDeSeuil = nullptr;
    QRadioButton* UnSeuil = nullptr;
    QRadioButton* DeuxSeuils = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* PressionAbsolue = nullptr;
    QLabel* LabelSeuil2 = nullptr;
    QLineEdit* Seuil2 = nullptr;
    QLabel* LabelSeuil1 = nullptr;
    QLineEdit* Seuil1 = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* PeriodeTrigger = nullptr;
    QCheckBox* OneShot = nullptr;
    QRadioButton* AuDessus = nullptr;
    QRadioButton* AuDessous = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Commentaire = nullptr;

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

    // Builds every control on zone, whose size is the design client area.
    void CreeControles(QWidget* zone);

private:
    // The start date and time stay within logger time: the time's range follows the date.
    void LimiteDemarrage();
};

// The design client area, in twips.
inline constexpr int kLargeurZoneTwips = 13560;
inline constexpr int kHauteurZoneTwips = 9480;

} // namespace mainwindow
