#include "mainwindow/MainScreenControls.h"

#include "platform/ui/DesignFont.h"
#include "platform/ui/Twips.h"

namespace mainwindow {

void MainScreenControls::CreeCommandes(QWidget* zone)
{
    zone->setFixedSize(ui::twipsToPixels(kLargeurZoneTwips), ui::twipsToPixels(kHauteurZoneTwips));
    ui::setDesignFont(zone);
    // Design order; frames come before the controls they hold.
    // clang-format off
    const ui::ControlSpec design[] = {
        // Left column, top.
        {Image1, "Image1", nullptr, {120, 240, 1815, 1815}, ""},
        {ListeLangues, "ListeLangues", nullptr, {2520, 240, 2055, 315}, ""},
        {Lire, "Lire", nullptr, {2190, 585, 2415, 255}, "Lire les paramètres"},
        {Ecrire, "Ecrire", nullptr, {2190, 854, 2415, 255}, "Ecrire les paramètres"},
        {LireSD, "LireSD", nullptr, {2190, 1123, 2415, 255}, "Importer des valeurs"},
        {DateDemarrage, "DateDemarrage", nullptr, {2190, 1392, 2415, 255}, "Démarrage immédiat"},
        {VoirLesValeurs, "VoirLesValeurs", nullptr, {2190, 1661, 2415, 255}, "Voir les valeurs"},
        {Sortir, "Sortir", nullptr, {2190, 1932, 2415, 255}, "Quitter l'application"},
    };
    // clang-format on
    ui::buildControls(zone, design, Registre);
}

void MainScreenControls::CreeResume(QWidget* zone)
{
    // clang-format off
    const ui::ControlSpec design[] = {
        // Left column, summary.
        {ResumeAcquisition, "ResumeAcquisition", nullptr, {120, 5280, 4455, 225}, "ResumeBuffer"},
        {ResumeBuffer, "ResumeBuffer", nullptr, {120, 5520, 4455, 225}, "ResumeBuffer"},
        {ResumeSeuil, "ResumeSeuil", nullptr, {120, 5760, 4455, 225}, "ResumeBuffer"},
        {ResumePeriodeTrigger, "ResumePeriodeTrigger", nullptr, {120, 5985, 4455, 225}, "ResumeBuffer"},
        {ResumeMonoCoup, "ResumeMonoCoup", nullptr, {120, 6225, 4455, 225}, "ResumeBuffer"},
        // Left column, bottom.
        {Infos, "Infos", nullptr, {120, 6705, 4455, 255}, "Infos", ui::kHidden},
        {ProgressBar2, "ProgressBar2", nullptr, {0, 6960, 4455, 135}, "", ui::kHidden},
        {LabelNbMesures, "LabelNbMesures", nullptr, {120, 7140, 3480, 255},
         "Nombre de mesures avant déclenchement", ui::kHidden},
        {NbMesures, "NbMesures", nullptr, {3720, 7110, 615, 285}, "0", ui::kHidden},
    };
    // clang-format on
    ui::buildControls(zone, design, Registre);
    for (QLabel* l : {ResumeAcquisition, ResumeBuffer, ResumeSeuil, ResumePeriodeTrigger, ResumeMonoCoup}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        l->setPalette(p);
    }
    NbMesures->setMaxLength(3);
}

void MainScreenControls::CreeBandeService(QWidget* zone)
{
    // clang-format off
    const ui::ControlSpec design[] = {
        // Service strip: clock correction and serial number, wholly beyond the narrow
        // window's outer width (9300), however thin the frame is.
        {Labelcorrection, "Labelcorrection", nullptr, {9330, 240, 2040, 255}, "Time Correction (s)"},
        {ValeurCorrection[0], "ValeurCorrection", nullptr, {11430, 210, 975, 285}, ""},
        {ValeurCorrection[1], "ValeurCorrection", nullptr, {12480, 210, 975, 285}, ""},
        {CommandCorrection, "CommandCorrection", nullptr, {11430, 570, 2025, 285}, "Apply Correction"},
        {LabelSaisieNSerie, "LabelSaisieNSerie", nullptr, {9330, 1020, 2040, 255}, "Serial number Input"},
        {ValeurNumeroSerie, "ValeurNumeroSerie", nullptr, {11430, 990, 2025, 285}, ""},
        {ProgNumeroSerie, "ProgNumeroSerie", nullptr, {9330, 1380, 2025, 285}, "Program serial number"},
        {RAZNumeroSerie, "RAZNumeroSerie", nullptr, {11430, 1380, 2025, 285}, "Serial number RAZ  "},
        // Service strip, hidden: memory pointers, read-out, tests, context, flash.
        {Label16, "Label16", nullptr, {10200, 1800, 900, 255}, "Page", ui::kHidden},
        {Label17, "Label17", nullptr, {11160, 1800, 900, 255}, "Buffer", ui::kHidden},
        {LabelEcriture, "LabelEcriture", nullptr, {9240, 2100, 900, 255}, "LabelEcriture", ui::kHidden},
        {PageEcriture, "PageEcriture", nullptr, {10200, 2070, 900, 285}, "", ui::kHidden},
        {BufferEcriture, "BufferEcriture", nullptr, {11160, 2070, 900, 285}, "", ui::kHidden},
        {LabelLecture, "LabelLecture", nullptr, {9240, 2430, 900, 255}, "LabelLecture", ui::kHidden},
        {PageLecture, "PageLecture", nullptr, {10200, 2400, 900, 285}, "", ui::kHidden},
        {BufferLecture, "BufferLecture", nullptr, {11160, 2400, 900, 285}, "", ui::kHidden},
        {LireValeurs, "LireValeurs", nullptr, {11328, 2508, 2415, 255}, "Lire les valeurs", ui::kHidden},
        {TestDebitON, "TestDebitON", nullptr, {12330, 2805, 1170, 465}, "Test Debit ON", ui::kHidden},
        {TestDebitOFF, "TestDebitOFF", nullptr, {12330, 3255, 1170, 465}, "Test Debit OFF", ui::kHidden},
        {LireEeprom, "LireEeprom", nullptr, {9240, 2805, 2415, 255}, "Lire contexte", ui::kHidden},
        {Command2, "Command2", nullptr, {9240, 3135, 2415, 255}, "Lire les resets", ui::kHidden},
        {LabelNombredereset, "LabelNombredereset", nullptr, {9240, 3480, 1620, 255},
         "Nombre de reset", ui::kHidden},
        {NbReset, "NbReset", nullptr, {10920, 3450, 1200, 285}, "", ui::kHidden},
        {Label13, "Label13", nullptr, {9240, 3810, 1620, 255}, "Date de dernier reset", ui::kHidden},
        {DateDernierReset, "DateDernierReset", nullptr, {10920, 3780, 2400, 285}, "", ui::kHidden},
        {LireLaFlash, "LireLaFlash", nullptr, {9240, 4200, 1950, 255}, "Lire la flash", ui::kHidden},
        {EcrireLaFlash, "EcrireLaFlash", nullptr, {11280, 4200, 1950, 255}, "Ecrire  la flash", ui::kHidden},
        {page, "page", nullptr, {9240, 4530, 900, 285}, "0", ui::kHidden},
        {offset, "offset", nullptr, {10200, 4530, 900, 285}, "0", ui::kHidden},
        {resultat, "resultat", nullptr, {11160, 4530, 2280, 285}, "", ui::kHidden},
        {ResultatMesure, "ResultatMesure", nullptr, {9240, 4890, 4200, 285}, "", ui::kHidden},
        {LireValeursPage, "LireValeursPage", nullptr, {9240, 5250, 2415, 255},
         "Lire les valeurs par page", ui::kHidden},
        {Label11, "Label11", nullptr, {9240, 5580, 1320, 255}, "Page de début", ui::kHidden},
        {PageDebut, "PageDebut", nullptr, {10620, 5550, 700, 285}, "", ui::kHidden},
        {Label12, "Label12", nullptr, {11400, 5580, 1140, 255}, "Page de fin", ui::kHidden},
        {PageFin, "PageFin", nullptr, {12600, 5550, 700, 285}, "", ui::kHidden},
        {FrameTest, "FrameTest", nullptr, {9195, 5940, 4215, 960}, "Auto Test", ui::kHidden},
        {codetest, "codetest", "FrameTest", {105, 255, 1560, 255}, "Code du test"},
        {Valeurcodetest, "Valeurcodetest", "FrameTest", {2625, 225, 1305, 285}, ""},
        {ResultatTest, "ResultatTest", "FrameTest", {75, 555, 1560, 255}, "Mesure Test (points)"},
        {Mesuretest, "Mesuretest", "FrameTest", {2625, 525, 1305, 285}, ""},
        {Test, "Test", "FrameTest", {1305, 1020, 2055, 150}, "Résultats du test"},
        {LireValeurDetectionCapteur, "LireValeurDetectionCapteur", nullptr, {9315, 7005, 2445, 255},
         "Lire Valeur Detection Capteur", ui::kHidden},
        {ValeurDetectionCapteur, "ValeurDetectionCapteur", nullptr, {12060, 7005, 1410, 285},
         "", ui::kHidden},
        {labelecart, "labelecart", nullptr, {9240, 7440, 1000, 255}, "--", ui::kHidden},
    };
    // clang-format on
    ui::buildControls(zone, design, Registre);

    // LireValeurs takes the place of LireSD in the left column, and its place in the Tab
    // order with it.
    QWidget::setTabOrder(LireSD, LireValeurs);
    Valeurcodetest->setEnabled(false);
    Mesuretest->setEnabled(false);
}

} // namespace mainwindow
