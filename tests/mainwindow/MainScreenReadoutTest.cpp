// The read-out, the flash tools and the SD import from the main window, offscreen, against
// the in-process simulator through Ostrel and the link, with scripted dialogs.
#include "tests/mainwindow/MainScreenHarness.h"

#include "simulator/InProcessSimulator.h"
#include "simulator/model/Record.h"
#include "tests/link/LinkHarness.h"
#include "tests/support/DiskLimit.h"
#include "tests/support/ProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace testing_mainwindow {
namespace {

// Printed as eight hex digits, this gives the "00001A2B" that Frames looks for in the exchange
// log. The fault commands name the same logger as "1A2B", so changing the value means changing
// those strings too.
constexpr uint32_t kId = 0x1A2B;
// As a count of seconds this is 1700675456, the number the expected lines start with. Its four
// bytes in decimal are 101 94 63 128, which is how the flash round trip test spells the same
// instant.
constexpr uint32_t t = 0x655E3F80; // 22/11/2023 17:50:56
// Month, day, hour, minute and second all have one digit, so the names show the padding: the
// read-out writes 2024-03-05-09-07-02 and the page dump 2024-3-5-9-7-2.
const QDateTime kMaintenant(QDate(2024, 3, 5), QTime(9, 7, 2));
const QByteArray kEntete = "Temps;Date Heure;Valeur;Pression;FR bar;comptage;M3/sec.\r\n";

// Runs an action at a chosen yield, as a click or an activation reaches a running loop.
class UiAvecCessions : public ui::ScriptedUi {
public:
    // The base runs first, so the comparison sees the count as the base leaves it. Testing for
    // equality rather than "at least" makes the action run at one chosen yield, and yields made
    // from inside the action do not start it again.
    void Cede() override
    {
        ScriptedUi::Cede();
        if (cessions == declencheA && action)
            action();
    }
    // The tests set this to ui.cessions plus an offset just before the click, so that yields
    // already counted during loading do not shift the trigger. The default of -1 matches no count
    // from zero upwards.
    int declencheA = -1;
    std::function<void()> action;
};

// These three texts serve both as the keys and the values written to config.xml and as the
// expected message. The tests can therefore expect the same words whether or not the file contains
// them.
const char* const kIncomplet =
    "Lecture interrompue, l'enregistrement est incomplet. Enregistrements dans le fichier :";
const char* const kPerdus = "Enregistrements qui n'ont pas pu être lus :";
const char* const kConserves = "Enregistrements conservés :";

// The end message of a read-out: the file, then what it lacks.
QString ReadoutEnd(const QString& fichier, std::optional<int> incomplet = {}, int perdus = 0)
{
    QString m = QStringLiteral("Valeurs stockées dans le fichier ") + fichier;
    if (incomplet)
        m += QStringLiteral("\r\n") + QString::fromUtf8(kIncomplet) + u' ' + QString::number(*incomplet);
    if (perdus > 0)
        m += QStringLiteral("\r\n") + QString::fromUtf8(kPerdus) + u' ' + QString::number(perdus);
    return m;
}

// The read-out's texts; without the newer ones, as in a config.xml seeded by an earlier
// version.
QString Messages(bool nouveauxTextes = true)
{
    QString m;
    if (nouveauxTextes)
        for (const char* cle : {kIncomplet, kPerdus, kConserves})
            m += Message(QString::fromUtf8(cle), QString::fromUtf8(cle));
    for (const char* cle :
         {"Tavro Absent", "Annuler Lecture", "Lire les valeurs", "LireValeurs",
          "Vous devez lires les données depuis la carte SD",
          "Vous devez lires les données avec le cordon USB", "Impossible de créer le fichier",
          "Impossible d'écrire le fichier", "Impossible de lire le fichier",
          "Lecture de la flash interrompue à la page", "Page ou offset invalide",
          "Page de début après la page de fin", "Il faut 8 valeurs de 0 à 255"})
        m += Message(QString::fromUtf8(cle), QString::fromUtf8(cle));
    return m;
}

// Runs a real MainScreen against one simulated logger, with the clock, the dialogs and the program
// folder under the test's control. A test calls Demarre first, since the window and the folder do
// not exist before it, then clicks and checks files, messages and the exchange log.
class LectureTest : public ::testing::Test {
protected:
    // The optional rule edits the logger's configuration after the defaults are set and before the
    // logger joins the simulator. A test can thus override any default, such as the scale or the
    // comment, and the window meets the final configuration when it loads.
    void Demarre(const std::function<void(sim::LoggerConfig&)>& regle = {})
    {
        sim::LoggerConfig c;
        c.uniqueId = kId;
        c.settings.scale = 0x01; // FR 0-10 bar, FR bar: 0.01 bar a point
        // The escape ends at the 's', which is not a hex digit, so the comment holds the single
        // Latin-1 byte E9 for the accented letter. The 14 characters copied include the three
        // trailing spaces but not the terminating zero.
        const char commentaire[] = "R\xE9seau nord   ";
        std::copy_n(commentaire, 14, c.settings.comment.begin());
        if (regle)
            regle(c);
        simulateur.addLogger(c);
        ui.heure = kMaintenant;
        // The clock, the config.xml and the scripted device choice must be in place before the
        // window is built and loaded. This is also why nouveauxTextes has to be set before Demarre
        // is called: the file is written here.
        dossier = std::make_unique<DossierProgramme>(ConfigXml(kReglagesUsuels, Messages(nouveauxTextes)));
        dialogues.choixAppareil = Choisit(1, QStringLiteral("Tavro"));
        f = std::make_unique<mainwindow::MainScreen>(dialogues);
        f->Form_Load();
        // Loading may talk to the logger and show messages. Clearing both records lets the tests
        // count from zero, so that a bare Frames(10) or messages.size() covers only what the test
        // itself caused.
        simulateur.clearExchangeLog(kId);
        ui.messages.clear();
    }
    QByteArray Fichier(const QString& nom) const
    {
        return testsupport::readFile(QDir(dossier->chemin()).filePath(nom), "<missing>");
    }
    bool Existe(const QString& nom) const { return QFile::exists(QDir(dossier->chemin()).filePath(nom)); }
    std::vector<std::string> Ecritures() { return linktest::Ecritures(simulateur.exchangeLog(kId)); }
    // Counts the written frames of one command by matching the start of the log entry. The code is
    // given in decimal but logged in hex: Frames(10) looks for "W 00001A2B 0A" and Frames(20) for
    // "W 00001A2B 14". That prefix is 13 characters, so it fits the 16-byte buffer with its
    // terminator.
    int Frames(uint8_t code)
    {
        int n = 0;
        char tete[16];
        std::snprintf(tete, sizeof tete, "W %08X %02X", kId, code);
        for (const std::string& w : Ecritures())
            n += w.rfind(tete, 0) == 0;
        return n;
    }

