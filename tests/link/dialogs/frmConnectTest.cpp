// The device list against the in-process simulator, through the real Ostrel library
// and link.
#include "link/dialogs/frmConnect.h"
#include "platform/ui/ScriptedUi.h"
#include "simulator/InProcessSimulator.h"
#include "tests/platform/ui/QtPrinters.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::control;

// Identifiers of the simulated devices: faults and exchange logs are addressed by them, and the
// device state holds them in UsbID as int32_t.
constexpr uint32_t kLogger1 = 0x1001;
constexpr uint32_t kLogger2 = 0x1002;
constexpr uint32_t kAutre = 0x2001;
constexpr uint32_t kMuet = 0x3001;

const QString kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <MESSAGES>
    <Langue NOM="Français">
      <Message><Cle>View All</Cle><Texte>Voir tout</Texte></Message>
      <Message><Cle>Cancel</Cle><Texte>Annuler</Texte></Message>
      <Message><Cle>Tavro Absent</Cle><Texte>Tavro ne répond pas</Texte></Message>
    </Langue>
  </MESSAGES>
</Configuration>
)";

// The two version bytes appear in a line as "20-98" and in VersionAppareil as 2.098; the serial
// number ends the line.
sim::LoggerConfig Appareil(uint32_t id, uint8_t type, uint8_t v1, uint8_t v2, uint32_t serie)
{
    sim::LoggerConfig c;
    c.uniqueId = id;
    c.deviceType = type;
    c.versionHigh = v1;
    c.versionLow = v2;
    c.serial = serie;
    return c;
}

// Without a command the rule is not tied to one request: a NoReply rule then silences the version
// read and the type read alike.
sim::FaultRule Regle(sim::FaultKind genre, std::optional<uint8_t> commande = std::nullopt)
{
    sim::FaultRule r;
    r.kind = genre;
    r.command = commande;
    return r;
}

class FrmConnectTest : public ::testing::Test {
protected:
    // A device of the family that is not a logger answers command 9 without its echo.
    void AjouteAutre() { simulateur.addLogger(Appareil(kAutre, 5, 1, 2, 0)); }
    // Its type and version are those of a valid logger, so only its silence can keep it out of the
    // list.
    void AjouteMuet()
    {
        simulateur.addLogger(Appareil(kMuet, 1, 20, 98, 999));
        simulateur.addFault(kMuet, Regle(sim::FaultKind::NoReply));
    }
    void AjouteDeuxLoggers()
    {
        simulateur.addLogger(Appareil(kLogger1, 1, 20, 98, 111));
        simulateur.addLogger(Appareil(kLogger2, 20, 21, 12, 0x80000001u));
    }

    // The constructor itself probes the devices and fills the list, so devices must be added and
    // UsbID set before this call. The text "--" is what Version() returns as long as no connection
    // is made.
    std::unique_ptr<loggerlink::frmConnect> Ouvre()
    {
        return std::make_unique<loggerlink::frmConnect>(etat, commandes, "--", "Français");
    }

    QStringList Lignes(const loggerlink::frmConnect& f) const
    {
        QStringList l;
        for (int i = 0; i < control<QListWidget>(f, "ListeQuenta")->count(); ++i)
            l << control<QListWidget>(f, "ListeQuenta")->item(i)->text();
        return l;
    }

    // Members are built in this order and destroyed in reverse. usb is given the state, and
    // commandes is given usb and the state, so both must stay below what they are built from.
    testsupport::TemporaryProgramFolder dossier{kConfig, "tavro-XXXXXX"};
    sim::InProcessSimulator simulateur;
    ui::ScriptedUi scripte;
    loggerlink::DeviceState etat;
    loggerlink::Multiusb usb{etat, ui::PlainMessage};
    // This translator returns its key unchanged, so a French message in a test cannot have been
    // translated through commandes; it shows that the configuration above was used.
    loggerlink::TavroCommands commandes{usb, etat, [](const QString& cle) { return cle; }, ui::UiClock()};
};

// Product name, type, the two version bytes, then the serial number after the arrow. The second
// serial, 0x80000001, exceeds the int32_t range and must read 2147483649, not a negative number.
const QString kLigne1 = "Tavro = 1 20-98-->111";
const QString kLigne2 = "Tavro 33 = 20 21-12-->2147483649";

