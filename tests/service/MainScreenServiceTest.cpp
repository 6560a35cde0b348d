// The main window's service functions against the in-process simulator: context dump and
// reset counter, firmware update through the programming tool's stand-in, serial number
// and clock correction, service tests, the calibration and report menus.
#include "foundation/Gestion_Date.h"
#include "service/dialogs/frmProduction.h"
#include "simulator/InProcessSimulator.h"
#include "tests/mainwindow/MainScreenHarness.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/support/Controls.h"
#include "tests/support/ExchangeLog.h"
#include "tests/support/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <utility>

namespace {

using testing_mainwindow::Appareil;
using testing_mainwindow::Bande;
using testing_mainwindow::Fenetre;
using testing_mainwindow::MainScreenTest;
using testsupport::control;

// These ids match the loggers of the scenario in SetUp; selecting a logger and reading its
// exchange log both go by id.
constexpr uint32_t k2096 = 0x1A2B;     // type 1, firmware 2.096, serial 10042
constexpr uint32_t k2098 = 0x2B3C;     // type 1, firmware 2.098, serial 555
constexpr uint32_t kContexte = 0x4D5E; // preloaded EEPROM

// The French texts of the messages these functions show.
QString Messages()
{
    using testing_mainwindow::Message;
    // Each message is its own translation, so the window shows the French key unchanged and the
    // tests can compare with that text.
    QString m;
    for (const char* cle :
         {"Etes vous sur de vouloir changer la version actuelle ? ", "Invalid File Name",
          "Invalid Version Number", "Le chemin du fichier contient un ; ou un caractère de contrôle",
          "Le programme de mise à jour n'a pas pu être lancé",
          "Le programme de mise à jour a signalé une erreur",
          "Le numéro de série n'a pas pu être rétabli après la mise à jour ; programmez-le à nouveau "
          "(Programmer N° série)",
          "Le numéro de série n'a pas pu être lu : il sera perdu si la mise à jour passe la version 2.098. "
          "Continuer ?",
          "La correction est hors limites", "Numéro de commande invalide", "Impossible d'écrire le fichier",
          "Tavro Absent"})
        m += Message(QString::fromUtf8(cle), QString::fromUtf8(cle));
    return m;
}

QByteArray Lit(const QString& chemin)
{
    return testsupport::readFile(chemin);
}

// Creates missing folders first, since some firmware names include a subfolder. A failed ASSERT
// leaves this helper only; the calling test goes on.
void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QDir().mkpath(QFileInfo(chemin).path());
    ASSERT_TRUE(testsupport::writeFile(chemin, contenu));
}

// A valid Intel HEX image.
const QByteArray kHex = ":10010000214601360121470136007EFE09D2190140\r\n:00000001FF\r\n";

