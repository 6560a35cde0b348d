#pragma once
// The windows that the main window opens, behind one seam so that tests can script
// them: the real ones are shown as the program shows them; a test replaces them
// with code that sets what a technician's choice would have set.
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
};

// The program's windows.
MainScreenDialogs& VraisDialogues();

} // namespace mainwindow
