#pragma once
// The main window's own controls, the left column but the device frame: its commands, the
// summary and the count. The window holds them privately, beside its panels (DeviceFrame.h,
// SettingsPanel.h, ServiceStrip.h). They are built from the window's design table
// (MainScreenControls.cpp, platform/ui/DesignTable.h); building also records them, in design
// order, in the caption registry that the language change walks, which the panels join.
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
    QPushButton* LireValeurs = nullptr;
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

    // The file dialogs of the window: what each one shows when a procedure opens it
    // through the UI services.
    ui::FileFilter CommonDialog1;
    ui::FileFilter CommonDialog2;
    ui::FileFilter FichierSD;

    // Every control with a caption or a tool tip, in design order.
    ui::CaptionRegistry Registre;

    // In design order, with the window's panels built in between: the commands at the
    // top of the left column on zone, whose size becomes the design client area (then
    // the device frame); the summary and the count at its bottom (then the settings
    // column and the service strip).
    void CreeCommandes(QWidget* zone);
    void CreeResume(QWidget* zone);
};

// The design client area, in twips.
inline constexpr int kLargeurZoneTwips = 13560;
inline constexpr int kHauteurZoneTwips = 9480;

} // namespace mainwindow