// Starts the main window against simulated loggers with one already selected. A test scripts the
// answers, presses a control, then compares the frames written, the boxes and messages shown, and
// the logger's state in the simulator.
class ServiceTest : public MainScreenTest {
protected:
    void SetUp() override
    {
        // The version pair 20 and 96 reads as 2.096, 20 and 98 as 2.098. The second logger has
        // both a context and preloaded EEPROM cells with different values, so a test can tell
        // which of the two was read.
        simulateur.addScenarioText(R"(<scenario>
            <logger id="0x1A2B" type="1" versionHigh="20" versionLow="96" serial="10042">
              <sensor raw="300" detection="4660" selfTest="2"/>
            </logger>
            <logger id="0x4D5E" type="1" versionHigh="2" versionLow="112">
              <context resets="5" lastReset="1700000000"/>
              <eeprom address="0" bytes="00 FF FF FF FF 0F A0 80 3F 5E 65 03 00 00 00 00"/>
              <eeprom address="95" bytes="FF FF FF FF"/>
            </logger>
            <logger id="0x2B3C" type="1" versionHigh="20" versionLow="98" serial="555">
              <sensor selfTest="1"/>
              <context resets="7" lastReset="1700000000"/>
            </logger></scenario>)");
        Demarre(testing_mainwindow::ConfigXml(testing_mainwindow::kReglagesUsuels, Messages()));
        Choisit(k2096);
        // Drops whatever was shown during start-up, so each test counts its own messages only.
        ui.messages.clear();
    }
    // Puts the window in the state of having this logger connected, without exchanging a frame.
    // The log is cleared as well, so Ecrits then gives just what came after the selection.
    void Choisit(uint32_t id)
    {
        f->Etat.UsbID = static_cast<int32_t>(id);
        f->Etat.TypeTavro = 1;
        f->Etat.NomTavro = QStringLiteral("Tavro");
        simulateur.clearExchangeLog(id);
    }
    // Gives the frames as text, two hexadecimal digits per byte, in the order written.
    std::vector<std::string> Ecrits(uint32_t id)
    {
        return testsupport::FramesWritten(simulateur.exchangeLog(id));
    }
    // Reads the version from the logger and returns what the window's state then holds. It selects
    // the logger again, which clears its exchange log, and leaves the frames of the reading in the
    // new log.
    double Version(uint32_t id)
    {
        Choisit(id);
        bool lue = false;
        f->Commandes.LitVersionTavro(lue);
        return f->Etat.VersionAppareil;
    }
    // The programming tool's stand-in in the program folder, as the build puts it beside the program.
    void InstalleOutil()
    {
        const QString outil = dossier->chemin() + QStringLiteral("/Vektil");
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Vektil"), outil));
        // The copy has to be executable by its owner, or the update could not launch it.
        QFile::setPermissions(outil,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Writes the image in a folder apart from the program's and returns the full path. The name
    // matters as much as the content, since the update takes the version from it.
    QString Firmware(const QString& nom, const QByteArray& contenu = kHex)
    {
        const QString chemin = firmwares.filePath(nom);
        Ecrit(chemin, contenu);
        return chemin;
    }
    // Runs a whole update: the answers and the file are queued first because the menu action asks
    // for them while it runs. By default the confirmation gets "Yes". Messages are cleared, so
    // Affiches afterwards lists this update's own.
    void MetAJour(const QString& fichier,
                  std::initializer_list<ui::BoxAnswer> reponses = {ui::BoxAnswer::Oui})
    {
        ui.reponses = reponses;
        ui.fichiersAOuvrir = {{fichier}};
        ui.messages.clear();
        Fenetre<QAction>(*f, "nmuBootLoad")->trigger();
    }
    QStringList Affiches() const
    {
        QStringList m;
        for (const ui::ShownMessage& a : ui.messages)
            m << a.texte;
        return m;
    }

    // Tests that make a logger stay silent wait for this delay, so it is kept short.
    testsupport::ScopedEnv delai{"NORVANE_READ_TIMEOUT_MS", QByteArray("300")};
    // Date and decimal separator are fixed here, so expected texts such as 22/11/2023 and 15,0000
    // do not depend on the machine's settings.
    testsupport::ScopedEnv date{"TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy")};
    testsupport::ScopedEnv virgule{"TAVRO_DECIMAL_SEPARATOR", QByteArray(",")};
    sim::InProcessSimulator simulateur;
    // Removed with its content when the fixture ends.
    QTemporaryDir firmwares;
};

TEST_F(ServiceTest, ContextDumpOfAPreloadedEepromHoldsTheExpectedLines)
{
    const QString chemin = dossier->chemin() + QStringLiteral("/Contexte.txt");
    ui.fichiersAEnregistrer = {chemin};
    Choisit(kContexte);
    f->Etat.TimeOut = true; // left by an earlier failure: the dump clears it first
    Bande<QPushButton>(*f, "LireEeprom")->click();
    ASSERT_EQ(ui.demandesFichier.size(), 1u);
    EXPECT_EQ(ui.demandesFichier[0].filtre.nom, QStringLiteral("Contexte.txt"));
    // The dialog proposes the program folder, even though another one could be chosen.
    EXPECT_EQ(ui.demandesFichier[0].filtre.dossier, dossier->chemin());
    EXPECT_EQ(Ecrits(kContexte).size(), 128u);
    EXPECT_TRUE(ui.messages.empty());

    const QByteArray fichier = Lit(chemin);
    ASSERT_TRUE(fichier.endsWith("\r\n\r\n"));
    const QList<QByteArray> lignes = fichier.split('\n');
    // The file ends with a line break, so splitting gives one empty piece after the 167 lines.
    EXPECT_EQ(lignes.size(), 167 + 1);
    EXPECT_TRUE(fichier.contains("Ofs - 1 N\xb0 serie : ")); // the ANSI code page
    QList<QByteArray> attendues = Lit(QStringLiteral(TAVRO_SERVICE_DATA "/Contexte-extrait.txt")).split('\n');
    // Drops the empty piece after the last line break of the expected extract; searched for, it
    // would be one line too many.
    attendues.removeLast();
    // Each search starts from the line found before. The expected lines must therefore come in
    // this order, while other lines may stand between them.
    qsizetype depuis = 0;
    for (const QByteArray& a : attendues) {
        // The extract is stored in UTF-8 and the dump in a one-byte code page with CR LF.
        // Splitting at LF leaves the CR on each line of the dump, so it is added here before
        // comparing.
        const QByteArray ligne = QString::fromUtf8(a).toLatin1() + "\r";
        const qsizetype i = lignes.indexOf(ligne, depuis);
        EXPECT_GE(i, depuis) << "missing or out of order: " << a.toStdString();
        // A line not found gives -1; keeping the larger value lets the search go on from the last
        // good position.
        depuis = std::max(depuis, i);
    }
}

TEST_F(ServiceTest, ContextDumpCancelledOrFailedWritesNoFile)
{
    f->LireEeprom_Click(); // the scripted dialog cancels
    EXPECT_TRUE(QDir(dossier->chemin()).entryList({QStringLiteral("*.txt")}).isEmpty());

    // The fault gives the command code in decimal: 29 is 1D, the byte that opens the EEPROM reads.
    // It strikes once, so the dump fails on a missing reply.
    simulateur.control("fault 1A2B kind=noreply code=29 times=1");
    ui.demandesFichier.clear();
    f->LireEeprom_Click();
    EXPECT_TRUE(ui.demandesFichier.empty()); // stopped before the dialog
    EXPECT_EQ(ui.messages.size(), 1u);       // the link's absent message
}

TEST_F(ServiceTest, ResetCounterBelowAndFrom2096)
{
    // Reading the version first matters: the reset counter is read from a different place
    // depending on it.
    EXPECT_EQ(Version(kContexte), 2.112); // from 2.096: EEPROM cell 7
    Bande<QPushButton>(*f, "Command2")->click();
    EXPECT_EQ(Ecrits(kContexte).back(), "1D 00 07 20 20 20 20 20");
    // The logger's context says 5 resets, so 3 shows that the value came from the EEPROM cells.
    EXPECT_EQ(Bande<QLineEdit>(*f, "NbReset")->text(), QStringLiteral("3")); // the preloaded cells
    EXPECT_EQ(Bande<QLineEdit>(*f, "DateDernierReset")->text(), QStringLiteral("22/11/2023 17:50:56"));

    // Added while the window is running, with no EEPROM cells given: its count and date come from
    // the context alone.
    simulateur.addScenarioText(R"(<scenario><logger id="0x3C4D" versionHigh="20" versionLow="95">
        <context resets="9" lastReset="1700000000"/></logger></scenario>)");
    Version(0x3C4D); // below 2.096: flash page 0
    f->Command2_Click();
    EXPECT_EQ(Ecrits(0x3C4D).back(), "14 00 00 00 00 20 20 20");
    EXPECT_EQ(Bande<QLineEdit>(*f, "NbReset")->text(), QStringLiteral("9"));
    EXPECT_EQ(Bande<QLineEdit>(*f, "DateDernierReset")->text(), Gestion_Date::SecondesEnDate(1700000000));

    // The next reading fails, and a failed reading must not replace the values shown with zeros or
    // blanks.
    simulateur.unplug(0x3C4D);
    f->Command2_Click();
    EXPECT_EQ(Bande<QLineEdit>(*f, "NbReset")->text(), QStringLiteral("9")); // the boxes keep their text
}

TEST_F(ServiceTest, UpdateCrossing2098PutsTheSerialBack)
{
    InstalleOutil();
    // From 2.096 to 2.100 the update passes 2.098, so the serial number is read before the tool
    // runs and written back after it.
    MetAJour(Firmware(QStringLiteral("TAVRO_V2_100.HEX")));
    // The confirmation is the sole message: a successful update announces nothing more.
    EXPECT_EQ(Affiches(),
              QStringList{QStringLiteral("Etes vous sur de vouloir changer la version actuelle ? ")});
    EXPECT_EQ(simulateur.state(k2096).serial, 10042u);
    EXPECT_EQ(f->Etat.VersionAppareil, 2.1);
    EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurNumeroSerie")->text(), QStringLiteral("10042"));
    // The last frame is the write-back: 10042 is 273A in hexadecimal, sent with the high byte
    // first.
    EXPECT_EQ(Ecrits(k2096).back(), "05 00 00 27 3A 20 20 20");
    EXPECT_EQ(ui.demandesFichier.back().filtre.filtre, QStringLiteral("INHEX32 Files (*.HEX)"));
}

// The wait for the tool holds the link: Connect meanwhile is refused, and Quit lets the
// update run to its end, the serial number put back, before the window closes.
TEST_F(ServiceTest, WaitForTheToolHoldsTheLinkAndQuitClosesOnceTheUpdateEnds)
{
    InstalleOutil();
    // The stand-in behind a pause, so that the window yields while it waits.
    const QString outil = dossier->chemin() + QStringLiteral("/Vektil");
    ASSERT_TRUE(QFile::rename(outil, outil + QStringLiteral("-reel")));
    Ecrit(outil, "#!/bin/sh\nsleep 0.3\nexec \"$0-reel\" \"$@\"\n");
    QFile::setPermissions(outil, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    f->show();
    // Connecting would build a list of loggers and raise this count, so an unchanged count shows
    // that nothing was started.
    const int listes = dialogues.listes;
    bool presse = false, refuse = false, ouverteApresQuit = false;
    // Called when the window lets other events run during its wait, which stands for a user
    // pressing things meanwhile.
    ui.surCession = [&] {
        // The window yields repeatedly during the wait; exchange lets the first call through and
        // turns the others away.
        if (std::exchange(presse, true))
            return;
        const std::size_t ecrits = Ecrits(k2096).size();
        Fenetre<QAction>(*f, "mnuconnect")->trigger();
        // Refused means that no list was built and no frame reached the logger.
        refuse = dialogues.listes == listes && Ecrits(k2096).size() == ecrits;
        Fenetre<QPushButton>(*f, "Sortir")->click();
        // Read straight after the click: the request to quit is noted, but the window must still
        // be there to finish the update.
        ouverteApresQuit = f->isVisible();
    };
    MetAJour(Firmware(QStringLiteral("TAVRO_V2_100.HEX")));
    // The function refers to local variables of this test, so it is removed before they go out of
    // scope.
    ui.surCession = nullptr;
    EXPECT_TRUE(presse);
    EXPECT_TRUE(refuse);
    EXPECT_TRUE(ouverteApresQuit);
    EXPECT_EQ(f->Etat.VersionAppareil, 2.1);
    EXPECT_EQ(Ecrits(k2096).back(), "05 00 00 27 3A 20 20 20");
    EXPECT_EQ(simulateur.state(k2096).serial, 10042u);
    // The window closed by itself once the serial number was back, without a second click on Quit.
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->Occupation.busy());
}

TEST_F(ServiceTest, UpdateNotCrossing2098LeavesTheSerialToTheTool)
{
    InstalleOutil();
    // This logger is already at 2.098, so going to 2.100 does not pass that version.
    Choisit(k2098);
    MetAJour(Firmware(QStringLiteral("TAVRO_V2_100.HEX")));
    EXPECT_EQ(Affiches().size(), 1);
    EXPECT_EQ(simulateur.state(k2098).serial, 555u); // the tool kept it; nothing is written back
    EXPECT_EQ(Version(k2098), 2.1);
    for (const std::string& w : Ecrits(k2098))
        EXPECT_NE(w.substr(0, 2), "05");
}

// The serial number read before the tool is put back whenever the logger lost it, or
// given in a message, ready in its box, when it cannot be.
TEST_F(ServiceTest, UpdateNeverLosesTheSerialWithoutGivingIt)
{
    using sim::FaultKind;
    InstalleOutil();
    const QString confirme = QStringLiteral("Etes vous sur de vouloir changer la version actuelle ? ");
    // The message ends with the number itself, so it can be typed in again even if the logger lost
    // it.
    const QString redonne =
        QStringLiteral("Le numéro de série n'a pas pu être rétabli après la mise à jour ; "
                       "programmez-le à nouveau (Programmer N° série) : 4321");
    // A fresh logger per case, serial 4321, updated to 2.100. Its frames: 1 identity and
    // 2 serial before the tool, 3 identity and 4 serial after it, then the write-back.
    const struct {
        // Names the case in a failure's output.
        const char* nom;
        uint8_t versionLow; // r4, with r2 = 20
        // A fault can be tied to the number of an exchange, counted as in the comment above, or to
        // a command: 5 is the opening byte of the serial number's write-back.
        std::vector<sim::FaultRule> fautes;
        // The second case starts with 2.098 left in the state while the logger is at 2.096.
        // Relying on the old value would make the update look as if it crossed nothing.
        double versionPrecedente; // left by an earlier reading
        // 0 where the number could not be put back.
        uint32_t serie;           // in the logger at the end
        QStringList messages;
    } cas[] = {
        {"lost by the tool, not across 2.098", 98, {{.kind = FaultKind::ClearSerial}}, 0, 4321, {confirme}},
        {"bad echo before the tool, stale version",
         96,
         {{.kind = FaultKind::WrongEcho, .exchange = 1}},
         2.098,
         4321,
         {confirme}},
        {"no identity reply after the tool",
         96,
         {{.kind = FaultKind::NoReply, .exchange = 3}},
         0,
         0,
         {confirme, redonne}},
        {"no serial reply after the tool",
         96,
         {{.kind = FaultKind::NoReply, .exchange = 4}},
         0,
         0,
         {confirme, redonne}},
        {"unplugged as the write-back goes out",
         98,
         {{.kind = FaultKind::ClearSerial}, {.kind = FaultKind::Unplug, .command = 5}},
         0,
         0,
         {confirme, QStringLiteral("Tavro Absent"), redonne}},
    };
    // Each case takes the next id, so it gets a logger whose faults and exchanges are not mixed
    // with those of the case before.
    uint32_t id = 0x7000;
    for (const auto& c : cas) {
        simulateur.addLogger(
            {.uniqueId = ++id, .versionHigh = 20, .versionLow = c.versionLow, .serial = 4321});
        for (const sim::FaultRule& r : c.fautes)
            simulateur.addFault(id, r);
        Choisit(id);
        // Emptied first, so the number found there at the end must come from this update.
        Bande<QLineEdit>(*f, "ValeurNumeroSerie")->clear();
        // Set after the selection and before the update, as an earlier reading would have left it.
        f->Etat.VersionAppareil = c.versionPrecedente;
        MetAJour(Firmware(QStringLiteral("TAVRO_V2_100.HEX")));
        EXPECT_EQ(Affiches(), c.messages) << c.nom;
        EXPECT_EQ(simulateur.state(id).serial, c.serie) << c.nom;
        // Holds for all the cases: written back or not, the number is in the box, ready to be
        // programmed.
        EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurNumeroSerie")->text(), QStringLiteral("4321")) << c.nom;
    }
}

TEST_F(ServiceTest, ToolThatFailsOrIsMissingIsReported)
{
    // The tool is not in the program folder yet, so after the confirmation the launch itself
    // fails.
    MetAJour(Firmware(QStringLiteral("TAVRO_V2_100.HEX")));
    ASSERT_EQ(Affiches().size(), 2);
    EXPECT_TRUE(Affiches()[1].contains(QStringLiteral("n'a pas pu être lancé")))
        << Affiches()[1].toStdString();

    InstalleOutil();
    // The same record as the valid image but with 41 for its last byte, which is the checksum. The
    // tool refuses it and ends with code 1, the number shown in brackets.
    MetAJour(Firmware(QStringLiteral("TAVRO_V2_100.HEX"), ":10010000214601360121470136007EFE09D2190141\r\n"));
    ASSERT_EQ(Affiches().size(), 2);
    EXPECT_EQ(Affiches()[1], QStringLiteral("Le programme de mise à jour a signalé une erreur (1)"));
    EXPECT_EQ(simulateur.state(k2096).serial, 10042u);
    EXPECT_EQ(f->Etat.VersionAppareil, 2.096); // read again after the tool
}

TEST_F(ServiceTest, RefusedFilesStartNothing)
{
    InstalleOutil();
    const QString nom = Firmware(QStringLiteral("TAVRO_V2_110.HEX"));
    // The version is taken from the name with its underscore as a point: "2_1x" becomes 2.1x,
    // which is not a number.
    const QString version = Firmware(QStringLiteral("TAVRO_V2_1x.HEX"));
    // The file name alone is acceptable here; the semicolon stands in the folder, so the check has
    // to cover the whole path.
    const QString pointVirgule = Firmware(QStringLiteral("a;b/TAVRO_V2_100.HEX"));
    // The reverse case: the folder has the form of a valid name but the file has not, and the
    // file's own name decides.
    const QString dossierTrompeur = Firmware(QStringLiteral("TAVRO_V2_100/TAVRO.HEX"));
    const struct {
        QString fichier;
        QString message;
    } cas[] = {
        {nom, nom + QStringLiteral(" : \r\nInvalid File Name : TAVRO_VX.XXX.HEX")},
        {version, QStringLiteral("2.1x : Invalid Version Number")},
        {pointVirgule,
         pointVirgule + QStringLiteral(" : \r\nLe chemin du fichier contient un ; ou un caractère de "
                                       "contrôle")},
        {dossierTrompeur, dossierTrompeur + QStringLiteral(" : \r\nInvalid File Name : TAVRO_VX.XXX.HEX")},
    };
    for (const auto& c : cas) {
        MetAJour(c.fichier);
        // The confirmation comes first and the refusal second, which is why the checks below look
        // at index 1.
        ASSERT_EQ(Affiches().size(), 2) << c.fichier.toStdString();
        EXPECT_EQ(Affiches()[1], c.message);
        EXPECT_EQ(ui.messages[1].icone, ui::IconKind::Exclamation);
        // Still the old version, read from the logger: the tool was not run.
        EXPECT_EQ(Version(k2096), 2.096);
    }
    ui.reponses = {ui::BoxAnswer::Oui};
    ui.messages.clear();
    f->nmuBootLoad_Click(); // the file dialog cancelled
    EXPECT_EQ(Affiches().size(), 1);
}

TEST_F(ServiceTest, UnreadSerialIsWarnedAboutBeforeAnUpdateThatMayCrossIt)
{
    InstalleOutil();
    // The logger leaves one serial number request unanswered. Since the update might pass 2.098,
    // the number could be lost, and the user has to decide.
    simulateur.control("fault 1A2B kind=noreply code=6 times=1");
    // "Yes" to the update, then "No" to going on without the serial number.
    MetAJour(Firmware(QStringLiteral("TAVRO_V2_100.HEX")), {ui::BoxAnswer::Oui, ui::BoxAnswer::Non});
    ASSERT_EQ(Affiches().size(), 2);
    EXPECT_EQ(ui.messages[1].boutons, ui::Buttons::OuiNon);
    EXPECT_EQ(simulateur.state(k2096).serial, 10042u); // cancelled: the tool never ran
    EXPECT_EQ(Version(k2096), 2.096);
}

TEST_F(ServiceTest, SerialNumberTable)
{
    // The number has to fit a signed 32-bit integer: 2147483647 is the last one accepted and goes
    // out as 7F FF FF FF, one more is refused. The high byte goes first, so 258 is 00 00 01 02. A
    // decimal entry is accepted, and 12,5 is sent as 12.
    const struct {
        const char* texte;
        const char* trame; // nullptr: refused with the message
        const char* message;
    } cas[] = {
        {"2147483647", "05 7F FF FF FF 20 20 20", nullptr},
        {"2147483648", nullptr, "Le n° de série est trop grand (> 32 bits)"},
        {"258", "05 00 00 01 02 20 20 20", nullptr},
        {"12,5", "05 00 00 00 0C 20 20 20", nullptr},
        {"-5", nullptr, "Le n° de série n'est pas valide"},
        {"abc", nullptr, "Le n° de série n'est pas valide"},
    };
    for (const auto& c : cas) {
        simulateur.clearExchangeLog(k2096);
        ui.messages.clear();
        // Stands for a failure left by an earlier command; it must not keep this one from being
        // sent.
        f->Etat.TimeOut = true;
        Bande<QLineEdit>(*f, "ValeurNumeroSerie")->setText(QString::fromUtf8(c.texte));
        Bande<QPushButton>(*f, "ProgNumeroSerie")->click();
        if (c.trame) {
            // The whole log is compared, so an extra frame before or after the command would fail
            // too.
            EXPECT_EQ(Ecrits(k2096), std::vector<std::string>{c.trame}) << c.texte;
            EXPECT_TRUE(ui.messages.empty()) << c.texte;
        } else {
            EXPECT_TRUE(Ecrits(k2096).empty()) << c.texte;
            ASSERT_EQ(Affiches().size(), 1) << c.texte;
            EXPECT_EQ(Affiches()[0], QString::fromUtf8(c.message));
            EXPECT_EQ(ui.messages[0].titre, QStringLiteral("Tavro"));
        }
    }
    // 12,5 is the last accepted row, and the refused rows after it did not change the number.
    EXPECT_EQ(simulateur.state(k2096).serial, 12u);

    ui.reponses = {ui::BoxAnswer::Annuler};
    Bande<QPushButton>(*f, "RAZNumeroSerie")->click();
    // The log was cleared for the last row, which sent nothing, so any frame here would come from
    // the cancelled reset.
    EXPECT_TRUE(Ecrits(k2096).empty());
    ui.reponses = {ui::BoxAnswer::OK};
    Bande<QPushButton>(*f, "RAZNumeroSerie")->click();
    // Confirmed, the reset sends its own command instead of programming the number zero.
    EXPECT_EQ(Ecrits(k2096).back(), "0F 00 00 00 00 00 00 00");
    // The reset also leaves the logger inhibited, not just without its number.
    EXPECT_TRUE(simulateur.state(k2096).inhibited);
    EXPECT_EQ(ui.messages.back().icone, ui::IconKind::Critique);
}

TEST_F(ServiceTest, ClockCorrectionTable)
{
    // The results agree with period / (8 - period): 7 gives 7 / 1, 9 gives 9 / -1, 16 gives 16 /
    // -8 = -2 and 7,5 gives 7,5 / 0,5 = 15. For 2 the quotient 0,33 becomes 0, and 8, where the
    // divisor is zero, also gives 0. Close to 8 the quotient grows out of range, as with
    // 7,999999999.
    const struct {
        const char* periode;
        const char* affichee; // nullptr: nothing sent, the box untouched
        // The correction goes out with its low byte first and negative values in two's complement:
        // -9 is F7 FF FF FF. The serial number uses the opposite byte order.
        const char* trame;
    } cas[] = {
        {"8", "0,0000", "1F 00 00 00 00 00 00 00"},
        {"7", "7,0000", "1F 07 00 00 00 00 00 00"},
        {"9", "-9,0000", "1F F7 FF FF FF 00 00 00"},
        {"16", "-2,0000", "1F FE FF FF FF 00 00 00"},
        {"7,5", "15,0000", "1F 0F 00 00 00 00 00 00"},
        {"2", "0,0000", "1F 00 00 00 00 00 00 00"},
        {"", nullptr, nullptr},
        {"0", nullptr, nullptr},
        {"7,999999999", nullptr, nullptr},
    };
    for (const auto& c : cas) {
        simulateur.clearExchangeLog(k2096);
        ui.messages.clear();
        // Box 0 shows the result and box 1 takes the period. The marker word shows whether a
        // refused entry left the result box untouched.
        Bande<QLineEdit>(*f, "ValeurCorrection", 0)->setText(QStringLiteral("avant"));
        Bande<QLineEdit>(*f, "ValeurCorrection", 1)->setText(QString::fromUtf8(c.periode));
        Bande<QPushButton>(*f, "CommandCorrection")->click();
        EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurCorrection", 0)->text(),
                  c.affichee ? QString::fromUtf8(c.affichee) : QStringLiteral("avant"))
            << c.periode;
        EXPECT_EQ(Ecrits(k2096), c.trame ? std::vector<std::string>{c.trame} : std::vector<std::string>{})
            << c.periode;
    }
    // Messages are cleared for each row, so this one belongs to the last row, the period just
    // below 8.
    EXPECT_EQ(Affiches().size(), 1); // out of range is said so
    EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Exclamation);
    // The last value sent was the 0 of period 2; the refused rows after it changed nothing.
    EXPECT_EQ(simulateur.state(k2096).clockCorrection, 0);
}

