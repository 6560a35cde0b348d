#pragma once
// What the main-window tests share: a program folder of their own holding a small
// config.xml in two languages, scripted UI services, and scripted windows in place of
// the device list, the type selection, the splash and the About box.
#include "mainwindow/MainScreen.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace testing_mainwindow {

// The settings of the usual config.xml.
inline const QString kReglagesUsuels = QStringLiteral("<Langue>Français</Langue><Splash>True</Splash>"
                                                      "<Maintenance>False</Maintenance><Taille>4</Taille>"
                                                      "<Charge_Rapide>0</Charge_Rapide>");

// config.xml with the given settings (elements under the root) and messages and lists
// for "Français" and "English"; extraFrancais adds French messages.
QByteArray ConfigXml(const QString& reglages, const QString& extraFrancais = QString());

// A message element as config.xml holds it.
QString Message(const QString& cle, const QString& texte);

// A temporary program folder (TAVRO_PROGRAM_DIR) for the life of the object.
class DossierProgramme {
public:
    explicit DossierProgramme(const QByteArray& config);
    DossierProgramme(const DossierProgramme&) = delete;
    DossierProgramme& operator=(const DossierProgramme&) = delete;

    QString chemin() const { return dossier_.path(); }
    // Replaces config.xml, as an edit by hand while the program runs would, and waits
    // until the program sees it (kDelaiEditionExterne).
    void Ecrit(const QByteArray& config);
    QByteArray config() const;
    // The setting's text; a null string when the setting is missing.
    QString reglage(const QString& cle) const;

private:
    testsupport::TemporaryProgramFolder dossier_;
};

struct DialoguesScriptes : mainwindow::MainScreenDialogs {
    void frmConnect(mainwindow::MainScreen& f) override;
    void FormSelection(mainwindow::MainScreen& f) override;
    void frmSplash(mainwindow::MainScreen& f, int dureeMs) override;
    void frmAbout(mainwindow::MainScreen& f) override;
    void Trace(mainwindow::MainScreen& f) override;
    void CommentairesTrace(mainwindow::MainScreen& f, const QString& fichier, const QString& texte) override;
    void MontreTrace(mainwindow::MainScreen& f, const QString& fichier) override;

    // What the technician does in the dialog; unset: it is closed at once.
    std::function<void(mainwindow::MainScreen&)> choixAppareil;
    std::function<void(mainwindow::MainScreen&)> choixType;
    int listes = 0;
    int selections = 0;
    int splashs = 0;
    int dureeSplash = 0;
    int aPropos = 0;
    int tracesModales = 0; // "Voir les valeurs"
    // What the chart window was handed: comment files (recording, text) and recordings shown.
    std::vector<std::pair<QString, QString>> commentaires;
    QStringList traces;
};

// A control of a panel of the window, by object name (index: among the controls that
// share it): of the settings column, of the device frame, of the service strip.
template <class W> W* Controle(const mainwindow::Panel& p, const char* nom, int index = 0)
{
    W* w = testsupport::control<W>(p, QString::fromLatin1(nom), index);
    EXPECT_NE(w, nullptr) << nom;
    return w;
}
template <class W> W* Reglage(const mainwindow::MainScreen& f, const char* nom, int index = 0)
{
    return Controle<W>(f.panneauReglages(), nom, index);
}
template <class W> W* Appareil(const mainwindow::MainScreen& f, const char* nom)
{
    return Controle<W>(f.cadreAppareil(), nom);
}
template <class W> W* Bande(const mainwindow::MainScreen& f, const char* nom, int index = 0)
{
    return Controle<W>(f.serviceStrip(), nom, index);
}
// A control of the window's own (its left column) or a menu or menu entry, by object name.
template <class W> W* Fenetre(const mainwindow::MainScreen& f, const char* nom)
{
    W* w = f.controle<W>(QString::fromLatin1(nom));
    EXPECT_NE(w, nullptr) << nom;
    return w;
}

// What a click on a logger's line of the device list sets, without a device behind it.
std::function<void(mainwindow::MainScreen&)> Choisit(int type, const QString& nom);

class MainScreenTest : public ::testing::Test {
protected:
    // A program folder with config (the usual one unless given) and a window, not loaded.
    void Prepare(const QByteArray& config = ConfigXml(kReglagesUsuels));
    // Prepare, then Form_Load.
    void Demarre(const QByteArray& config = ConfigXml(kReglagesUsuels));
    // The platform's activation of a window of the program.
    static void Active(QWidget* w);

    ui::ScriptedUi ui;
    DialoguesScriptes dialogues;
    std::unique_ptr<DossierProgramme> dossier;
    std::unique_ptr<mainwindow::MainScreen> f;
};

} // namespace testing_mainwindow
