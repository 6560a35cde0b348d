/*
 * Shows the windows that the main window asks for, passing them its state. Modal ones live on the
 * stack until exec returns, the splash frees itself, and the chart window is kept in trace_ across
 * calls.
 */
#include "mainwindow/MainScreenDialogs.h"

#include "chart/window/Trace.h"
#include "link/dialogs/FormSelection.h"
#include "link/dialogs/frmConnect.h"
#include "mainwindow/MainScreen.h"
#include "mainwindow/dialogs/frmAbout.h"
#include "mainwindow/dialogs/frmSplash.h"

#include <QPointer>

namespace mainwindow {

namespace {

class RealDialogs : public MainScreenDialogs {
public:
    void frmConnect(MainScreen& f) override
    {
        loggerlink::frmConnect liste(f.Etat, f.Commandes, f.cadreAppareil().version(), f.Selections.Langue);
        liste.exec();
        // Runs however the list was closed, so the frame shows whatever version the dialog then
        // holds.
        f.cadreAppareil().montreVersion(liste.Version());
    }

    void FormSelection(MainScreen& f) override
    {
        loggerlink::FormSelection selection(f.Etat);
        selection.exec();
    }

    void frmSplash(MainScreen&, int dureeMs) override
    {
        auto* splash = new mainwindow::frmSplash; // deletes itself when it closes
        splash->show();
        splash->closeAfter(dureeMs);
    }

    void frmAbout(MainScreen& f) override
    {
        mainwindow::frmAbout aPropos(&f, f.Etat.NomTavro);
        aPropos.exec();
    }

    // One chart window at a time: a recording handed over while it is open goes to it.
    // It unloads when it closes, so the next use starts from its load step.
    chart::Trace& FenetreTrace(MainScreen& f, QWidget* proprietaire)
    {
        // trace_ turns null by itself when the window is deleted. The context and proprietaire
        // count just when a window is made; one that still exists keeps its own.
        if (!trace_) {
            trace_ = new chart::Trace(
                chart::ChartContext{f.Selections.Langue, f.Etat.TypeTavro, f.Etat.NomTavro, f.AideValide},
                proprietaire);
            trace_->setAttribute(Qt::WA_DeleteOnClose);
        }
        return *trace_;
    }

    void Trace(MainScreen& f) override { FenetreTrace(f, &f).exec(); }

    void CommentairesTrace(MainScreen& f, const QString& fichier, const QString& texte) override
    {
        // With no chart window yet, this makes one without showing it here, and trace_ keeps it
        // for the next use.
        FenetreTrace(f, nullptr).ecritCommentaires(fichier, texte);
    }

    void MontreTrace(MainScreen& f, const QString& fichier) override
    {
        chart::Trace& trace = FenetreTrace(f, nullptr);
        trace.show();
        if (!fichier.isEmpty())
            trace.ouvre(fichier);
    }

private:
    QPointer<chart::Trace> trace_;
};

} // namespace

MainScreenDialogs& VraisDialogues()
{
    // Built on the first call and kept until the program exits, so callers share one trace_.
    static RealDialogs vrais;
    return vrais;
}

} // namespace mainwindow
