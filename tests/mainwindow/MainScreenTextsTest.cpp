// Menus, captions, lists and help tips of the main window.
#include "tests/mainwindow/MainScreenHarness.h"
#include "tests/platform/ui/QtPrinters.h"
#include "tests/support/DiskLimit.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace testing_mainwindow {
namespace {

// The entry starts unmarked under kReglagesUsuels, and each trigger must change the mark and the
// stored value together. The setting is read straight after trigger(), with no event processing
// between, so the save has to happen inside the handler. A second trigger shows that "0" is
// written out and the key is not dropped.
TEST_F(MainScreenTest, FastChargeMenuInvertsTheMarkAndStoresIt)
{
    Demarre(ConfigXml(kReglagesUsuels));
    EXPECT_FALSE(Fenetre<QAction>(*f, "mnuChargeRapide")->isChecked());
    Fenetre<QAction>(*f, "mnuChargeRapide")->trigger();
    EXPECT_TRUE(Fenetre<QAction>(*f, "mnuChargeRapide")->isChecked());
    EXPECT_EQ(dossier->reglage(QStringLiteral("Charge_Rapide")), QStringLiteral("1"));
    Fenetre<QAction>(*f, "mnuChargeRapide")->trigger();
    EXPECT_FALSE(Fenetre<QAction>(*f, "mnuChargeRapide")->isChecked());
    EXPECT_EQ(dossier->reglage(QStringLiteral("Charge_Rapide")), QStringLiteral("0"));
}

// The configuration here holds only the language. The mark still turns, but a save must not add a
// key that config.xml never had. isNull() is stricter than isEmpty(): it tells a setting that is
// absent from one stored as an empty text.
TEST_F(MainScreenTest, FastChargeMenuCreatesNoMissingSetting)
{
    Demarre(ConfigXml(QStringLiteral("<Langue>Français</Langue>")));
    Fenetre<QAction>(*f, "mnuChargeRapide")->trigger();
    EXPECT_TRUE(Fenetre<QAction>(*f, "mnuChargeRapide")->isChecked());
    EXPECT_TRUE(dossier->reglage(QStringLiteral("Charge_Rapide")).isNull());
}

// A setting that config.xml cannot take is told once, naming the file, when the handler
// that saved it has ended; the window goes on, and a later save that works is stored.
TEST_F(MainScreenTest, SettingThatCannotBeSavedIsToldOnceNamingTheFile)
{
    Demarre();
    // Drops whatever start-up reported, so that the count and messages[0] below concern this test
    // alone.
    ui.messages.clear();
    const QByteArray avant = dossier->config();
    {
        // The limit lasts until the end of this block. The saves made after the block need it
        // gone.
        const testsupport::ScopedFileSizeLimit plein(0);
        Fenetre<QAction>(*f, "MnuSplash")->trigger();
        Fenetre<QAction>(*f, "mnuChargeRapide")->trigger();
        // Two saves have failed by now and nothing is told yet: the message waits for the event
        // loop, which lets both failures share one message. The second round below, with two more
        // failures, must add none.
        EXPECT_TRUE(ui.messages.empty());
        QCoreApplication::processEvents();
        Fenetre<QAction>(*f, "MnuSplash")->trigger();
        Fenetre<QAction>(*f, "MnuSplash")->trigger();
        QCoreApplication::processEvents();
    }
    // The whole content is compared, since a failed save must not leave the file cut short or half
    // written.
    EXPECT_EQ(dossier->config(), avant);
    // ASSERT stops the test here when no message came, because messages[0] would then read past
    // the end of an empty list.
    ASSERT_EQ(ui.messages.size(), 1u);
    // The file lacks the message and can't take it: the French text stands for it.
    EXPECT_EQ(ui.messages[0].texte,
              QStringLiteral("Les réglages modifiés ne seront pas conservés : impossible "
                             "d'enregistrer le fichier ") +
                  dossier->chemin() + QStringLiteral("/config.xml"));
    EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Exclamation);

