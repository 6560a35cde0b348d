// The memory-pointer display of the main window.
#include "mainwindow/MainScreen.h"

namespace mainwindow {

void MainScreen::Lecture_Pointeurs()
{
    const loggerlink::PointerRead lu = Commandes.Lecture_Pointeurs(cadre_->capacite());
    // The boxes take each reply as it came, echo or not.
    if (lu.ecriture)
        strip_->showWritePointer(lu.ecriture->page, lu.ecriture->offset);
    if (lu.lecture)
        strip_->showReadPointer(lu.lecture->page, lu.lecture->offset);
    if (!lu.remplissage)
        return;
    panneau_->montreModeMemoire(!lu.depuis211);
    cadre_->montreRemplissage(lu.remplissage->valeurCapacite, lu.remplissage->enregistrements, lu.depuis211);
    ProgressBar2->setRange(0, lu.remplissage->enregistrements);
}

} // namespace mainwindow
