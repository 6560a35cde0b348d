#include "mainwindow/MainScreenDialogs.h"

#include "link/dialogs/FormSelection.h"
#include "link/dialogs/frmConnect.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/dialogs/frmAbout.h"
#include "mainwindow/dialogs/frmSplash.h"

#include <QTimer>

namespace mainwindow {

namespace {

class Vrais : public MainScreenDialogs {
public:
    void frmConnect(MainScreen& f) override
    {
        liaison::frmConnect liste(f.Etat, f.Commandes, *f.Version, f.ListeLangues->currentText());
        liste.exec();
    }

    void FormSelection(MainScreen& f) override
    {
        liaison::FormSelection selection(f.Etat);
        selection.exec();
    }

    void frmSplash(MainScreen&, int dureeMs) override
    {
        auto* splash = new mainwindow::frmSplash; // deletes itself when it closes
        splash->Timer1->setInterval(dureeMs);
        splash->show();
        splash->Timer1->start();
    }

    void frmAbout(MainScreen& f) override
    {
        mainwindow::frmAbout aPropos(&f, f.Etat.NomTavro);
        aPropos.exec();
    }

    // No chart window in this build yet: a recording is only left in the program folder.
    void CommentairesTrace(MainScreen&, const QString&, const QString&) override {}
    void MontreTrace(MainScreen&, const QString&) override {}
};

} // namespace

MainScreenDialogs& VraisDialogues()
{
    static Vrais vrais;
    return vrais;
}

} // namespace mainwindow