    // Members are destroyed in reverse order, so the window goes first, while the folder, the
    // dialogs it was given and the simulator still exist. Keep f after them; moving it up would
    // leave the window with dangling references as it is destroyed.
    linktest::DelaiLectureCourt delai;
    // The expected lines contain dates as 22/11/2023 and pressures as 3,976. Setting the date
    // format and the decimal separator here keeps those strings independent of the machine's
    // locale.
    testsupport::ScopedEnv date{"TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy")};
    testsupport::ScopedEnv separateur{"TAVRO_DECIMAL_SEPARATOR", QByteArray(",")};
    sim::InProcessSimulator simulateur;
    UiAvecCessions ui;
    DialoguesScriptes dialogues;
    std::unique_ptr<DossierProgramme> dossier;
    std::unique_ptr<mainwindow::MainScreen> f;
    bool nouveauxTextes = true; // false: a config.xml without the read-out's newer messages
};

// kMaintenant in the read-out's padded form. The read-out and the SD import both build their file
// names from it, so a change of kMaintenant must be repeated here and in the literals of the
// closing cases.
const QString kBase = QStringLiteral("2024-03-05-09-07-02");

TEST_F(LectureTest, EmptyLoggerGivesHeaderOnlyFilesTheMessageAndTheChart)
{
    Demarre();
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    EXPECT_EQ(Fichier(kBase + ".txt"), kEntete);
    // The closing marker has no line end after it. It appears only when the read-out ends normally
    // or by cancellation; the tests for a silent logger and a full disk expect the header alone.
    EXPECT_EQ(Fichier(kBase + ".err"), kEntete + "End Parity Control");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Valeurs stockées dans le fichier ") + kBase + ".txt");
    EXPECT_EQ(ui.messages[0].titre, QStringLiteral("Tavro"));
    ASSERT_EQ(dialogues.commentaires.size(), 1u);
    EXPECT_EQ(dialogues.commentaires[0].first, kBase + ".txt");
    // The logger's comment, then the parameter report of the read that started the read-out.
    EXPECT_EQ(dialogues.commentaires[0].second,
              Reglage<QLineEdit>(*f, "Commentaire")->text() + QStringLiteral("\r\n") + f->TexteParametres);
    EXPECT_TRUE(Reglage<QLineEdit>(*f, "Commentaire")->text().startsWith(QStringLiteral("Réseau nord")));
    EXPECT_FALSE(f->TexteParametres.isEmpty());
    EXPECT_EQ(dialogues.traces, QStringList{kBase + ".txt"});
    EXPECT_FALSE(f->LectureEnCours);
    // A finished read-out leaves the caption "Lire les valeurs", whereas the failing ones below
    // expect "LireValeurs". The two are separate keys, so this also tells which way the read-out
    // ended.
    EXPECT_EQ(Fenetre<QPushButton>(*f, "LireValeurs")->text(), QStringLiteral("Lire les valeurs"));
    EXPECT_TRUE(Fenetre<QProgressBar>(*f, "ProgressBar2")->isHidden());
    EXPECT_EQ(f->Nom_Fichier, kBase);
    // One read is enough to learn that there is no data. The same closing read explains the "+ 1"
    // in the counts of the tests that run to the end, such as 51 reads for 50 records.
    EXPECT_EQ(Frames(10), 1);
}

TEST_F(LectureTest, RecordsGroupedWithPulseAndParityFailure)
{
    // The pulse is stored after the sample of the same second but is expected before it in the
    // file, with 250 in the millisecond field. The group is thus reordered on writing, not copied
    // in flash order.
    Demarre([](sim::LoggerConfig& c) {
        c.records = {sim::encodeRecord(0, t, 100), sim::encodePulseRecord(t, 2, 400),
                     sim::encodeRecord(0, t + 1, 300), sim::encodeRecord(0, t + 2, 500),
                     sim::encodeRecord(0, t + 3, 600)};
        // The flipped bit leaves the time and the value readable: the .err line still shows 500 at
        // t + 2. The records around it must stay in the .txt file, which then jumps from second 57
        // to second 59.
        c.records[3][6] ^= 0x40; // its parity fails: its group goes to the .err file
        c.settings.mode = 0x80;  // absolute pressure: the .err pressure lines take the offset off
    });
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    // Each sample keeps the second it was measured in.
    EXPECT_EQ(Fichier(kBase + ".txt"), kEntete + "1700675456250;22/11/2023 17:50:56:250;400;4;;0 ;\r\n"
                                                 "1700675456000;22/11/2023 17:50:56:000;100;1;;0;\r\n"
                                                 "1700675457000;22/11/2023 17:50:57:000;300;3;;0;\r\n"
                                                 "1700675459000;22/11/2023 17:50:59:000;600;6;;0;\r\n");
    // At 0.01 bar a point, 500 is 5 bar, and the .err file shows 5 - 1.024 = 3,976. The .txt file
    // shows its pressures without that subtraction, as 600 giving 6 demonstrates.
    EXPECT_EQ(Fichier(kBase + ".err"), kEntete + "1700675458000;22/11/2023 17:50:58:000;500;3,976;;0;\r\n"
                                                 "End Parity Control");
}