TEST_F(FrmConnectTest, ListsBothLoggersAndSelectsTheOneConnectedBefore)
{
    AjouteDeuxLoggers();
    // Set before the dialog opens, this identifier picks the initial row: logger 2 was added
    // second, hence row 1 below.
    etat.UsbID = kLogger2;
    auto f = Ouvre();
    EXPECT_EQ(Lignes(*f), QStringList({kLigne1, kLigne2}));
    EXPECT_EQ(control<QListWidget>(*f, "ListeQuenta")->currentRow(), 1);
    EXPECT_EQ(etat.UsbID, static_cast<int32_t>(kLogger2));
    EXPECT_EQ(f->windowTitle(), "Quenta list");
    EXPECT_EQ(control<QCheckBox>(*f, "ViewAll")->text(), "Voir tout");
    EXPECT_EQ(control<QPushButton>(*f, "ExitEtalonnage")->text(), "Annuler");
    EXPECT_FALSE(control<QCheckBox>(*f, "ViewAll")->isChecked());
    EXPECT_EQ(f->parentWidget(), nullptr);
    // The hourglass during the probe, the earlier pointer after it.
    EXPECT_EQ(scripte.changementsPointeur,
              std::vector<ui::PointerShape>({ui::PointerShape::Sablier, ui::PointerShape::Defaut}));
    EXPECT_TRUE(scripte.messages.empty());
}

TEST_F(FrmConnectTest, ClickingALineConnectsToItsDevice)
{
    AjouteDeuxLoggers();
    auto f = Ouvre();
    // No mouse event is sent: a change of current row is enough to connect.
    control<QListWidget>(*f, "ListeQuenta")->setCurrentRow(0);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(etat.Connected);
    EXPECT_EQ(etat.UsbID, static_cast<int32_t>(kLogger1));
    EXPECT_EQ(etat.TypeTavro, 1);
    EXPECT_EQ(etat.NomTavro, "Tavro");
    EXPECT_EQ(f->Version(), "Tavro = 1 20-98");
    // Version bytes 20 and 98 give (20 * 100 + 98) / 1000 = 2.098; 21 and 12 give 2.112 in the
    // same way.
    EXPECT_DOUBLE_EQ(etat.VersionAppareil, 2.098);
}

TEST_F(FrmConnectTest, FocusOnTheListConnectsNothingAndAClickThenConnectsOnce)
{
    AjouteDeuxLoggers();
    auto f = Ouvre();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), 2000));
    // A Qt item view that gains focus without a current item makes its first row current. The
    // dialog must not take that change for a choice, although a row change otherwise connects.
    control<QListWidget>(*f, "ListeQuenta")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(etat.Connected);
    EXPECT_TRUE(f->isVisible());

    // The probe has already logged its own exchanges with this logger. Clearing them leaves those
    // of the click: two reads with two log entries each, hence the 4 expected below.
    simulateur.clearExchangeLog(kLogger1);
    const QRect ligne = control<QListWidget>(*f, "ListeQuenta")
                            ->visualItemRect(control<QListWidget>(*f, "ListeQuenta")->item(0));
    QTest::mouseClick(control<QListWidget>(*f, "ListeQuenta")->viewport(), Qt::LeftButton, {},
                      ligne.center());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(etat.UsbID, static_cast<int32_t>(kLogger1));
    // One version read and one type read: the press and the release connect once.
    EXPECT_EQ(simulateur.exchangeLog(kLogger1).size(), 4u);
}

TEST_F(FrmConnectTest, ClickingTheLineAlreadySelectedConnectsToo)
{
    AjouteDeuxLoggers();
    etat.UsbID = kLogger2;
    auto f = Ouvre();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), 2000));
    const QRect ligne = control<QListWidget>(*f, "ListeQuenta")
                            ->visualItemRect(control<QListWidget>(*f, "ListeQuenta")->item(1));
    // Row 1 is already current, so this click changes no row: the connection has to come from the
    // click itself.
    QTest::mouseClick(control<QListWidget>(*f, "ListeQuenta")->viewport(), Qt::LeftButton, {},
                      ligne.center());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(etat.Connected);
    EXPECT_EQ(etat.TypeTavro, 20);
    EXPECT_EQ(etat.NomTavro, "Tavro 33");
}