    // Two triggers bring the mark back to where the failed one left it, so the value stored at the
    // end is the one the file refused before. The message count must stay at 1, as a save that
    // works has nothing to tell.
    Fenetre<QAction>(*f, "mnuChargeRapide")->trigger();
    Fenetre<QAction>(*f, "mnuChargeRapide")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(dossier->reglage(QStringLiteral("Charge_Rapide")), QStringLiteral("1"));
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(MainScreenTest, HelpModeSetsTheTipsOfInputControlsOnlyAndClearsThemAll)
{
    Demarre();
    // Walks the whole registry, so a control added later is covered too. The cast passes over
    // entries that are not widgets, such as menu actions.
    for (const auto& e : f->registre().entries()) {
        if (auto* w = qobject_cast<QWidget*>(e.object)) {
            EXPECT_TRUE(w->toolTip().isEmpty()) << e.key.toStdString();
        }
    }

    Fenetre<QAction>(*f, "MnuModeAide")->trigger();
    EXPECT_TRUE(f->AideValide);
    EXPECT_TRUE(Fenetre<QAction>(*f, "MnuModeAide")->isChecked());
    EXPECT_EQ(Fenetre<QPushButton>(*f, "Lire")->toolTip(), QStringLiteral("Lit les paramètres du Tavro"));
    // Labels, frames and progress bars take no input, so help mode must leave them without a tip.
    EXPECT_TRUE(Reglage<QLabel>(*f, "Label1")->toolTip().isEmpty());
    EXPECT_TRUE(Reglage<QGroupBox>(*f, "Frame5")->toolTip().isEmpty());
    EXPECT_TRUE(Appareil<QProgressBar>(*f, "ProgressBar1")->toolTip().isEmpty());
    // A tip the language lacks is empty once, then reads as the control's name.
    EXPECT_TRUE(Reglage<QDateEdit>(*f, "DTPicker1")->toolTip().isEmpty());

    Fenetre<QAction>(*f, "MnuModeAide")->trigger();
    EXPECT_FALSE(f->AideValide);
    EXPECT_FALSE(Fenetre<QAction>(*f, "MnuModeAide")->isChecked());
    EXPECT_TRUE(Fenetre<QPushButton>(*f, "Lire")->toolTip().isEmpty());

    // This is the second time help mode is switched on, which is what brings out the fallback to
    // the name. For a control in an indexed group the fallback is the bare group name: button 1 of
    // AMPM reads "AMPM", without its index.
    Fenetre<QAction>(*f, "MnuModeAide")->trigger();
    EXPECT_EQ(Reglage<QDateEdit>(*f, "DTPicker1")->toolTip(), QStringLiteral("DTPicker1"));
    EXPECT_EQ(Reglage<QRadioButton>(*f, "AMPM", 1)->toolTip(), QStringLiteral("AMPM"));
}

// The entry reflects ModeAvance and does not change it. A checkable QAction turns its own mark
// when triggered, so finding it unmarked afterwards means that the mark was brought back in line
// with the flag.
TEST_F(MainScreenTest, AdvancedModeEntryOnlyShowsTheFlag)
{
    Demarre();
    Fenetre<QAction>(*f, "mnuModeAvance")->trigger();
    EXPECT_FALSE(Fenetre<QAction>(*f, "mnuModeAvance")->isChecked());
    EXPECT_FALSE(f->ModeAvance);
}

TEST_F(MainScreenTest, ConcatenationRenamesTheTargetAndJoinsFilesFromTheSecondPath)
{
    // ConcateneFichiers is called on the class, so no window has to be started; the test needs
    // only the program folder.
    Prepare();
    QTemporaryDir sources;
    // Writes one source file and returns its path. EXPECT is used because the ASSERT macros return
    // without a value, which a lambda that returns a path does not allow.
    const auto fichier = [&](const char* nom, const QByteArray& contenu) {
        const QString chemin = sources.filePath(QString::fromLatin1(nom));
        EXPECT_TRUE(testsupport::writeFile(chemin, contenu));
        return chemin;
    };
    const QString a = fichier("a.txt", "1;2\r\n3;4");
    const QString b = fichier("b.txt", "5;6\r\n");
    // The target already exists under its final name. The slashes and the colon of the name passed
    // below become hyphens, so "05/03/2024 09:07.txt" must land on this very file and replace its
    // content, not add to it.
    const QString existant = dossier->chemin() + QStringLiteral("/05-03-2024 09-07.txt");
    ASSERT_TRUE(testsupport::writeFile(existant, "old content that must go"));
    // The first path is only the folder and is not joined; reading starts at the second. The path
    // that does not exist is passed over without stopping the files after it.
    mainwindow::MainScreen::ConcateneFichiers(
        QStringLiteral("05/03/2024 09:07.txt"), QStringLiteral("#FilePath#"),
        {sources.path(), a, sources.filePath(QStringLiteral("missing.txt")), b});
    QFile joint(existant);
    ASSERT_TRUE(joint.open(QIODevice::ReadOnly));
    // A line end follows each file joined: "1;2\r\n3;4" gets the one it lacked, while "5;6\r\n"
    // gets a second one, hence the empty line at the end. The missing file leaves no trace, not
    // even a line end.
    EXPECT_EQ(joint.readAll(), QByteArray("1;2\r\n3;4\r\n5;6\r\n\r\n"));
}

TEST_F(MainScreenTest, AboutEntryOpensANewAboutBoxEachTime)
{
    Demarre();
    Fenetre<QAction>(*f, "mnuApropos")->trigger();
    Fenetre<QAction>(*f, "mnuApropos")->trigger();
    EXPECT_EQ(dialogues.aPropos, 2);
}

TEST_F(MainScreenTest, ShowValuesButtonOpensTheChartWindow)
{
    Demarre();
    QTest::mouseClick(Fenetre<QPushButton>(*f, "VoirLesValeurs"), Qt::LeftButton);
    EXPECT_EQ(dialogues.tracesModales, 1);
}

TEST_F(MainScreenTest, ConnectEntryShowsTheDeviceListAgain)
{
    Demarre();
    // Set after start-up, so this choice answers only the list opened by the menu entry. The count
    // of 2 below is the list shown at start-up plus this one, and the title must then carry the
    // newly chosen device.
    dialogues.choixAppareil = Choisit(20, QStringLiteral("Tavro 33"));
    Fenetre<QAction>(*f, "mnuconnect")->trigger();
    EXPECT_EQ(dialogues.listes, 2);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Norvane Tavro 33"));
}

TEST_F(MainScreenTest, LanguageChangeRefillsTheListsAndTranslatesTheWindow)
{
    Demarre();
    EXPECT_EQ(Fenetre<QComboBox>(*f, "ListeLangues")->currentText(), QStringLiteral("Français"));
    EXPECT_EQ(Fenetre<QPushButton>(*f, "Lire")->text(), QStringLiteral("Lire les paramètres"));
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeUnites")->currentIndex(), 1);
    // The choices from here on are made before the language changes, so that a refill which fell
    // back to a default would show up below.
    Reglage<QComboBox>(*f, "ListeEchelles")->setCurrentIndex(1);
    Reglage<QComboBox>(*f, "ListeUnites")->setCurrentIndex(0);
    Reglage<QCheckBox>(*f, "Check_advanced")->setChecked(true);
    Reglage<QRadioButton>(*f, "DeuxSeuils")->setChecked(true);
    Reglage<QCheckBox>(*f, "PressionAbsolue")->setChecked(true);
    Reglage<QLineEdit>(*f, "Seuil1")->setText(QStringLiteral("30"));
    Reglage<QLineEdit>(*f, "Seuil2")->setText(QStringLiteral("90"));
    Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setCurrentIndex(4);
    Reglage<QComboBox>(*f, "PeriodeTrigger")->setCurrentIndex(1);
    // This text must not survive the change, because the duration is worked out again: 540606
    // records at 4 s make 2162424 s, which is 25 days (2160000 s) and 2424 s, so 0 H 40 Mn. The
    // double space in the expected text is where the day word would stand.
    Reglage<QLabel>(*f, "DureeEnregistrement")->setText(QStringLiteral("6 Jour(s)"));
    Appareil<QLabel>(*f, "NumeroSerie")->setText(QStringLiteral("10042"));

    // Selecting the entry runs the whole language change through the list's signal. The entry is
    // found by its text, so the test does not depend on the order of the languages.
    Fenetre<QComboBox>(*f, "ListeLangues")
        ->setCurrentIndex(Fenetre<QComboBox>(*f, "ListeLangues")->findText(QStringLiteral("English")));

    EXPECT_EQ(dossier->reglage(QStringLiteral("Langue")), QStringLiteral("English"));
    EXPECT_EQ(f->Selections.Langue, QStringLiteral("English"));
    // The lists speak the new language and keep every choice, and what hangs on them.
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->currentIndex(), 4);
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->currentText(), QStringLiteral("EN 4"));
    // Position and text are checked apart because they do not follow each other in this list:
    // position 1 reads "EN 2".
    EXPECT_EQ(Reglage<QComboBox>(*f, "PeriodeTrigger")->currentIndex(), 1);
    EXPECT_EQ(Reglage<QComboBox>(*f, "PeriodeTrigger")->currentText(), QStringLiteral("EN 2"));
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeEchelles")->currentIndex(), 1);
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeEchelles")->currentText(), QStringLiteral("EN 0-20 bar"));
    // EXPECT_EQ compares doubles exactly, so the full scale must arrive as this very value and not
    // merely close to it.
    EXPECT_EQ(f->Selections.EchelleMaxi, 20.48);
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeUnites")->currentIndex(), 0);
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeUnites")->currentText(), QStringLiteral("EN psi"));
    EXPECT_EQ(f->Selections.FacteurUnite, 145000);
    EXPECT_TRUE(Reglage<QCheckBox>(*f, "PressionAbsolue")->isChecked());
    // The unit is the same before and after the change, so the thresholds must come back as typed,
    // with no conversion.
    EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil1")->text(), QStringLiteral("30"));
    EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil2")->text(), QStringLiteral("90"));
    EXPECT_EQ(Fenetre<QPushButton>(*f, "Lire")->text(), QStringLiteral("Read parameters"));
    // Not translated by its name: the period kept gives its own duration (4 s a
    // measurement into 540606 records), with the day word that English lacks as yet.
    EXPECT_EQ(Reglage<QLabel>(*f, "DureeEnregistrement")->text(), QStringLiteral("25  0 H 40 Mn "));
    // Both buttons go by the same name, so a caption looked up by name alone could not tell them
    // apart.
    EXPECT_EQ(Reglage<QRadioButton>(*f, "AMPM", 0)->text(), QStringLiteral("12h"));
    EXPECT_EQ(Reglage<QRadioButton>(*f, "AMPM", 1)->text(), QStringLiteral("24h"));
    EXPECT_EQ(f->TexteValeursStockees, QStringLiteral("Values stored in the file"));
    // A value read from the logger stays; a label still showing its caption takes the
    // new one.
    EXPECT_EQ(Appareil<QLabel>(*f, "NumeroSerie")->text(), QStringLiteral("10042"));
    EXPECT_EQ(Appareil<QLabel>(*f, "Version")->text(), QStringLiteral("n/a"));
    // The label followed the language while it showed its caption. Once it holds a value, the
    // change back to French must leave it alone.
    Appareil<QLabel>(*f, "Version")->setText(QStringLiteral("(1) 20.98"));
    Fenetre<QComboBox>(*f, "ListeLangues")
        ->setCurrentIndex(Fenetre<QComboBox>(*f, "ListeLangues")->findText(QStringLiteral("Français")));
    EXPECT_EQ(Appareil<QLabel>(*f, "Version")->text(), QStringLiteral("(1) 20.98"));
}

