#pragma once
// The windows that the main window opens, behind one seam so that tests can script
// them: the real ones are shown as the program shows them; a test replaces them
// with code that sets what a technician's choice would have set.
#include <QString>

namespace mainwindow {

class MainScreen;

class MainScreenDialogs {
public:
    virtual ~MainScreenDialogs() = default;
    // The device list, modal without owner.
    virtual void frmConnect(MainScreen& f) = 0;
    // The device-type selection, modal without owner.
    virtual void FormSelection(MainScreen& f) = 0;
    // The splash, without blocking, closed by its own timer after dureeMs.
    virtual void frmSplash(MainScreen& f, int dureeMs) = 0;
    // A new About box, modal, owned by the main window.
    virtual void frmAbout(MainScreen& f) = 0;
    // The chart window, modal, owned by the main window.
    virtual void Trace(MainScreen& f) = 0;
    // The chart window's comment box takes texte and writes the comment file of the
    // recording fichier (a name in the program folder).
    virtual void CommentairesTrace(MainScreen& f, const QString& fichier, const QString& texte) = 0;
    // The chart window, shown without blocking and without owner, on the recording
    // fichier (a name in the program folder); an empty fichier loads nothing.
    virtual void MontreTrace(MainScreen& f, const QString& fichier) = 0;
};

// The program's windows.
MainScreenDialogs& VraisDialogues();

} // namespace mainwindow