// Enter on the highlighted line connects as a click on it does, once: the line focus
// highlights, and the line the list selected for the device connected before.
TEST_F(FrmConnectTest, EnterOnTheHighlightedLineConnectsToItsDevice)
{
    const struct {
        int32_t avant; // UsbID before the list opens
        Qt::Key touche;
        uint32_t attendu;
    } cas[] = {{0, Qt::Key_Return, kLogger1},
               {0, Qt::Key_Enter, kLogger1},
               {kLogger2, Qt::Key_Return, kLogger2},
               {kLogger2, Qt::Key_Enter, kLogger2}};
    AjouteDeuxLoggers();
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << "before " << c.avant << " key " << c.touche);
        // The previous case left Connected set. The state is assigned in place rather than
        // replaced by another object, because usb and commandes were built on this one.
        etat = loggerlink::DeviceState();
        etat.UsbID = c.avant;
        auto f = Ouvre();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get(), 2000));
        control<QListWidget>(*f, "ListeQuenta")->setFocus();
        QCoreApplication::processEvents();
        // Enter acts on the current line, so without one the key press would prove nothing;
        // Connected is checked next to rule out a connection made by focus alone.
        ASSERT_NE(control<QListWidget>(*f, "ListeQuenta")->currentItem(), nullptr);
        ASSERT_FALSE(etat.Connected);
        simulateur.clearExchangeLog(c.attendu);
        QTest::keyClick(control<QListWidget>(*f, "ListeQuenta"), c.touche);
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_TRUE(etat.Connected);
        EXPECT_EQ(etat.UsbID, static_cast<int32_t>(c.attendu));
        EXPECT_EQ(simulateur.exchangeLog(c.attendu).size(), 4u);
    }
}

TEST_F(FrmConnectTest, ANonLoggerIsListedOnlyWithViewAllAndConnectsNothing)
{
    AjouteAutre(); // probed before a logger: each is judged on its own reply
    simulateur.addLogger(Appareil(kLogger1, 1, 20, 98, 111));
    auto f = Ouvre();
    EXPECT_EQ(Lignes(*f), QStringList({kLigne1}));

    control<QCheckBox>(*f, "ViewAll")->setChecked(true);
    // The non-logger answers but yields no version text, so its line is empty; it comes first
    // because it was added first.
    EXPECT_EQ(Lignes(*f), QStringList({"", kLigne1}));
    EXPECT_FALSE(f->RemplissageEnCours);
    // Row 1 is the real logger, yet choosing it connects nothing either while ViewAll is checked.
    for (int ligne : {0, 1})
        control<QListWidget>(*f, "ListeQuenta")->setCurrentRow(ligne);
    EXPECT_FALSE(etat.Connected);
    EXPECT_NE(f->result(), QDialog::Accepted);

    control<QCheckBox>(*f, "ViewAll")->setChecked(false);
    EXPECT_EQ(Lignes(*f), QStringList({kLigne1}));
}

TEST_F(FrmConnectTest, ASilentDeviceIsLeftOutWithoutAMessage)
{
    AjouteMuet();
    simulateur.addLogger(Appareil(kLogger1, 1, 20, 98, 111));
    auto f = Ouvre();
    EXPECT_EQ(Lignes(*f), QStringList({kLigne1}));
    // ViewAll adds devices that answer without being loggers; one that does not answer at all
    // stays out even then.
    control<QCheckBox>(*f, "ViewAll")->setChecked(true);
    EXPECT_EQ(Lignes(*f), QStringList({kLigne1}));
    EXPECT_TRUE(scripte.messages.empty());
}

// Every way out without a connection puts back what the probe changed, except the link
// flag: Connect reads the parameters only when the probe left it clear.
class FrmConnectLeaving : public FrmConnectTest, public ::testing::WithParamInterface<int> {};