// Qt's own buttons and dialogs speak the language of the list, from start-up on and at
// each change of it.
TEST_F(MainScreenTest, QtsOwnTextsFollowTheLanguageList)
{
    // Builds a new button box at each call, so the texts come from the translations in force at
    // that moment.
    const auto boutons = [] {
        using B = QDialogButtonBox;
        B boite(B::Yes | B::No | B::Cancel | B::Open | B::Save);
        QStringList textes;
        // Asks for the buttons in a fixed order, since the order in which the box lays them out
        // depends on the platform's style.
        for (B::StandardButton b : {B::Yes, B::No, B::Cancel, B::Open, B::Save})
            textes << boite.button(b)->text();
        return textes;
    };
    const QStringList francais = {QStringLiteral("&Oui"), QStringLiteral("&Non"), QStringLiteral("Annuler"),
                                  QStringLiteral("Ouvrir"), QStringLiteral("Enregistrer")};
    Demarre();
    EXPECT_EQ(boutons(), francais);
    Fenetre<QComboBox>(*f, "ListeLangues")
        ->setCurrentIndex(Fenetre<QComboBox>(*f, "ListeLangues")->findText(QStringLiteral("English")));
    EXPECT_EQ(boutons(), QStringList({QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel"),
                                      QStringLiteral("Open"), QStringLiteral("Save")}));
    Fenetre<QComboBox>(*f, "ListeLangues")
        ->setCurrentIndex(Fenetre<QComboBox>(*f, "ListeLangues")->findText(QStringLiteral("Français")));
    // Going back to French must replace the English texts again, which also shows that a change
    // works in both directions.
    EXPECT_EQ(boutons(), francais);
}