// Version bytes 2 and 100 read as 2.10, 2 and 110 as 2.11.
class FirmwareGate : public LectureTest, public ::testing::WithParamInterface<std::pair<uint8_t, bool>> {};

TEST_P(FirmwareGate, FromTwoElevenTheDataComesFromTheCard)
{
    const auto [bas, carte] = GetParam();
    Demarre([&](sim::LoggerConfig& l) {
        l.versionHigh = 2;
        l.versionLow = bas;
    });
    f->LireValeurs_Click();
    ASSERT_FALSE(ui.messages.empty());
    // The comparison is checked against the flag, so one line covers both outcomes: the card
    // message must appear from 110 on and must not appear for 100. The next two checks confirm
    // that a refused read-out sends no read command and leaves no file.
    EXPECT_EQ(ui.messages[0].texte == QStringLiteral("Vous devez lires les données depuis la carte SD"),
              carte);
    EXPECT_EQ(Frames(10) > 0, !carte);
    EXPECT_EQ(Existe(kBase + ".txt"), !carte);
}

INSTANTIATE_TEST_SUITE_P(Versions, FirmwareGate,
                         ::testing::Values(std::pair<uint8_t, bool>{100, false},
                                           std::pair<uint8_t, bool>{110, true},
                                           std::pair<uint8_t, bool>{112, true}));

TEST_F(LectureTest, SecondClickEndsAsAtTheEndOfData)
{
    Demarre([](sim::LoggerConfig& c) {
        for (uint32_t s = 0; s < 50; ++s)
            c.records.push_back(sim::encodeRecord(0, t + s, static_cast<uint16_t>(s)));
    });
    // The read-out yields after each record it reads, so the fifth yield comes when five reads
    // have been made. Fifty records keep the end of the data far enough away that only the click
    // can explain the stop.
    ui.declencheA = ui.cessions + 5;
    // Both start at -1, so they would compare equal even if the action never ran. The exact count
    // of five reads below is what proves that the second click took place.
    int versionsAvant = -1, versionsApres = -1;
    ui.action = [&] {
        versionsAvant = Frames(9);
        Fenetre<QPushButton>(*f, "LireValeurs")->click();
        versionsApres = Frames(9);
    };
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    EXPECT_EQ(Frames(10), 5);
    // The cancelling click reads no version under the running read-out.
    EXPECT_EQ(versionsApres, versionsAvant);
    // The header and five records. Cancelling writes out the record still waiting in its group,
    // unlike the loss of the logger, where four records read give only three lines.
    EXPECT_EQ(Fichier(kBase + ".txt").count("\r\n"), 1 + 5);
    EXPECT_TRUE(Fichier(kBase + ".err").endsWith("End Parity Control"));
    EXPECT_EQ(dialogues.traces.size(), 1u);
    EXPECT_EQ(dialogues.commentaires.size(), 1u);
    EXPECT_FALSE(f->LectureEnCours);
    EXPECT_FALSE(f->Occupation.busy());
}

// What a refused command must leave as it was: every text, check mark and enabled state.
QStringList Controles(const mainwindow::MainScreen& w)
{
    // Two snapshots are compared position by position, so they must list the same things in the
    // same order. Each entry carries its object name, which lets a failure say which control
    // changed.
    QStringList e{w.windowTitle(), Fenetre<QComboBox>(w, "ListeLangues")->currentText(), w.Selections.Langue};
    for (const QLineEdit* b : w.findChildren<QLineEdit*>())
        e << b->objectName() + u'=' + b->text();
    for (const QLabel* l : w.findChildren<QLabel*>())
        e << l->objectName() + u'=' + l->text();
    for (const QWidget* c : w.findChildren<QWidget*>())
        e << c->objectName() + (c->isEnabled() ? u'+' : u'-');
    for (const QAction* a : w.findChildren<QAction*>())
        e << a->objectName() + (a->isChecked() ? u'+' : u'-');
    return e;
}

// The entries of two snapshots that differ, as "before -> after".
std::vector<std::string> Changements(const QStringList& avant, const QStringList& apres)
{
    std::vector<std::string> c;
    for (qsizetype i = 0; i < std::max(avant.size(), apres.size()); ++i) {
        // value() gives an empty string past the end of a list, so snapshots of different lengths
        // are compared without reading out of bounds, and the extra entries show up as changes.
        const QString a = avant.value(i), b = apres.value(i);
        if (a != b)
            c.push_back((a + QStringLiteral(" -> ") + b).toStdString());
    }
    return c;
}

