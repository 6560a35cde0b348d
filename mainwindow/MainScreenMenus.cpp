// The menus of the main window and their commands, and its file joining.
#include "mainwindow/MainScreen.h"

#include "foundation/AnsiTextFile.h"
#include "foundation/ProgramFolder.h"
#include "foundation/XML.h"
#include "mainwindow/GuardedConnection.h"

#include <QFile>

#include <QMenuBar>

namespace mainwindow {

namespace {

// The flag coche does two jobs: it makes the entry checkable and also starts it checked. An entry
// that must be checkable but start unchecked passes false and calls setCheckable itself, as
// MnuFlowTest does.
QAction* Entree(QMenu* menu, const char* nom, const char* titre, bool coche)
{
    QAction* a = menu->addAction(QString::fromUtf8(titre));
    a->setObjectName(QString::fromLatin1(nom));
    a->setCheckable(coche);
    a->setChecked(coche);
    return a;
}

QMenu* Menu(QMenuBar* barre, const char* nom, const char* titre)
{
    QMenu* m = barre->addMenu(QString::fromUtf8(titre));
    m->setObjectName(QString::fromLatin1(nom));
    // The action needs the name as well as the menu: CreeMenus registers menuAction() under its
    // own objectName, which would otherwise be empty.
    m->menuAction()->setObjectName(QString::fromLatin1(nom));
    return m;
}

} // namespace

void MainScreen::CreeMenus()
{
    QMenuBar* barre = menuBar();
    MnuMode = Menu(barre, "MnuMode", "Paramètres");
    MnuSplash = Entree(MnuMode, "MnuSplash", "Ecran au départ", true);
    MnuModeAide = Entree(MnuMode, "MnuModeAide", "Aide Active", true);
    mnuModeAvance = Entree(MnuMode, "mnuModeAvance", "Mode Avancé", true);
    mnuChargeRapide = Entree(MnuMode, "mnuChargeRapide", "Charge Rapide", true);
    mnuEtalonnage = Entree(MnuMode, "mnuEtalonnage", "Etalonnage", false);
    mnurapport = Entree(MnuMode, "mnurapport", "Rapport", false);
    MnuFlowTest = Entree(MnuMode, "MnuFlowTest", "Flow Test", false);
    // Unchecked at first; its mark then shows the last flow-test command sent.
    MnuFlowTest->setCheckable(true);
    nmuBootLoad = Entree(MnuMode, "nmuBootLoad", "Changer de version", false);
    // An action placed directly on the bar, with no menu under it, so a click on the title runs
    // the command.
    mnuconnect = barre->addAction(QStringLiteral("Connect"));
    mnuconnect->setObjectName(QStringLiteral("mnuconnect"));
    mnuAide = Menu(barre, "mnuAide", "?");
    mnuApropos = Entree(mnuAide, "mnuApropos", "A propos", false);

    // Runs after all the entries exist, since the key of each one is the object name given at its
    // creation.
    for (QAction* a :
         {MnuMode->menuAction(), MnuSplash, MnuModeAide, mnuModeAvance, mnuChargeRapide, mnuEtalonnage,
          mnurapport, MnuFlowTest, nmuBootLoad, mnuconnect, mnuAide->menuAction(), mnuApropos})
        Registre.add(a->objectName(), a, ui::ControlKind::Menu);

    // A checkable entry inverts its own check mark before triggered() reaches the command.
    connect(MnuSplash, &QAction::triggered, this, [this] { MnuSplash_Click(); });
    connect(MnuModeAide, &QAction::triggered, this, [this] { MnuModeAide_Click(); });
    // This entry has no command: its check mark only shows ModeAvance.
    connect(mnuModeAvance, &QAction::triggered, this, [this] { mnuModeAvance->setChecked(ModeAvance); });
    connect(mnuChargeRapide, &QAction::triggered, this, [this] { mnuChargeRapide_Click(); });
    // The one command here connected through ConnectGuarded, with Occupation; the others use a
    // plain connect and run whenever they are triggered.
    ConnectGuarded(Occupation, mnuconnect, this, [this] { mnuconnect_Click(); });
    connect(mnuApropos, &QAction::triggered, this, [this] { mnuApropos_Click(); });
}

void MainScreen::ConcateneFichiers(const QString& destination, const QString& modele,
                                   const QStringList& chemins)
{
    Q_UNUSED(modele);
    QString nom = destination;
    // A date or time in the name would bring characters that a Windows file name cannot hold:
    // "12/05 10:30" becomes "12-05 10-30". A destination given with folders is flattened into one
    // name in the same way.
    nom.replace(u'/', u'-').replace(u':', u'-');
    ansi::TextFileWriter sortie(programfolder::file(nom), ansi::TextFileWriter::Mode::Create);
    if (!sortie.isOpen())
        return;
    // Entry 0 is not copied: a list of a, b, c joins b then c. With fewer than two entries the
    // loop does not run, and the file is created with nothing copied into it.
    for (qsizetype i = 1; i < chemins.size(); ++i) {
        QFile entree(chemins[i]);
        // A source that cannot be opened is passed over, and the following ones are still joined.
        if (!entree.open(QIODevice::ReadOnly))
            continue;
        const QByteArray contenu = entree.readAll();
        // The bytes go through without decoding, and the explicit length keeps a zero byte from
        // cutting the content short.
        sortie.writeLineBytes(std::string_view(contenu.constData(), static_cast<size_t>(contenu.size())));
    }
    sortie.close();
}

void MainScreen::MnuSplash_Click()
{
    // Qt has already inverted the mark, so isChecked() is the new choice and is saved as it
    // stands.
    XML::EcritSplash(MnuSplash->isChecked());
}

void MainScreen::MnuModeAide_Click()
{
    // AideValide is the reference here, not the mark: the flag is inverted, then the mark is set
    // from it, so the two agree even if they had drifted apart. ChangeAides comes last because it
    // takes the new value.
    AideValide = !AideValide;
    MnuModeAide->setChecked(AideValide);
    ChangeAides(Selections.Langue, AideValide);
}

void MainScreen::mnuChargeRapide_Click()
{
    XML::EcritConfig(QStringLiteral("Charge_Rapide"),
                     mnuChargeRapide->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void MainScreen::mnuApropos_Click()
{
    dialogues_.frmAbout(*this);
}

} // namespace mainwindow