TEST_F(ServiceTest, ServiceTestsReadTheirValues)
{
    // As left by a failed command: the readings must work all the same.
    f->Etat.TimeOut = true;
    Bande<QPushButton>(*f, "LireValeurDetectionCapteur")->click();
    EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurDetectionCapteur")->text(), QStringLiteral("4660"));
    Bande<QPushButton>(*f, "Test")->click();
    EXPECT_EQ(Bande<QLineEdit>(*f, "Valeurcodetest")->text(), QStringLiteral("2"));
    EXPECT_EQ(Bande<QLineEdit>(*f, "Mesuretest")->text(), QStringLiteral("300"));
    // Two frames for three values: the self-test code and the measurement come from a single
    // exchange.
    EXPECT_EQ(Ecrits(k2096),
              (std::vector<std::string>{"20 00 00 00 00 00 00 00", "1D 00 00 00 00 00 00 00"}));

    Choisit(k2098);
    f->Test_Click();
    EXPECT_EQ(Bande<QLineEdit>(*f, "Valeurcodetest")->text(), QStringLiteral("1"));
    // With code 1 there is no measurement to show, and the 300 of the logger before must not stay
    // in the box.
    EXPECT_TRUE(Bande<QLineEdit>(*f, "Mesuretest")->text().isEmpty());

    simulateur.unplug(k2098);
    f->LireValeurDetectionCapteur_Click();
    // The two readings treat a missing logger differently: the detection box falls to 0, while the
    // self-test box is emptied.
    EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurDetectionCapteur")->text(), QStringLiteral("0"));
    f->Test_Click();
    EXPECT_TRUE(Bande<QLineEdit>(*f, "Valeurcodetest")->text().isEmpty());
}