// While the read-out holds the link, every other command that opens it does nothing.
TEST_F(LectureTest, CommandsPressedDuringAReadOutAreRefusedAndSendNothing)
{
    Demarre([](sim::LoggerConfig& c) {
        for (uint32_t s = 0; s < 20; ++s)
            c.records.push_back(sim::encodeRecord(0, t + s, static_cast<uint16_t>(s)));
    });
    // Inputs that each command would act on at once.
    Bande<QLineEdit>(*f, "PageDebut")->setText(QStringLiteral("0"));
    // With valid addresses, eight valid flash values, a serial number and a correction filled in,
    // input checks cannot be what stops a command. A command that stays silent below was refused
    // because the link is in use.
    Bande<QLineEdit>(*f, "PageFin")->setText(QStringLiteral("0"));
    Bande<QLineEdit>(*f, "page")->setText(QStringLiteral("0"));
    Bande<QLineEdit>(*f, "offset")->setText(QStringLiteral("0"));
    Bande<QLineEdit>(*f, "resultat")->setText(QStringLiteral(" 1 2 3 4 5 6 7 8"));
    Bande<QLineEdit>(*f, "ValeurNumeroSerie")->setText(QStringLiteral("123"));
    Bande<QLineEdit>(*f, "ValeurCorrection", 1)->setText(QStringLiteral("7,9"));
    // The commands are kept as named actions so that the same checks surround each one and a
    // failure prints its name. A new command that opens the link should be added here.
    const std::pair<const char*, std::function<void()>> commandes[] = {
        {"Lire", [&] { Fenetre<QPushButton>(*f, "Lire")->click(); }},
        {"Ecrire", [&] { Fenetre<QPushButton>(*f, "Ecrire")->click(); }},
        {"LireSD", [&] { Fenetre<QPushButton>(*f, "LireSD")->click(); }},
        {"LireValeursPage", [&] { Bande<QPushButton>(*f, "LireValeursPage")->click(); }},
        {"LireLaFlash", [&] { Bande<QPushButton>(*f, "LireLaFlash")->click(); }},
        {"EcrireLaFlash", [&] { Bande<QPushButton>(*f, "EcrireLaFlash")->click(); }},
        {"LireEeprom", [&] { Bande<QPushButton>(*f, "LireEeprom")->click(); }},
        {"Command2", [&] { Bande<QPushButton>(*f, "Command2")->click(); }},
        {"ProgNumeroSerie", [&] { Bande<QPushButton>(*f, "ProgNumeroSerie")->click(); }},
        {"RAZNumeroSerie", [&] { Bande<QPushButton>(*f, "RAZNumeroSerie")->click(); }},
        {"CommandCorrection", [&] { Bande<QPushButton>(*f, "CommandCorrection")->click(); }},
        {"TestDebitON", [&] { Bande<QPushButton>(*f, "TestDebitON")->click(); }},
        {"TestDebitOFF", [&] { Bande<QPushButton>(*f, "TestDebitOFF")->click(); }},
        {"LireValeurDetectionCapteur",
         [&] { Bande<QPushButton>(*f, "LireValeurDetectionCapteur")->click(); }},
        {"Test", [&] { Bande<QPushButton>(*f, "Test")->click(); }},
        {"mnuconnect", [&] { Fenetre<QAction>(*f, "mnuconnect")->trigger(); }},
        {"mnuEtalonnage", [&] { Fenetre<QAction>(*f, "mnuEtalonnage")->trigger(); }},
        {"MnuFlowTest", [&] { Fenetre<QAction>(*f, "MnuFlowTest")->trigger(); }},
        {"nmuBootLoad", [&] { Fenetre<QAction>(*f, "nmuBootLoad")->trigger(); }},
        {"ListeLangues",
         [&] {
             // Flipping between index 0 and 1 guarantees a real change, since a combo box reports
             // nothing when set to its current index. The snapshot includes the displayed
             // language, so a refusal must also put the old choice back.
             Fenetre<QComboBox>(*f, "ListeLangues")
                 ->setCurrentIndex(1 - Fenetre<QComboBox>(*f, "ListeLangues")->currentIndex());
         }},
    };
    // A dialog that a command should not have opened is counted and closed.
    int dialogs = 0;
    // A modal dialog would hold up the press that opened it and hang the test. Its own event loop
    // still serves this timer, which closes the dialog and counts it, so the mistake becomes a
    // failed check.
    QTimer fermeDialogues;
    QObject::connect(&fermeDialogues, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            d->reject();
        }
    });
    fermeDialogues.start(20);
    // The count is taken after loading, so only what happens during the presses can make it differ
    // at the end.
    const int listes = dialogues.listes;
    int pressees = 0;
    // The presses come at the third yield, with most of the 20 records still to read. They run
    // inside the read-out's own loop, which is how a user's click would arrive.
    ui.declencheA = ui.cessions + 3;
    ui.action = [&] {
        for (const auto& [nom, presse] : commandes) {
            const QStringList avant = Controles(*f);
            const std::size_t ecrits = Ecritures().size();
            presse();
            // Comparing the log size on both sides of the press catches any frame the command
            // sends, whatever its code. The read-out sends nothing meanwhile, as it is waiting for
            // the yield to return.
            EXPECT_EQ(Ecritures().size(), ecrits) << nom;
            EXPECT_EQ(Changements(avant, Controles(*f)), std::vector<std::string>{}) << nom;
            ++pressees;
        }
    };
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    // Guards against a test that passes without doing anything: if the trigger were never reached,
    // the checks inside the action would not run and this count would be 0.
    EXPECT_EQ(pressees, static_cast<int>(std::size(commandes)));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(dialogues.listes, listes);
    EXPECT_TRUE(ui.demandesFichier.empty());
    // The read-out itself ran to the end of the data, undisturbed.
    EXPECT_EQ(Frames(10), 20 + 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Valeurs stockées dans le fichier ") + kBase + ".txt");
    EXPECT_EQ(dialogues.traces, QStringList{kBase + ".txt"});
}

// Quit or the close box mid-loop: the operation ends as at the end of its data, without
// opening the chart window, then the window closes with the link.
struct CasFermeture {
    const char* nom;
    bool pages;      // the page dump, else the read-out
    bool boutonQuit; // Quit, else the close box
    int code;        // the loop's command
    bool lienTenu;   // the loop keeps the link open between its exchanges
    int echanges;    // made before it stopped at the fifth yield
    const char* fichier;
    int lignes;     // with the header
    bool incomplet; // the message says the recording is cut short
};

// GoogleTest finds this by the argument's type and prints the case name in failures, instead of
// the raw bytes of the structure.
void PrintTo(const CasFermeture& c, std::ostream* os)
{
    *os << c.nom;
}

class FermetureEnCours : public LectureTest, public ::testing::WithParamInterface<CasFermeture> {};