TEST_F(MainScreenTest, ThresholdLabelsTakeTheTranslatedTextAndTheUnit)
{
    // Adds translations that differ from their French keys, such as "Valeur du seuil" giving
    // "Seuil", so that a label showing the key itself would fail.
    Demarre(ConfigXml(kReglagesUsuels, Message(QStringLiteral("Valeur du seuil"), QStringLiteral("Seuil")) +
                                           Message(QStringLiteral("Limite basse"), QStringLiteral("Bas")) +
                                           Message(QStringLiteral("Limite Haute"), QStringLiteral("Haut"))));
    Reglage<QRadioButton>(*f, "UnSeuil")->setChecked(true);
    // The mode was chosen first, so this pass builds the label for it: the translated word, then
    // the unit in brackets, as in "Seuil (FR bar)". With two thresholds the same label takes the
    // low limit's word instead.
    f->ChangeTextes(QStringLiteral("Français"), false);
    EXPECT_EQ(f->panneauReglages().texteValeurSeuil(), QStringLiteral("Seuil"));
    EXPECT_EQ(Reglage<QLabel>(*f, "LabelSeuil1")->text(), QStringLiteral("Seuil (FR bar)"));

    Reglage<QRadioButton>(*f, "DeuxSeuils")->setChecked(true);
    f->ChangeTextes(QStringLiteral("Français"), false);
    EXPECT_EQ(Reglage<QLabel>(*f, "LabelSeuil1")->text(), QStringLiteral("Bas (FR bar)"));
    EXPECT_EQ(Reglage<QLabel>(*f, "LabelSeuil2")->text(), QStringLiteral("Haut (FR bar)"));
    // The direction options read their own names' translations until the mode is chosen again.
    EXPECT_EQ(Reglage<QRadioButton>(*f, "AuDessus")->text(), QStringLiteral("Au dessus"));
}