TEST_F(ServiceTest, FlowTestMenuMarkFollowsTheCommandSent)
{
    EXPECT_FALSE(Fenetre<QAction>(*f, "MnuFlowTest")->isChecked());
    Fenetre<QAction>(*f, "MnuFlowTest")->trigger();
    // The mark and the logger are checked side by side after each step, since the mark is the
    // window's own record of what the menu last sent.
    EXPECT_TRUE(Fenetre<QAction>(*f, "MnuFlowTest")->isChecked());
    EXPECT_TRUE(simulateur.state(k2096).flowTest);
    // The second byte carries the state: 01 switches the flow test on, 00 switches it off.
    EXPECT_EQ(Ecrits(k2096).back(), "14 01 20 20 20 20 20 20");
    Fenetre<QAction>(*f, "MnuFlowTest")->trigger();
    EXPECT_FALSE(Fenetre<QAction>(*f, "MnuFlowTest")->isChecked());
    EXPECT_FALSE(simulateur.state(k2096).flowTest);
    Bande<QPushButton>(*f, "TestDebitON")->click(); // the buttons leave the mark alone
    EXPECT_TRUE(simulateur.state(k2096).flowTest);
    // The logger is in flow test while the menu shows no mark: the mark does not follow the
    // buttons, so it cannot be read as the logger's state.
    EXPECT_FALSE(Fenetre<QAction>(*f, "MnuFlowTest")->isChecked());
    Bande<QPushButton>(*f, "TestDebitOFF")->click();
    EXPECT_EQ(Ecrits(k2096).back(), "14 00 20 20 20 20 20 20");
}