TEST_P(FermetureEnCours, EndsTheOperationAsAtTheEndOfItsDataThenCloses)
{
    const CasFermeture& c = GetParam();
    Demarre([](sim::LoggerConfig& l) {
        for (uint32_t s = 0; s < 50; ++s)
            l.records.push_back(sim::encodeRecord(0, t + s, static_cast<uint16_t>(s)));
    });
    // The window must really be shown, because the test tells a postponed close from an immediate
    // one by its visibility.
    f->show();
    Bande<QLineEdit>(*f, "PageDebut")->setText(QStringLiteral("0"));
    // Pages 0 to 2 make 3 * 66 = 198 reads, so the dump is nowhere near its end when the fifth
    // yield asks it to stop.
    Bande<QLineEdit>(*f, "PageFin")->setText(QStringLiteral("2"));
    bool ouverteApresLeClic = false, lienApresLeClic = false;
    ui.declencheA = ui.cessions + 5;
    ui.action = [&] {
        // close() returns a bool and click() nothing, so the cast gives both branches the same
        // type.
        c.boutonQuit ? Fenetre<QPushButton>(*f, "Sortir")->click() : void(f->close());
        // Both values are taken straight after the request, while the loop is still on the stack.
        // The window must still be visible then: closing is only noted, and the loop finishes its
        // file before the window goes.
        ouverteApresLeClic = f->isVisible();
        lienApresLeClic = f->Usb.HandleLecture() != 0;
    };
    (c.pages ? Bande<QPushButton>(*f, "LireValeursPage") : Fenetre<QPushButton>(*f, "LireValeurs"))->click();
    EXPECT_TRUE(ouverteApresLeClic);
    EXPECT_EQ(lienApresLeClic, c.lienTenu);
    EXPECT_EQ(Frames(static_cast<uint8_t>(c.code)), c.echanges);
    // Counts line ends, header included. The message counts records only, hence lignes - 1 below:
    // six lines give "5".
    EXPECT_EQ(Fichier(QString::fromUtf8(c.fichier)).count("\r\n"), c.lignes);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, c.incomplet ? ReadoutEnd(QString::fromUtf8(c.fichier), c.lignes - 1)
                                                : ReadoutEnd(QString::fromUtf8(c.fichier)));
    EXPECT_TRUE(dialogues.traces.empty()); // the program is closing: no chart window
    EXPECT_FALSE(f->isVisible());
    // Once the click returns, the postponed close has been carried out: no open handle, no
    // operation in progress and no window, without a further event from the test.
    EXPECT_EQ(f->Usb.HandleLecture(), 0);
    EXPECT_FALSE(f->Occupation.busy());
    EXPECT_FALSE(f->LectureEnCours);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FermetureEnCours,
    ::testing::Values(
        CasFermeture{"ReadOutQuit", false, true, 10, true, 5, "2024-03-05-09-07-02.txt", 1 + 5, true},
        CasFermeture{"ReadOutCloseBox", false, false, 10, true, 5, "2024-03-05-09-07-02.txt", 1 + 5, true},
        // The dump yields before each read: the fifth is not made.
        CasFermeture{"PageDumpQuit", true, true, 20, false, 4, "2024-3-5-9-7-2.dmp", 1 + 4, false}),
    [](const ::testing::TestParamInfo<CasFermeture>& i) { return std::string(i.param.nom); });

// Coming back from another window (the About box, a message box) is no reason to stop: a
// read-out cut there would pass for the logger's whole memory.
TEST_F(LectureTest, ActivationLeavesTheReadOutRunning)
{
    Demarre([](sim::LoggerConfig& c) {
        for (uint32_t s = 0; s < 50; ++s)
            c.records.push_back(sim::encodeRecord(0, t + s, static_cast<uint16_t>(s)));
    });
    ui.declencheA = ui.cessions + 3;
    // Called directly in the middle of the loop, at the third yield. If activation stopped the
    // read-out, it would end after three reads instead of the 51 expected.
    ui.action = [this] { f->Form_Activate(); };
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    EXPECT_EQ(Frames(10), 51);
    EXPECT_EQ(Fichier(kBase + ".txt").count("\r\n"), 1 + 50);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, ReadoutEnd(kBase + ".txt"));
    EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Information);
    EXPECT_EQ(dialogues.traces.size(), 1u);
}

// A second click ends the read-out before the end of the data: the message says the
// recording is incomplete, also with a technician's config.xml from before these messages,
// whose French text then stands in, never a blank that would hide the warning.
class SecondClic : public LectureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SecondClic, SaysTheRecordingIsIncomplete)
{
    // This has to come before Demarre, which writes config.xml. With false, the three newer texts
    // are missing from the file, yet the expected message below is the same.
    nouveauxTextes = GetParam();
    Demarre([](sim::LoggerConfig& c) {
        for (uint32_t s = 0; s < 50; ++s)
            c.records.push_back(sim::encodeRecord(0, t + s, static_cast<uint16_t>(s)));
    });
    ui.declencheA = ui.cessions + 5;
    ui.action = [this] { Fenetre<QPushButton>(*f, "LireValeurs")->click(); };
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The count is the number of records in the file, without its header. The exclamation icon
    // goes with the warning; a complete read-out shows the information icon.
    EXPECT_EQ(ui.messages[0].texte, ReadoutEnd(kBase + ".txt", 5));
    EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Exclamation);
}

// Bool() gives false, then true, so "Older" is the run without the newer texts and "Shipped" the
// run with them.
INSTANTIATE_TEST_SUITE_P(Config, SecondClic, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return std::string(i.param ? "Shipped" : "Older");
});

TEST_F(LectureTest, SixEmptyReadsAbortAndSayTheRecordingIsIncomplete)
{
    Demarre([](sim::LoggerConfig& c) {
        for (uint32_t s = 0; s < 10; ++s)
            c.records.push_back(sim::encodeRecord(0, t + s, static_cast<uint16_t>(s)));
    });
    ui.declencheA = ui.cessions + 4;
    // Armed at the fourth yield and with no limit on its repetitions, the fault leaves the first
    // four reads intact and silences the logger for the rest of the test.
    ui.action = [this] { simulateur.control("fault 1A2B kind=noreply code=10 instant=1"); };
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    // Four good reads, then six unanswered ones before the read-out gives up. A single failure
    // does not stop it, as the next test shows.
    EXPECT_EQ(Frames(10), 4 + 6);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Tavro Absent"));
    // Three seconds were written; the fourth record, read before the logger fell silent,
    // waited in its group. The silence ends the recording: it is no hole within it.
    EXPECT_EQ(ui.messages[1].texte, ReadoutEnd(kBase + ".txt", 3));
    EXPECT_EQ(Fichier(kBase + ".err"), kEntete); // no End Parity Control
    // Neither the chart nor the comment window follows an aborted read-out, whereas a cancelled
    // one still opens both.
    EXPECT_TRUE(dialogues.traces.empty());
    EXPECT_TRUE(dialogues.commentaires.empty());
    EXPECT_EQ(Fenetre<QPushButton>(*f, "LireValeurs")->text(), QStringLiteral("LireValeurs"));
    EXPECT_FALSE(f->LectureEnCours);
}