TEST_P(FrmConnectLeaving, PutsBackTheStateOfBeforeTheProbe)
{
    // 19 differs from each type the probe can leave here (1, 20, or 0 after the silent read), so
    // finding it again proves that it was put back.
    etat.TypeTavro = 19;
    AjouteDeuxLoggers();
    AjouteMuet(); // probed last: leaves TimeOut set and type 0
    auto f = Ouvre();
    // These checks prove that the probe did disturb the state; without them the test could pass
    // with nothing to restore. The version is still that of logger 2, 21-12, since the silent
    // device supplied none.
    ASSERT_TRUE(etat.TimeOut);
    ASSERT_EQ(etat.UsbID, static_cast<int32_t>(kMuet));
    ASSERT_DOUBLE_EQ(etat.VersionAppareil, 2.112);
    f->show();
    switch (GetParam()) {
    case 0:
        control<QPushButton>(*f, "ExitEtalonnage")->click();
        break;
    case 1:
        QTest::keyClick(f.get(), Qt::Key_Escape);
        break;
    case 2:
        f->close();
        break;
    }
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(etat.UsbID, 0);
    EXPECT_EQ(etat.TypeTavro, 19);
    EXPECT_EQ(etat.VersionAppareil, 0);
    EXPECT_TRUE(etat.TimeOut);
    EXPECT_FALSE(etat.Connected);
    EXPECT_TRUE(etat.NomTavro.isEmpty());
    EXPECT_EQ(f->Version(), "--");
}

// The values select the cases of the switch. One without a case would leave the dialog open and
// fail the visibility check.
INSTANTIATE_TEST_SUITE_P(CancelEscapeCloseBox, FrmConnectLeaving, ::testing::Values(0, 1, 2));

// The probe makes three exchanges with a logger (version, type, serial); the click's
// version read is its fourth, the type read its fifth.
sim::FaultRule MuetAPartirDe(uint64_t echange)
{
    // Exchanges are counted per device and include those of the probe, so a number above 3 lets
    // the logger be listed normally and fail only when it is chosen.
    sim::FaultRule r = Regle(sim::FaultKind::NoReply);
    r.exchange = echange;
    return r;
}

class FrmConnectSilentClick : public FrmConnectTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FrmConnectSilentClick, ADeviceThatStopsAnsweringBeforeItsClickConnectsNothing)
{
    AjouteDeuxLoggers();
    etat.UsbID = kLogger2; // preselected; the probe leaves logger 2's type and version in force
    etat.NomTavro = "Tavro 33";
    auto f = Ouvre();
    f->show();
    // Read after the probe and before the click, so the later comparison covers only what the
    // failed click might change.
    const QString versionAvant = f->Version();
    ASSERT_EQ(etat.TypeTavro, 20);
    ASSERT_DOUBLE_EQ(etat.VersionAppareil, 2.112);
    simulateur.addFault(kLogger1, MuetAPartirDe(GetParam()));

    control<QListWidget>(*f, "ListeQuenta")->setCurrentRow(0);
    // An ASSERT, because messages[0] is read next and does not exist if no message was shown.
    ASSERT_EQ(scripte.messages.size(), 1u);
    EXPECT_EQ(scripte.messages[0].texte, "Tavro 33 ne répond pas"); // the product word of the type in force
    EXPECT_EQ(scripte.messages[0].boutons, ui::Buttons::OK);
    EXPECT_FALSE(etat.Connected);
    EXPECT_EQ(etat.UsbID, static_cast<int32_t>(kLogger2));
    EXPECT_EQ(etat.TypeTavro, 20);
    EXPECT_EQ(etat.NomTavro, "Tavro 33");
    EXPECT_EQ(f->Version(), versionAvant);
    EXPECT_DOUBLE_EQ(etat.VersionAppareil, 2.112);
    EXPECT_TRUE(f->isVisible());

    // The list stays usable: the other logger still connects.
    control<QListWidget>(*f, "ListeQuenta")->setCurrentRow(1);
    EXPECT_TRUE(etat.Connected);
    EXPECT_EQ(etat.UsbID, static_cast<int32_t>(kLogger2));
}

// With 4 the version read fails at once. With 5 it succeeds and the type read fails, so the
// version just read from logger 1 must not replace the 2.112 of logger 2.
INSTANTIATE_TEST_SUITE_P(VersionReadOrTypeRead, FrmConnectSilentClick, ::testing::Values(4u, 5u));

