// The main window with the program's own dialogs, driven from inside their modal loops,
// against the simulated loggers.
#include "tests/mainwindow/MainScreenHarness.h"

#include "chart/window/Trace.h"
#include "link/dialogs/frmConnect.h"
#include "mainwindow/dialogs/frmAbout.h"
#include "mainwindow/dialogs/frmSplash.h"
#include "simulator/InProcessSimulator.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace testing_mainwindow {
namespace {

using testsupport::control;

// Members are built in the order they are declared and destroyed in reverse, so the read timeout,
// the simulator, the scripted UI and the program folder are in place before the window is
// constructed and outlive it. SetUp runs after all of them, so the logger joins the simulator once
// the window exists but before a test calls Form_Load.
class RealDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        simulateur.addScenarioText(R"(<scenario>
            <logger id="0x1A2B" type="1" versionHigh="20" versionLow="98" serial="10042"/></scenario>)");
    }
    void TearDown() override
    {
        QTest::qWait(250); // the dialog drivers' last timers
    }

    testsupport::ScopedEnv delai{"NORVANE_READ_TIMEOUT_MS", "200"};
    sim::InProcessSimulator simulateur;
    ui::ScriptedUi ui;
    DossierProgramme dossier{ConfigXml(kReglagesUsuels)};
    mainwindow::MainScreen f{mainwindow::VraisDialogues()};
};

TEST_F(RealDialogsTest, ClickOnTheLoggerInTheDeviceListConnectsIt)
{
    bool liste = false;
    // The driver is set before Form_Load because that call stays in the list's modal loop until
    // the list closes. Selecting the row inside the loop stands for the click that connects the
    // logger.
    testing_ui::WhenModal([&](QWidget* w) {
        auto* connexion = dynamic_cast<loggerlink::frmConnect*>(w);
        ASSERT_NE(connexion, nullptr);
        liste = connexion->parentWidget() == nullptr;
        ASSERT_EQ(control<QListWidget>(*connexion, "ListeQuenta")->count(), 1);
        control<QListWidget>(*connexion, "ListeQuenta")->setCurrentRow(0);
    });
    f.Form_Load();
    EXPECT_TRUE(liste) << "the device list is shown without owner";
    EXPECT_TRUE(f.Etat.Connected);
    EXPECT_EQ(f.Etat.UsbID, 0x1A2B);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvane Tavro"));
    // The text is built from the scenario: type 1, versionHigh 20 and versionLow 98.
    EXPECT_EQ(Appareil<QLabel>(f, "Version")->text(), QStringLiteral("Tavro = 1 20-98"));
}

TEST_F(RealDialogsTest, CancelledDeviceListLeadsToTheTypeSelectionAndItsDefault)
{
    // The driver cancels the list as soon as it is up; the selection that follows is
    // closed as it opens. Nothing may connect a device meanwhile.
    testing_ui::WhenModal([](QWidget* w) {
        // qWait keeps events running in a nested loop, so the list stays up and working for 100 ms
        // before it is rejected.
        QTest::qWait(100);
        static_cast<QDialog*>(w)->reject();
    });
    f.Form_Load();
    EXPECT_FALSE(f.Etat.Connected);
    // Type 1 is what remains when neither dialog makes a choice, and the title follows from it.
    EXPECT_EQ(f.Etat.TypeTavro, 1);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvane Tavro"));
}

TEST_F(RealDialogsTest, AboutBoxIsOwnedByTheWindowAndNamesTheProduct)
{
    testing_ui::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    f.Form_Load();
    // Lets the first driver's timers run out before a second driver is set for the dialog under
    // test.
    QTest::qWait(250);
    QWidget* proprietaire = nullptr;
    QString titre;
    testing_ui::WhenModal([&](QWidget* w) {
        // Owner and title are copied while the dialog is up, since it may no longer exist once
        // trigger() returns.
        proprietaire = w->parentWidget();
        titre = w->windowTitle();
    });
    Fenetre<QAction>(f, "mnuApropos")->trigger();
    EXPECT_EQ(proprietaire, &f);
    EXPECT_EQ(titre, QStringLiteral("About Norvane Tavro"));
}

TEST_F(RealDialogsTest, ChartWindowIsModalAndOwnedByTheWindow)
{
    testing_ui::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    f.Form_Load();
    QTest::qWait(250);
    QWidget* proprietaire = nullptr;
    QString titre;
    bool courbeCachee = false;
    testing_ui::WhenModal([&](QWidget* w) {
        proprietaire = w->parentWidget();
        titre = w->windowTitle();
        courbeCachee = w->findChild<QWidget*>("TChart1")->isHidden();
    });
    QTest::mouseClick(Fenetre<QPushButton>(f, "VoirLesValeurs"), Qt::LeftButton);
    EXPECT_EQ(proprietaire, &f);
    EXPECT_EQ(titre, QStringLiteral("Norvane Tavro"));
    EXPECT_TRUE(courbeCachee);
}

TEST_F(RealDialogsTest, ChartWindowShownWithoutBlockingHasNoOwnerAndNoRecording)
{
    testing_ui::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    f.Form_Load();
    QTest::qWait(250);
    // Hidden Trace windows are left out, so one that is closed but not yet destroyed does not
    // upset the size or the comparison below.
    const auto ouvertes = [] {
        std::vector<chart::Trace*> t;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* c = dynamic_cast<chart::Trace*>(w); c && c->isVisible())
                t.push_back(c);
        }
        return t;
    };
    f.AfficheTrace();
    // Back here with the window still open: nothing waited for it to close.
    const std::vector<chart::Trace*> traces = ouvertes();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0]->parentWidget(), nullptr);
    EXPECT_FALSE(traces[0]->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(traces[0]->FichierCourant.isEmpty());
    f.AfficheTrace(); // the open window is the one shown
    // Equal vectors mean the same single pointer: the second call reused the open window instead
    // of adding another.
    EXPECT_EQ(ouvertes(), traces);
    traces[0]->close();
}

TEST_F(RealDialogsTest, SplashRunsItsTwoSecondTimerAndClosesItself)
{
    testing_ui::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    f.Form_Load();
    QTest::qWait(250);
    f.Form_Activate();
    mainwindow::frmSplash* splash = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* s = dynamic_cast<mainwindow::frmSplash*>(w); s && s->isVisible())
            splash = s;
    }
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(control<QTimer>(*splash, "Timer1")->isActive());
    EXPECT_EQ(control<QTimer>(*splash, "Timer1")->interval(), 2000);
    // QPointer becomes null when its object is destroyed, which tells deletion from mere hiding.
    QPointer<QWidget> garde(splash);
    // Calling the handler directly spares the test the two seconds of the real timer.
    splash->Timer1_Timer();
    QTest::qWait(20); // deferred deletion
    EXPECT_TRUE(garde.isNull());
}

} // namespace
} // namespace testing_mainwindow