// A reply cut short, lost or without its echo is never a line: the logger has gone past
// that record, and the end message counts it.
class ReponseInutilisable : public LectureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReponseInutilisable, IsCountedAndNeverWritten)
{
    Demarre([](sim::LoggerConfig& c) {
        // Values start at 100 so that no real record can produce the ";0;0;;0;" searched for
        // below. Such a line could only come from a failed reply written as if it were an empty
        // record.
        for (uint32_t s = 0; s < 10; ++s)
            c.records.push_back(sim::encodeRecord(0, t + s, static_cast<uint16_t>(100 + s)));
    });
    ui.declencheA = ui.cessions + 4;
    // Armed after four reads and limited to one use, the fault hits the fifth, the record of t + 4
    // = 1700675460. The logger then answers normally, leaving nine of the ten records.
    ui.action = [this] { simulateur.control(std::string("fault 1A2B code=10 times=1 ") + GetParam()); };
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    const QByteArray txt = Fichier(kBase + ".txt");
    EXPECT_EQ(txt.count("\r\n"), 1 + 9);
    EXPECT_FALSE(txt.contains(";0;0;;0;")) << txt.toStdString();
    EXPECT_FALSE(txt.contains("1700675460000;")) << "the record after the lost one"; // t + 4
    ASSERT_EQ(ui.messages.size(), 1u);
    // The recording reaches its end, so the message gives one lost record and no incomplete
    // warning. The chart still opens, but the icon is the exclamation.
    EXPECT_EQ(ui.messages[0].texte, ReadoutEnd(kBase + ".txt", std::nullopt, 1));
    EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Exclamation);
    EXPECT_EQ(dialogues.traces.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Fautes, ReponseInutilisable,
                         ::testing::Values("kind=short bytes=6", "kind=echo", "kind=noreply instant=1"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             // Keeps the word after "kind=", since a test name cannot contain
                             // spaces or equal signs. For "kind=short bytes=6" the space is at 10,
                             // so 10 - 5 = 5 characters give "short". Without a space the length
                             // is huge and substr stops at the end, giving "echo".
                             return std::string(i.param).substr(
                                 5, std::string(i.param).find_first_of(" ", 5) - 5);
                         });

// The disk fills up in the middle of the read-out: it stops there, the files keep their
// whole lines, the message names the file and what it kept, and no chart opens.
TEST_F(LectureTest, FullDiskStopsTheReadOut)
{
    constexpr uint32_t kEnregistrements = 3000; // about 150 kB of lines
    Demarre([](sim::LoggerConfig& c) {
        for (uint32_t s = 0; s < kEnregistrements; ++s)
            c.records.push_back(sim::encodeRecord(0, t + s, static_cast<uint16_t>(s % 1000)));
    });
    {
        // The limit covers the read-out alone and ends with the block. At 100000 bytes it falls
        // about two thirds of the way through the data.
        testsupport::ScopedFileSizeLimit disque(100000);
        Fenetre<QPushButton>(*f, "LireValeurs")->click();
    }
    const QByteArray txt = Fichier(kBase + ".txt");
    EXPECT_TRUE(txt.endsWith("\r\n"));
    EXPECT_LE(txt.size(), 100000);
    // A line here is at most 52 bytes, so a file less than 60 bytes short of the limit has lost no
    // more than the line that did not fit. Together with the check on the final line end, this
    // shows that the cut falls between lines.
    EXPECT_GT(txt.size(), 100000 - 60);
    EXPECT_LT(Frames(10), static_cast<int>(kEnregistrements)) << "it stopped at the failure";
    // The header is taken off, because the message reports records.
    const qsizetype gardes = txt.count("\r\n") - 1;
    // mid() skips the header and leaves out the empty piece that split() returns after the last
    // line end. A whole line has six semicolons, so a truncated or merged one would be noticed.
    for (const QByteArray& ligne : txt.split('\n').mid(1, gardes))
        EXPECT_EQ(ligne.count(';'), 6) << ligne.toStdString();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The failure names the file by its full path, while the success message gives only the name.
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Impossible d'écrire le fichier ") +
                                        QDir(dossier->chemin()).filePath(kBase + ".txt") +
                                        QStringLiteral("\r\n") + QString::fromUtf8(kConserves) + u' ' +
                                        QString::number(gardes));
    EXPECT_EQ(Fichier(kBase + ".err"), kEntete);
    EXPECT_TRUE(dialogues.traces.empty());
    EXPECT_TRUE(dialogues.commentaires.empty());
    EXPECT_FALSE(f->LectureEnCours);
    EXPECT_FALSE(f->Occupation.busy());
}

TEST_F(LectureTest, FilesThatCannotBeCreatedStopBeforeTheLinkOpens)
{
    Demarre();
    // A folder that already bears the file's name makes creation fail on any platform, without
    // touching permissions. The .err file must not be left behind either, as checked below.
    ASSERT_TRUE(QDir(dossier->chemin()).mkdir(kBase + ".txt"));
    Fenetre<QPushButton>(*f, "LireValeurs")->click();
    EXPECT_EQ(Frames(10), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Impossible de créer le fichier ") +
                                        QDir(dossier->chemin()).filePath(kBase + ".txt"));
    EXPECT_FALSE(f->LectureEnCours);
    EXPECT_EQ(Fenetre<QPushButton>(*f, "LireValeurs")->text(), QStringLiteral("LireValeurs"));
    EXPECT_FALSE(Existe(kBase + ".err"));
    EXPECT_TRUE(dialogues.traces.empty());
}

