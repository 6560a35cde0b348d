// The memory-pointer display of the main window.
#include "mainwindow/MainScreen.h"

namespace mainwindow {

void MainScreen::Lecture_Pointeurs()
{
    const liaison::LecturePointeurs lu = Commandes.Lecture_Pointeurs(cadre_->capacite());
    // The boxes take each reply as it came, echo or not.
    if (lu.ecriture) {
        PageEcriture->setText(QString::number(lu.ecriture->page));
        BufferEcriture->setText(QString::number(lu.ecriture->offset));
    }
    if (lu.lecture) {
        PageLecture->setText(QString::number(lu.lecture->page));
        BufferLecture->setText(QString::number(lu.lecture->offset));
    }
    if (!lu.remplissage)
        return;
    panneau_->montreModeMemoire(!lu.depuis211);
    cadre_->montreRemplissage(lu.remplissage->valeurCapacite, lu.remplissage->enregistrements, lu.depuis211);
    ProgressBar2->setRange(0, lu.remplissage->enregistrements);
}

} // namespace mainwindow
