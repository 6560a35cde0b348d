// The five summary captions of the recording configuration.
#include "mainwindow/MainScreen.h"

#include "mainwindow/recording/Summary.h"

namespace mainwindow {

void MainScreen::Donne_Resume()
{
    recording::Panel p = panneau_->resume();
    // The advanced mode is held by the window, so it is added to the panel's values before the
    // summary is computed.
    p.modeAvance = ModeAvance;

    const recording::Summary r = recording::Donne_Resume(p, [this](const QString& cle) { return T(cle); });
    ResumeAcquisition->setText(r.acquisition);
    ResumeBuffer->setText(r.buffer);
    // Without a threshold text in the result, the caption keeps what it showed before.
    if (r.seuil)
        ResumeSeuil->setText(*r.seuil);
    ResumePeriodeTrigger->setText(r.periodeTrigger);
    ResumeMonoCoup->setText(r.monoCoup);
}

} // namespace mainwindow