// At start-up the language's selection runs a whole language change inside the first:
// a caption the file lacks is added on the inner pass and read on the outer one.
TEST_F(MainScreenTest, MissingCaptionIsAddedOnTheNestedPassAndReadOnTheOuterOne)
{
    Demarre();
    // A single pass would leave the caption empty, as in the next test, so the text seen here has
    // to come from the second reading.
    EXPECT_EQ(Fenetre<QPushButton>(*f, "Ecrire")->text(), QStringLiteral("Ecrire les paramètres"));
    EXPECT_TRUE(dossier->config().contains("<Cle>Ecrire</Cle>"));
}

TEST_F(MainScreenTest, LanguageTheFileLacksRunsOnePassAndLeavesCaptionsEmpty)
{
    Demarre(ConfigXml(QStringLiteral("<Langue>Klingon</Langue>")));
    // The list has no such entry, so nothing is selected (-1) and the nested change of the test
    // above does not start. The lists stay empty and no key is added for the missing caption.
    EXPECT_EQ(Fenetre<QComboBox>(*f, "ListeLangues")->currentIndex(), -1);
    EXPECT_TRUE(Fenetre<QPushButton>(*f, "Ecrire")->text().isEmpty());
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->count(), 0);
    EXPECT_FALSE(dossier->config().contains("<Cle>Ecrire</Cle>"));
}

} // namespace
} // namespace testing_mainwindow