// Page 0 holds the records from offset 0 on; erased bytes read 0xFF.
TEST_F(LectureTest, PageDumpOfAPreloadedFlash)
{
    Demarre([](sim::LoggerConfig& c) {
        // 528 points at 0.01 bar give 5,28. The dump keeps flash order, so the sample comes before
        // its pulse, the reverse of the read-out file.
        c.records = {sim::encodeRecord(0, t, 528), sim::encodePulseRecord(t, 3, 100)};
    });
    Bande<QLineEdit>(*f, "PageDebut")->setText(QStringLiteral("0"));
    Bande<QLineEdit>(*f, "PageFin")->setText(QStringLiteral("0"));
    Bande<QPushButton>(*f, "LireValeursPage")->click();
    const QString nom = QStringLiteral("2024-3-5-9-7-2.dmp");
    const QByteArray dump = Fichier(nom);
    // The pulse line's 769 is 3 * 256 + 1, two bytes shown as one number. Erased flash appears as
    // all ones: 4294967295 for the four time bytes, 1023 for the ten-bit value and 65535 for the
    // last field.
    ASSERT_TRUE(dump.startsWith("page;buffer;Date Heure;Valeur;Pression;unit\xE9\r\n"
                                "1700675456; 22/11/2023 17:50:56;528;5,28;;0;\r\n"
                                "1700675456; 22/11/2023 17:50:56;100;1;;769;\r\n"
                                "4294967295; 07/02/2106 06:28:15;1023;10,23;;65535;\r\n"))
        << dump.left(300).toStdString();
    // One line for each eight-byte record of the page: 66 * 8 = 528 bytes. The dump goes through
    // the whole page, including the erased part, rather than stopping after the last record.
    EXPECT_EQ(dump.count("\r\n"), 1 + 66);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Valeurs stockées dans le fichier ") + nom);
    EXPECT_TRUE(Bande<QPushButton>(*f, "LireValeursPage")->isEnabled());
    EXPECT_EQ(f->Nom_Fichier, QStringLiteral("2024-3-5-9-7-2"));
    EXPECT_EQ(Frames(20), 66);
}

TEST_F(LectureTest, PageDumpStopsAtTheFirstFailedRead)
{
    Demarre();
    Bande<QLineEdit>(*f, "PageDebut")->setText(QStringLiteral("2"));
    Bande<QLineEdit>(*f, "PageFin")->setText(QStringLiteral("4"));
    // The dump yields before each read, so the fault armed at yield 70 already hits read 70. That
    // leaves 69 good lines and the header.
    ui.declencheA = ui.cessions + 70;
    ui.action = [this] { simulateur.control("fault 1A2B kind=noreply code=20"); };
    Bande<QPushButton>(*f, "LireValeursPage")->click();
    EXPECT_EQ(Frames(20), 70);
    EXPECT_EQ(Fichier(QStringLiteral("2024-3-5-9-7-2.dmp")).count("\r\n"), 1 + 69);
    ASSERT_EQ(ui.messages.size(), 2u); // the link's, then where the dump stopped
    // Page 2 takes 66 of the 69 good reads. The other three are offsets 0, 8 and 16 of page 3, so
    // the failing one is offset 24. The message gives the first address that is missing, not the
    // last one written.
    EXPECT_EQ(ui.messages[1].texte,
              QStringLiteral("Lecture de la flash interrompue à la page 3, offset 24 : 2024-3-5-9-7-2.dmp"));
    EXPECT_TRUE(Bande<QPushButton>(*f, "LireValeursPage")->isEnabled());
}

TEST_F(LectureTest, BadAddressesAreRefusedBeforeAnyExchange)
{
    Demarre();
    // The three rows are a reversed range, a start that is not a number and an end that is a
    // number but too large. The last two share one message.
    const struct {
        const char* debut;
        const char* fin;
        const char* message;
    } pages[] = {{"5", "4", "Page de début après la page de fin"},
                 {"x", "4", "Page ou offset invalide"},
                 {"0", "70000", "Page ou offset invalide"}};
    for (const auto& c : pages) {
        ui.messages.clear();
        Bande<QLineEdit>(*f, "PageDebut")->setText(QString::fromUtf8(c.debut));
        Bande<QLineEdit>(*f, "PageFin")->setText(QString::fromUtf8(c.fin));
        Bande<QPushButton>(*f, "LireValeursPage")->click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].texte, QString::fromUtf8(c.message));
    }
    ui.messages.clear();
    Bande<QLineEdit>(*f, "page")->setText(QStringLiteral("1"));
    // The offset is bad for the read, then corrected, so that the two writes that follow are
    // refused for their values alone: first seven values instead of eight, then a value above 255.
    Bande<QLineEdit>(*f, "offset")->setText(QStringLiteral("-8"));
    Bande<QPushButton>(*f, "LireLaFlash")->click();
    Bande<QLineEdit>(*f, "offset")->setText(QStringLiteral("8"));
    Bande<QLineEdit>(*f, "resultat")->setText(QStringLiteral(" 1 2 3 4 5 6 7"));
    Bande<QPushButton>(*f, "EcrireLaFlash")->click();
    Bande<QLineEdit>(*f, "resultat")->setText(QStringLiteral(" 1 2 3 4 5 6 7 300"));
    Bande<QPushButton>(*f, "EcrireLaFlash")->click();
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Page ou offset invalide"));
    EXPECT_EQ(ui.messages[2].texte, QStringLiteral("Il faut 8 valeurs de 0 à 255"));
    // Covers the whole test, as the log was cleared in Demarre: none of the refusals reached the
    // logger.
    EXPECT_TRUE(Ecritures().empty());
}

