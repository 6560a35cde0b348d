// The five summary captions of the recording configuration.
#include "mainwindow/MainScreen.h"

#include "mainwindow/recording/Resume.h"

namespace mainwindow {

// Copies the state of the controls into a plain Panneau, lets the free function of the same name
// compose the texts, then shows them; that function receives no widget, only values and the
// translator.
void MainScreen::Donne_Resume()
{
    enregistrement::Panneau p;
    // Entry 0 of the list is the custom period, whose length is the text typed in DureeSaisie.
    p.periodePersonnalisee = ListePeriodeEchantillonage->currentIndex() == 0;
    p.dureeSaisie = DureeSaisie->text();
    p.textePeriode = ListePeriodeEchantillonage->currentText();
    p.tournant = BufferTournant->isChecked();
    if (PasDeSeuil->isChecked())
        p.seuil = liaison::ModeSeuil::Aucun;
    else if (UnSeuil->isChecked())
        p.seuil = liaison::ModeSeuil::Un;
    else if (DeuxSeuils->isChecked())
        p.seuil = liaison::ModeSeuil::Bande;
    p.auDessous = AuDessous->isChecked();
    p.seuil1 = Seuil1->text();
    p.seuil2 = Seuil2->text();
    p.unite = ListeUnites->currentText();
    p.textePeriodeTrigger = PeriodeTrigger->currentText();
    p.unCoup = OneShot->isChecked();
    p.modeAvance = ModeAvance;

    const enregistrement::Resume r =
        enregistrement::Donne_Resume(p, [this](const QString& cle) { return T(cle); });
    ResumeAcquisition->setText(r.acquisition);
    ResumeBuffer->setText(r.buffer);
    // Without a threshold text the caption keeps what it showed before.
    if (r.seuil)
        ResumeSeuil->setText(*r.seuil);
    ResumePeriodeTrigger->setText(r.periodeTrigger);
    ResumeMonoCoup->setText(r.monoCoup);
}

} // namespace mainwindow