TEST_F(ServiceTest, CalibrationMenuShowsTheDialogWithoutOwner)
{
    // Set from inside the dialog. It stays false if no dialog appears, or if another one does.
    bool vu = false;
    QString reference;
    testing_ui::WhenModal([&vu, &reference](QWidget* w) {
        vu = w->objectName() == QStringLiteral("Etalonnage") && w->parentWidget() == nullptr;
        // The box is looked up only once the dialog is known to be the right one.
        if (vu)
            reference = control<QLineEdit>(*w, "ValeurPressionReelle", 0)->text();
        // Ends the dialog's exec(), so the menu action below can return.
        static_cast<QDialog*>(w)->reject();
    });
    Fenetre<QAction>(*f, "mnuEtalonnage")->trigger();
    EXPECT_TRUE(vu);
    EXPECT_EQ(reference, QStringLiteral("0,0"));               // shown in a unit of the main window's list
    // Index 1 is the second frame written; another exchange comes before the calibration is read.
    EXPECT_EQ(Ecrits(k2096).at(1), "1C 00 00 00 00 00 00 00"); // it read the calibration
}

TEST_F(ServiceTest, ProductionReportAppendedTwiceKeepsTheOrderNumber)
{
    Appareil<QLabel>(*f, "NumeroSerie")->setText(QStringLiteral("10042"));
    // Opens the report dialog from the menu, fills it in and prints. A null string leaves the
    // order number as the dialog shows it, while an empty one clears the box; the calls below rely
    // on that difference.
    const auto rapport = [this](const QString& commande) {
        // Must be scheduled before the menu action, which does not return while the dialog is
        // open.
        testing_ui::WhenModal([commande](QWidget* w) {
            auto* d = static_cast<service::frmProduction*>(w);
            if (!commande.isNull())
                control<QLineEdit>(*d, "Commande")->setText(commande);
            control<QPlainTextEdit>(*d, "Commentaires")->setPlainText(QStringLiteral("ligne 1\nligne 2"));
            control<QPushButton>(*d, "PrintReport")->click();
        });
        Fenetre<QAction>(*f, "mnurapport")->trigger();
        // Longer than the 200 ms after which WhenModal's clean-up runs, so it is over before the
        // next report is opened.
        QTest::qWait(250);
    };
    rapport(QStringLiteral("123"));
    rapport(QString()); // the number typed last time is still there
    // The order number gives the file its name, with .log added, in the program folder.
    const QByteArray fichier = Lit(dossier->chemin() + QStringLiteral("/123.log"));
    const QList<QByteArray> lignes = fichier.split('\n');
    // Each report adds 23 line breaks, and splitting gives one empty piece after the last. A
    // second report that replaced the first would leave half of them.
    EXPECT_EQ(lignes.size(), 2 * 23 + 1); // the comments' line break included
    EXPECT_EQ(fichier.count("------------------------------------------\r\n"), 2);
    EXPECT_EQ(fichier.count(" : 10042\r\n"), 2);
    // The comments were entered with a bare line feed, which is written as CR LF like the other
    // lines.
    EXPECT_TRUE(fichier.contains("ligne 1\r\nligne 2\r\n \r\n"));
    EXPECT_TRUE(fichier.startsWith(" \r\n"));

    rapport(QStringLiteral("A-7.LOG"));
    // An order number that already ends in .LOG is used as the file name unchanged.
    EXPECT_FALSE(Lit(dossier->chemin() + QStringLiteral("/A-7.LOG")).isEmpty());

    ui.messages.clear();
    // An order number that leads out of the program folder is refused with one message, and no
    // file appears in the folder above.
    rapport(QStringLiteral("../evil"));
    ASSERT_EQ(Affiches().size(), 1);
    EXPECT_FALSE(QFile::exists(QFileInfo(dossier->chemin()).path() + QStringLiteral("/evil.log")));

    const QString choisi = firmwares.filePath(QStringLiteral("choisi.LOG"));
    ui.fichiersAEnregistrer = {choisi};
    // Without an order number there is no name to build, so the save dialog is asked for one.
    rapport(QStringLiteral(""));
    EXPECT_FALSE(Lit(choisi).isEmpty());
    EXPECT_EQ(ui.demandesFichier.back().filtre.filtre, QStringLiteral("Log Files (*.LOG)"));
    // Chosen again, the file takes the next report after the first: no replace question.
    const QByteArray premier = Lit(choisi);
    ui.fichiersAEnregistrer = {choisi};
    rapport(QStringLiteral(""));
    const QByteArray apres = Lit(choisi);
    // The first report is still there, unchanged, at the head of a longer file.
    EXPECT_TRUE(apres.startsWith(premier) && apres.size() > premier.size());
    // The scripted dialog asks before replacing an existing file unless the request is for
    // appending, so an empty list shows that the report asked to append.
    EXPECT_TRUE(ui.questionsRemplacement.isEmpty());
}

TEST_F(ServiceTest, ProductionReportThatCannotBeWrittenIsReported)
{
    // Built directly and never shown: the print function is called without going through the menu.
    service::frmProduction d(f->Etat, QStringLiteral("Français"));
    // A folder cannot be opened for writing as a file, which makes the write fail whatever rights
    // the user has.
    QDir(dossier->chemin()).mkdir(QStringLiteral("123.log")); // a folder in the file's place
    control<QLineEdit>(d, "Commande")->setText(QStringLiteral("123"));
    d.PrintReport_Click();
    ASSERT_EQ(Affiches().size(), 1);
    // The message ends with the path, so the user learns which file could not be written.
    EXPECT_TRUE(Affiches()[0].endsWith(QStringLiteral("/123.log")));
}

} // namespace