TEST_F(LectureTest, FlashRecordRoundTrip)
{
    Demarre([](sim::LoggerConfig& c) {
        // The first record only fills offset 0, so the second lands at offset 8. Its bytes 101 94
        // 63 128 are the time t, high byte first, and its final 16 is the low byte of the value
        // 528 = 2 * 256 + 16.
        c.records = {sim::encodeRecord(0, 1, 1), sim::Record{0, 0, 101, 94, 63, 128, 170, 16}};
    });
    Bande<QLineEdit>(*f, "page")->setText(QStringLiteral("0"));
    Bande<QLineEdit>(*f, "offset")->setText(QStringLiteral("8"));
    Bande<QPushButton>(*f, "LireLaFlash")->click();
    EXPECT_EQ(Bande<QLineEdit>(*f, "resultat")->text(), QStringLiteral(" 0 0 101 94 63 128 170 16"));
    EXPECT_EQ(Bande<QLineEdit>(*f, "ResultatMesure")->text(),
              QStringLiteral("22/11/2023 17:50:56-528-5,28  FR bar-0"));

    Bande<QLineEdit>(*f, "resultat")->setText(QStringLiteral(" 2 1 101 94 63 128 170 99"));
    Bande<QPushButton>(*f, "EcrireLaFlash")->click();
    // The field still holds the typed text, so reading again is what shows the flash's content.
    // The 16 in place of the typed 99 proves that the field was really refilled.
    Bande<QPushButton>(*f, "LireLaFlash")->click();
    // The eighth value travels in neither frame: the flash keeps its byte.
    EXPECT_EQ(Bande<QLineEdit>(*f, "resultat")->text(), QStringLiteral(" 2 1 101 94 63 128 170 16"));

    // A failed read must empty both fields; otherwise the values of the previous read would pass
    // for the content of the address just asked for.
    simulateur.control("fault 1A2B kind=noreply code=20");
    Bande<QPushButton>(*f, "LireLaFlash")->click();
    EXPECT_TRUE(Bande<QLineEdit>(*f, "resultat")->text().isEmpty());
    EXPECT_TRUE(Bande<QLineEdit>(*f, "ResultatMesure")->text().isEmpty());
}

// The card is a temporary folder apart from the program folder, so a file found in the latter can
// only have been put there by the import.
class ImportSDTest : public LectureTest {
protected:
    QString Source(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = carte.filePath(nom);
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(testsupport::writeFile(chemin, contenu));
        return chemin;
    }
    QTemporaryDir carte;
};

TEST_F(ImportSDTest, TwoFilesJoinedAndOpened)
{
    Demarre([](sim::LoggerConfig& c) {
        c.deviceType = 19;
        c.versionHigh = 2;
        c.versionLow = 112;
    });
    // The first file deliberately lacks a final line end. The expected result runs "b;2" into
    // "c;3", which fixes the join as a plain copy of bytes, with no separator added.
    const QString a = Source(QStringLiteral("LOG1.TXT"), "a;1\r\nb;2");
    const QString b = Source(QStringLiteral("LOG2.TXT"), "c;3\r\n");
    ui.fichiersAOuvrir.push_back({a, b});
    f->LireSD_Click();
    const QString nom = kBase + ".txt";
    EXPECT_EQ(Fichier(nom), "a;1\r\nb;2c;3\r\n");
    // With several files the title shows their folder; the second import below, with a single
    // file, shows that file's path.
    EXPECT_EQ(f->windowTitle(), QDir::toNativeSeparators(carte.path()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Valeurs stockées dans le fichier ") + nom);
    EXPECT_EQ(dialogues.traces, QStringList{nom});
    EXPECT_TRUE(dialogues.commentaires.empty());
    ASSERT_EQ(ui.demandesFichier.size(), 1u);
    EXPECT_TRUE(ui.demandesFichier[0].plusieurs);
    // The file dialog is opened on the program folder, not on the card, and accepts several files.
    EXPECT_EQ(ui.demandesFichier[0].filtre.dossier, dossier->chemin());

    ui.fichiersAOuvrir.push_back({a});
    f->LireSD_Click();
    EXPECT_EQ(f->windowTitle(), QDir::toNativeSeparators(a));
}

TEST_F(ImportSDTest, StartLogOrCancelImportsNothing)
{
    Demarre([](sim::LoggerConfig& c) {
        c.versionHigh = 2;
        c.versionLow = 110;
    });
    const QString a = Source(QStringLiteral("LOG1.TXT"), "a");
    const QString s = Source(QStringLiteral("STARTLOG.TXT"), "s");
    // The two answers are used in order, one for each click: first a selection containing
    // STARTLOG.TXT beside a valid log, then an empty list, which stands for a cancelled dialog.
    // Both end silently, without a message.
    ui.fichiersAOuvrir.push_back({a, s});
    ui.fichiersAOuvrir.push_back({});
    f->LireSD_Click();
    f->LireSD_Click();
    EXPECT_FALSE(Existe(kBase + ".txt"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(dialogues.traces.empty());
}

TEST_F(ImportSDTest, UnreadableFileLeavesNothing)
{
    Demarre([](sim::LoggerConfig& c) {
        c.versionHigh = 2;
        c.versionLow = 110;
    });
    const QString a = Source(QStringLiteral("LOG1.TXT"), "a");
    const QString absent = carte.filePath(QStringLiteral("LOG2.TXT"));
    // The readable file comes first, so an import that wrote as it went would already have copied
    // it when the second one fails. The missing output file shows that no partial result remains.
    ui.fichiersAOuvrir.push_back({a, absent});
    f->LireSD_Click();
    EXPECT_FALSE(Existe(kBase + ".txt"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte,
              QStringLiteral("Impossible de lire le fichier ") + QDir::toNativeSeparators(absent));
    EXPECT_TRUE(dialogues.traces.empty());
}

// The counterpart of FirmwareGate: version byte 100 belongs to the USB read-out, so the import
// refuses before it asks for any file.
TEST_F(ImportSDTest, OlderFirmwareIsSentToTheUsbReadOut)
{
    Demarre([](sim::LoggerConfig& c) {
        c.versionHigh = 2;
        c.versionLow = 100;
    });
    f->LireSD_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Vous devez lires les données avec le cordon USB"));
    EXPECT_TRUE(ui.demandesFichier.empty());
}

} // namespace
} // namespace testing_mainwindow
