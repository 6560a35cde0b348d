#include "mainwindow/MainScreenDialogs.h"

#include "chart/Trace.h"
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

    void Trace(MainScreen& f) override
    {
        chart::Trace trace(chart::ContexteTrace{f.ListeLangues->currentText(),
                                                static_cast<int16_t>(f.Etat.TypeTavro), f.Etat.NomTavro,
                                                f.AideValide},
                           &f);
        trace.exec();
    }
};

} // namespace

MainScreenDialogs& VraisDialogues()
{
    static Vrais vrais;
    return vrais;
}

} // namespace mainwindow
