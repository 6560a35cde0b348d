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
        // The read-out lies in the service strip's area at design; a logger without a
        // card shows it in LireSD's place, after LireSD in the Tab order.
        {LireValeurs, "LireValeurs", nullptr, {11328, 2508, 2415, 255}, "Lire les valeurs", ui::kHidden},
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

} // namespace mainwindow