TEST_F(FrmConnectTest, LineWithoutIdentifierSetsUsbIdToZeroAndDoesNothingMore)
{
    AjouteDeuxLoggers();
    auto f = Ouvre();
    f->show();
    // item(0) is a null pointer when the list is empty, so the test must stop here in that case.
    ASSERT_EQ(control<QListWidget>(*f, "ListeQuenta")->count(), 2);
    simulateur.clearExchangeLog(kLogger1);
    // Each line carries its device identifier in Qt::UserRole; writing 0 there makes a line that
    // stands for no device, whatever its text says.
    control<QListWidget>(*f, "ListeQuenta")->item(0)->setData(Qt::UserRole, 0);
    control<QListWidget>(*f, "ListeQuenta")->setCurrentRow(0);
    EXPECT_EQ(etat.UsbID, 0);
    EXPECT_FALSE(etat.Connected);
    EXPECT_TRUE(f->isVisible());
    // An empty log shows that the choice ended before even a version read was sent.
    EXPECT_TRUE(simulateur.exchangeLog(kLogger1).empty());
}

TEST_F(FrmConnectTest, OnlyTheLeftButtonClicksALine)
{
    AjouteDeuxLoggers();
    auto f = Ouvre();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    const QPoint ligne = control<QListWidget>(*f, "ListeQuenta")
                             ->visualItemRect(control<QListWidget>(*f, "ListeQuenta")->item(0))
                             .center();
    for (Qt::MouseButton bouton : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(control<QListWidget>(*f, "ListeQuenta")->viewport(), bouton, {}, ligne);
        EXPECT_FALSE(etat.Connected) << bouton;
        // The selection is checked as well as the connection, since a mere change of row can
        // connect in this dialog.
        EXPECT_TRUE(control<QListWidget>(*f, "ListeQuenta")->selectedItems().isEmpty()) << bouton;
    }
    // The same point with the left button connects, which proves that the two presses before it
    // did land on a line.
    QTest::mouseClick(control<QListWidget>(*f, "ListeQuenta")->viewport(), Qt::LeftButton, {}, ligne);
    EXPECT_TRUE(etat.Connected);
    EXPECT_EQ(etat.UsbID, static_cast<int32_t>(kLogger1));
}

// The probe itself, without the dialog: one row per device in index order.
TEST_F(FrmConnectTest, ProbeGivesOneRowPerDeviceAndLeavesTheLastDevicesType)
{
    AjouteDeuxLoggers();
    AjouteAutre();
    AjouteMuet();
    const std::vector<loggerlink::ProbedDevice> rangs =
        loggerlink::ProbeDevices(commandes, etat, loggerlink::Ostrel());
    // The rows are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(rangs.size(), 4u);
    EXPECT_EQ(rangs[0].identifiant, static_cast<int32_t>(kLogger1));
    EXPECT_EQ(rangs[0].version, "Tavro = 1 20-98");
    EXPECT_EQ(rangs[0].serie, "111");
    EXPECT_TRUE(rangs[0].logger && rangs[0].repond);
    EXPECT_EQ(rangs[1].serie, "2147483649");
    EXPECT_TRUE(rangs[2].version.isEmpty());
    EXPECT_TRUE(rangs[2].serie.isEmpty());
    // The two flags decide what the dialog lists: a logger that answers is shown, a device that
    // answers without being a logger needs ViewAll, and a silent one is left out. Here the third
    // device answers, so only logger is false.
    EXPECT_FALSE(rangs[2].logger);
    EXPECT_TRUE(rangs[2].repond);
    EXPECT_FALSE(rangs[3].repond);
    // UsbID was 0: it keeps the last device's, as does TypeTavro (0 from a silent type read).
    EXPECT_EQ(etat.UsbID, static_cast<int32_t>(kMuet));
    EXPECT_EQ(etat.TypeTavro, 0);
    EXPECT_TRUE(etat.TimeOut);
}

TEST_F(FrmConnectTest, NoDeviceGivesAnEmptyList)
{
    // With nothing to probe the constructor still completes, and UsbID keeps its initial 0.
    auto f = Ouvre();
    EXPECT_EQ(control<QListWidget>(*f, "ListeQuenta")->count(), 0);
    EXPECT_EQ(etat.UsbID, 0);
}

} // namespace
