// The calibration dialog against the in-process simulator, with scripted message boxes.
#include "service/dialogs/CalibrationWindow.h"

#include "link/protocol/PressureConversion.h"
#include "platform/ui/ScriptedUi.h"
#include "simulator/InProcessSimulator.h"
#include "tests/support/Controls.h"
#include "tests/support/ExchangeLog.h"
#include "tests/support/ProgramFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::control;

// These ids also key the simulator's state and exchange log, so they must match the ids in the
// scenario text below.
constexpr uint32_t kUnPoint = 0x1A2B;    // firmware 2.089
constexpr uint32_t kDeuxPoints = 0x2B3C; // firmware 2.112

QByteArray ConfigLivree()
{
    return testsupport::readFile(QStringLiteral(TAVRO_SHIPPED_CONFIG));
}

class EtalonnageTest : public ::testing::Test {
protected:
    EtalonnageTest()
    {
        // The configuration has to be in the program folder before a test builds the dialog.
        dossier.writeConfig(ConfigLivree());
        // The high half of the scale byte is the index in the scale list and the low half the
        // index in the unit list: 0x11 is 0-20 bar in bar, 0x01 is 0-10 bar in bar. The sensor
        // errors are raw points added to what the logger measures, so a reference of 250 is read
        // back as 254 on the first logger.
        simulateur.addScenarioText(R"(<scenario>
            <logger id="0x1A2B" type="1" versionHigh="20" versionLow="89">
              <calibration date="1700000000" scale="0x11"><point number="1" reference="500" measured="510"/></calibration>
              <sensor error="4"/>
            </logger>
            <logger id="0x2B3C" type="20" versionHigh="2" versionLow="112">
              <calibration date="1700000000" scale="0x01">
                <point number="1" reference="100" measured="102"/><point number="2" reference="900" measured="896"/>
              </calibration>
              <sensor error="-3"/>
            </logger></scenario>)");
        selections.Langue = QStringLiteral("Français");
        selections.EchelleMini = 0;
        selections.EchelleMaxi = 10.24;
        selections.FacteurUnite = 10000;
        etat.NomTavro = QStringLiteral("Tavro");
    }

    // The main window's lists: scales 0-10 and 0-20 bar (the shipped config's limits),
    // units psi and bar, or psi alone.
    std::unique_ptr<service::Etalonnage> Ouvre(uint32_t id, int echelle = 0, int unite = 1, bool bar = true)
    {
        // The logger to talk to is chosen through the shared state, so this must be set before the
        // dialog is built: its constructor already reads the calibration.
        etat.UsbID = static_cast<int32_t>(id);
        etat.TypeTavro = id == kUnPoint ? 1 : 20;
        service::ScaleLists listes{{QStringLiteral("0-10 bar"), QStringLiteral("0-20 bar")},
                                   echelle,
                                   {QStringLiteral("psi")},
                                   unite,
                                   {145038}};
        // Name and factor are appended together because both lists are read with the same index.
        // Without bar, unit index 1 points past the end, which is how a test gets a logger whose
        // unit is not offered.
        if (bar) {
            listes.unites << QStringLiteral("bar");
            listes.facteurs << 10000;
        }
        // The main window's conversion follows its selections.
        if (unite >= 0 && unite < listes.facteurs.size())
            selections.FacteurUnite = listes.facteurs[unite];
        // Other indexes, such as -1 and 16, leave the full scale as it was; they exist only to be
        // refused by the dialog.
        if (echelle == 0 || echelle == 1)
            selections.EchelleMaxi = echelle == 0 ? 10.24 : 20.48;
        auto d = std::make_unique<service::Etalonnage>(etat, usb, commandes, selections, listes);
        // Drops the frames and boxes produced while loading, so a test counts only what its own
        // clicks cause. A test that checks the loading itself must build the dialog directly.
        simulateur.clearExchangeLog(id);
        ui.messages.clear();
        return d;
    }
    std::vector<std::string> Ecrits(uint32_t id)
    {
        return testsupport::FramesWritten(simulateur.exchangeLog(id));
    }
    // Idle, point sent, second point requested: Entrer, SortirEtalonnage, box 0, box 1.
    static std::array<bool, 4> Buttons(const service::Etalonnage& d)
    {
        return {control<QPushButton>(d, "EntrerEtalonnage")->isEnabled(),
                control<QPushButton>(d, "SortirEtalonnage")->isEnabled(),
                control<QLineEdit>(d, "ValeurPressionReelle", 0)->isEnabled(),
                control<QLineEdit>(d, "ValeurPressionReelle", 1)->isEnabled()};
    }

    // Members are built in this order and destroyed in reverse. The environment variables are
    // therefore set before the simulator and the link exist, and etat comes before usb and
    // commandes, which are handed it.
    testsupport::TemporaryProgramFolder dossier;
    // The typed and displayed numbers in these tests, such as 2.5 and 10.0, use a point whatever
    // the machine's locale.
    testsupport::ScopedEnv separateur{"TAVRO_DECIMAL_SEPARATOR", QByteArray(".")};
    testsupport::ScopedEnv delai{"NORVANE_READ_TIMEOUT_MS", QByteArray("300")};
    sim::InProcessSimulator simulateur;
    ui::ScriptedUi ui;
    loggerlink::DeviceState etat;
    loggerlink::Selections selections;
    loggerlink::Multiusb usb{etat, ui::PlainMessage};
    loggerlink::TavroCommands commandes{
        usb, etat, [](const QString& cle) { return QStringLiteral("T:") + cle; }, ui::UiClock()};
};

// Same order as Buttons. At rest only the first point can be entered, and there is no calibration
// mode to leave.
constexpr std::array<bool, 4> kRepos{true, false, true, false};
// Once a point is sent the only way on is SortirEtalonnage; the first box stays editable.
constexpr std::array<bool, 4> kPointEnvoye{false, true, true, false};

TEST_F(EtalonnageTest, OnePointLoggerThroughEveryState)
{
    auto d = Ouvre(kUnPoint);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Etalonnage"));
    EXPECT_FALSE(control<QLabel>(*d, "ValeurDateEtalonnage")->text().isEmpty());
    // Comes from the logger's own scale byte 0x11, although the main window has 0-10 bar selected.
    EXPECT_EQ(control<QLabel>(*d, "ValeurCapteurEtalonnage")->text(), QStringLiteral("0-20 bar"));
    EXPECT_EQ(control<QLabel>(*d, "Labelpressionlue", 0)->text(), QStringLiteral("bar"));
    EXPECT_EQ(control<QLineEdit>(*d, "ValeurPressionReelle", 0)->text(),
              QStringLiteral("10.0")); // over 0-20 bar
    // Raw 510 over a full scale of 20.48 is 510 * 20.48 / 1024 = 10.2.
    EXPECT_EQ(control<QLabel>(*d, "ValeurPressionLue", 0)->text(), QStringLiteral("10.2"));
    EXPECT_TRUE(control<QLabel>(*d, "ValeurPressionLue", 1)->isHidden());
    EXPECT_EQ(control<QLabel>(*d, "Labeltextepressionlue", 0)->text(), QStringLiteral("Pression lue"));
    EXPECT_EQ(etat.etalonnage.valeur_etalonnage_bas, 500);
    EXPECT_EQ(etat.etalonnage.mesure_etalonnage_bas, 510);
    EXPECT_EQ(etat.etalonnage.valeur_etalonnage_haut, 0);
    EXPECT_EQ(Buttons(*d), kRepos);

    control<QLineEdit>(*d, "ValeurPressionReelle", 0)->setText(QStringLiteral("2.5"));
    control<QPushButton>(*d, "EntrerEtalonnage")->click();
    const std::vector<std::string> w = Ecrits(kUnPoint);
    // Sending a point takes three frames in a fixed order: 9, then 24 with the point, then 27 with
    // the date and scale. The later tests index this list by position.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], "09 00 00 00 00 00 00 00");
    EXPECT_EQ(w[1], "18 00 FA 01 00 00 00 00"); // 2.5 bar of 10.24: raw 250, point 1
    EXPECT_EQ(w[2].substr(0, 2), "1B");
    // Each byte takes three characters in the log text, so offset 15 is byte 5.
    EXPECT_EQ(w[2].substr(15, 2), "01"); // scale 0, unit 1
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].texte.startsWith(QStringLiteral("Debrancher le cordon USB")));
    EXPECT_EQ(ui.messages[0].titre, QStringLiteral("Tavro"));
    EXPECT_EQ(ui.messages[1].icone, ui::IconKind::Information);
    EXPECT_EQ(simulateur.state(kUnPoint).calibrationMode, 1);
    EXPECT_EQ(Buttons(*d), kPointEnvoye);
    // Frame 27 carried the main window's scale, so the label moves from 0-20 bar to the scale now
    // stored.
    EXPECT_EQ(control<QLabel>(*d, "ValeurCapteurEtalonnage")->text(), QStringLiteral("0-10 bar"));

    ui.messages.clear();
    control<QPushButton>(*d, "SortirEtalonnage")->click(); // one point: no question
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(simulateur.state(kUnPoint).calibrationMode, 0);
    // Raw 254 over 10.24 is 2.54 bar, shown with one decimal; the error is visible only in the raw
    // value checked next.
    EXPECT_EQ(control<QLabel>(*d, "ValeurPressionLue", 0)->text(),
              QStringLiteral("2.5")); // 250 + 4 points of error
    EXPECT_EQ(etat.etalonnage.mesure_etalonnage_bas, 254);
    EXPECT_EQ(control<QLabel>(*d, "Labelpressionlue", 0)->text(), QStringLiteral("bar"));
    EXPECT_EQ(Buttons(*d), kRepos);
}

// A one-point logger calibrated on 0-20 bar in bar, reference 500: its values show in
// bar over that scale whatever the main window's unit, a typed value is taken in bar
// over the main window's scale, and the calibration date frame names that scale and bar.
TEST_F(EtalonnageTest, ValuesShownTypedAndSentInOneScaleAndUnit)
{
    const struct {
        int echelle, unite; // the main window's
        const char* tape;
        const char* point;        // frame 24
        const char* echelleUnite; // byte 5 of frame 27
        const char* relu;         // the reference read back
    } cas[] = {
        {0, 0, "5", "18 01 F4 01 00 00 00 00", "01", "5.0"},   // psi in the main window: 500, not 34
        {1, 1, "15", "18 02 EE 01 00 00 00 00", "11", "15.0"}, // 15 bar over 0-20 bar
    };
    uint32_t id = 0x6000;
    for (const auto& c : cas) {
        // A new id for each case gives it an untouched logger, so the second does not start from
        // the point the first one stored.
        simulateur.addLogger({.uniqueId = ++id,
                              .versionHigh = 20,
                              .versionLow = 89,
                              .calibration = {.date = 1700000000, .scale = 0x11, .points = {{{500, 510}}}}});
        auto d = Ouvre(id, c.echelle, c.unite);
        EXPECT_EQ(control<QLabel>(*d, "ValeurCapteurEtalonnage")->text(), QStringLiteral("0-20 bar"));
        EXPECT_EQ(control<QLabel>(*d, "Labelpressionreelle", 0)->text(), QStringLiteral("bar"));
        EXPECT_EQ(control<QLineEdit>(*d, "ValeurPressionReelle", 0)->text(), QStringLiteral("10.0"))
            << c.tape;
        control<QLineEdit>(*d, "ValeurPressionReelle", 0)->setText(QString::fromLatin1(c.tape));
        d->EntrerEtalonnage_Click();
        const std::vector<std::string> w = Ecrits(id);
        ASSERT_EQ(w.size(), 3u) << c.tape;
        EXPECT_EQ(w[1], c.point);
        EXPECT_EQ(w[2].substr(15, 2), c.echelleUnite);
        d->SortirEtalonnage_Click();
        // In the first case the raw reference is 500 before and after, yet it reads 10.0 and then
        // 5.0: only the stored scale has changed, from 20.48 to 10.24.
        EXPECT_EQ(control<QLineEdit>(*d, "ValeurPressionReelle", 0)->text(), QString::fromLatin1(c.relu));
        EXPECT_EQ(control<QLabel>(*d, "Labelpressionreelle", 0)->text(), QStringLiteral("bar"));
    }
}

TEST_F(EtalonnageTest, TwoPointLoggerThroughEveryState)
{
    auto d = Ouvre(kDeuxPoints);
    EXPECT_FALSE(control<QLabel>(*d, "ValeurPressionLue", 1)->isHidden());
    EXPECT_EQ(control<QLabel>(*d, "Labeltextepressionlue", 0)->text(), QStringLiteral("Pression lue  1 "));
    EXPECT_EQ(control<QLabel>(*d, "Labeltextepressionlue", 1)->text(), QStringLiteral("Pression lue  2 "));
    // Raw 900 over 10.24, as scale byte 0x01 selects the first scale.
    EXPECT_EQ(control<QLineEdit>(*d, "ValeurPressionReelle", 1)->text(), QStringLiteral("9.0"));
    EXPECT_EQ(etat.etalonnage.mesure_etalonnage_haut, 896);

    control<QLineEdit>(*d, "ValeurPressionReelle", 0)->setText(QStringLiteral("1"));
    d->EntrerEtalonnage_Click();
    EXPECT_EQ(simulateur.state(kDeuxPoints).calibrationMode, 1);
    // The answer has to be queued before the click, since the question is asked and answered
    // inside the handler.
    ui.reponses = {ui::BoxAnswer::Oui};
    ui.messages.clear();
    d->SortirEtalonnage_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].boutons, ui::Buttons::OuiNon);
    // The index counts from 0, so 1 is the second point. Answering yes does not end the
    // calibration; it moves the entry to the second box and asks for another EntrerEtalonnage.
    EXPECT_EQ(d->PointEnCours, 1);
    EXPECT_EQ(Buttons(*d), (std::array<bool, 4>{true, false, false, true}));

    control<QLineEdit>(*d, "ValeurPressionReelle", 1)->setText(QStringLiteral("8"));
    // Without this, index 1 below would find the first point's frame 24 instead of the second's.
    simulateur.clearExchangeLog(kDeuxPoints);
    d->EntrerEtalonnage_Click();
    EXPECT_EQ(Ecrits(kDeuxPoints)[1], "18 03 20 02 00 00 00 00"); // raw 800, point 2
    EXPECT_EQ(simulateur.state(kDeuxPoints).calibrationMode, 2);
    // Sending does not advance the index; only SortirEtalonnage changes it, which is how it knows
    // that no point is left to ask for.
    EXPECT_EQ(d->PointEnCours, 1);

    d->SortirEtalonnage_Click(); // the second point was sent: calibration mode ends
    EXPECT_EQ(simulateur.state(kDeuxPoints).calibrationMode, 0);
    EXPECT_EQ(d->PointEnCours, 0);
    EXPECT_EQ(Buttons(*d), kRepos);
    // Both points are read back, each with its reference and the sensor error of -3: 100 gives 97
    // and 800 gives 797. Sending the second did not disturb the first.
    EXPECT_EQ(etat.etalonnage.valeur_etalonnage_bas, 100);
    EXPECT_EQ(etat.etalonnage.mesure_etalonnage_bas, 97);
    EXPECT_EQ(etat.etalonnage.valeur_etalonnage_haut, 800);
    EXPECT_EQ(etat.etalonnage.mesure_etalonnage_haut, 797);

    // The labels were already numbered while loading. Numbering them again must start from the
    // bare text, or this one would end in two numbers.
    d->AffichePoints(1); // numbers never pile up
    EXPECT_EQ(control<QLabel>(*d, "Labeltextepressionreelle", 1)->text(),
              QStringLiteral("Pression réelle  2 "));
}

// The points the dialog reads are the main window's calibration at once: a reading
// converts through their line, whatever an earlier logger's calibration was.
TEST_F(EtalonnageTest, ConversionsFollowThePointsRead)
{
    // A leftover calibration, set before loading so that the dialog's read has something to
    // replace.
    etat.etalonnage = {500, 400, 0, 0};
    const auto d = Ouvre(kDeuxPoints); // points 100 / 102 and 900 / 896
    // The line through the points turns measured 102 into reference 100, hence 1.0 bar, and 896
    // into 900, hence 9.0. Without the correction the results would be 1.02 and 8.96.
    EXPECT_DOUBLE_EQ(loggerlink::Donne_Pression(etat, selections, 102, true, false), 1.0);
    EXPECT_DOUBLE_EQ(loggerlink::Donne_Pression(etat, selections, 896, true, false), 9.0);
}

TEST_F(EtalonnageTest, SecondPointDeclinedEndsAsForOnePoint)
{
    auto d = Ouvre(kDeuxPoints);
    // Nothing is typed: the values loaded from the logger are valid entries and can be sent as
    // they stand.
    d->EntrerEtalonnage_Click();
    ui.reponses = {ui::BoxAnswer::Non};
    d->SortirEtalonnage_Click();
    EXPECT_EQ(simulateur.state(kDeuxPoints).calibrationMode, 0);
    EXPECT_EQ(d->PointEnCours, 0);
    EXPECT_EQ(Buttons(*d), kRepos);
}

TEST_F(EtalonnageTest, RefusalsSendNothing)
{
    auto d = Ouvre(kDeuxPoints);
    control<QLineEdit>(*d, "ValeurPressionReelle", 1)->setText(QStringLiteral("abc")); // blocks point 1 too
    d->EntrerEtalonnage_Click();
    // An unreadable number is replaced by 0 and refused without a box, unlike the missing scale or
    // unit below, which is reported.
    EXPECT_EQ(control<QLineEdit>(*d, "ValeurPressionReelle", 1)->text(), QStringLiteral("0"));
    EXPECT_TRUE(Ecrits(kDeuxPoints).empty());
    EXPECT_TRUE(ui.messages.empty());

    // No scale selected in the main window, or one the byte cannot carry; a logger
    // calibrated in a unit the list lacks (bar).
    const struct {
        uint32_t id;
        int echelle;
        bool bar;
    } cas[] = {{kDeuxPoints, -1, true}, {kDeuxPoints, 16, true}, {kUnPoint, 0, false}};
    for (const auto& c : cas) {
        auto e = Ouvre(c.id, c.echelle, 0, c.bar);
        // A valid number, so that the refusal can only come from the scale or the unit.
        control<QLineEdit>(*e, "ValeurPressionReelle", 0)->setText(QStringLiteral("1"));
        e->EntrerEtalonnage_Click();
        EXPECT_TRUE(Ecrits(c.id).empty()) << c.id << ' ' << c.echelle;
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].texte, QStringLiteral("Choisir une échelle et une unité"));
        EXPECT_EQ(simulateur.state(c.id).calibrationMode, 0);
    }
}

TEST_F(EtalonnageTest, LoggerUnpluggedBeforeTheDateFrameIsNotSentToItsSensor)
{
    auto d = Ouvre(kDeuxPoints);
    // Frame 27 is the last of the three, so the point has already been sent when the logger
    // disappears.
    simulateur.control("fault 2B3C kind=unplug code=27");
    d->EntrerEtalonnage_Click();
    // A complete send shows two boxes, starting with the request to unplug the cable. Here the
    // absence is the only one.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].texte.endsWith(QStringLiteral("absent")))
        << ui.messages[0].texte.toStdString();
    EXPECT_TRUE(etat.TimeOut);
    EXPECT_EQ(Buttons(*d), kPointEnvoye); // calibration mode can still be left
    EXPECT_EQ(usb.HandleLecture(), 0);

    // The logger must be back before the click, because leaving calibration mode needs its reply.
    // It is a two-point logger, so the question about the second point comes up and is declined.
    simulateur.replug(kDeuxPoints);
    ui.reponses = {ui::BoxAnswer::Non};
    d->SortirEtalonnage_Click(); // TimeOut cleared first: the logger answers again
    EXPECT_EQ(simulateur.state(kDeuxPoints).calibrationMode, 0);
    EXPECT_EQ(Buttons(*d), kRepos);
}

TEST_F(EtalonnageTest, SilentLoggerAtLoadKeepsTheDisplay)
{
    simulateur.unplug(kUnPoint);
    etat.UsbID = static_cast<int32_t>(kUnPoint);
    ui.messages.clear();
    // Built directly, as Ouvre would clear the message under test. The empty lists show that a
    // failed load needs no scale or unit.
    service::Etalonnage d(etat, usb, commandes, selections, {});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, QStringLiteral("T:Tavro Absent")); // the identity read's own message
    EXPECT_EQ(control<QLabel>(d, "ValeurDateEtalonnage")->text(), QStringLiteral("---"));
    // The failed read leaves no write handle open.
    EXPECT_EQ(usb.HandleEcriture(), 0);
}

TEST_F(EtalonnageTest, SecondPointReadAsZeroIsHiddenButStillOffered)
{
    // The second point is left out of the scenario and is read as zero. Scale byte 0x18 asks for
    // scale 1 and unit 8.
    simulateur.addScenarioText(R"(<scenario><logger id="0x3C4D" type="19" versionHigh="2" versionLow="112">
        <calibration date="0" scale="0x18"><point number="1" reference="100" measured="102"/></calibration>
        </logger></scenario>)");
    etat.TypeTavro = 19;
    etat.UsbID = 0x3C4D;
    // Built directly because Ouvre would impose type 20 and its own lists; this one has two scales
    // and a single unit, so entry 8 cannot be found.
    service::Etalonnage d(etat, usb, commandes, selections,
                          {{QStringLiteral("a"), QStringLiteral("b")}, 0, {QStringLiteral("u0")}, 0, {}});
    EXPECT_TRUE(control<QLabel>(d, "ValeurPressionLue", 1)->isHidden());
    EXPECT_EQ(control<QLabel>(d, "ValeurDateEtalonnage")->text(),
              QStringLiteral("---"));                                        // date 0: not calibrated
    EXPECT_EQ(control<QLabel>(d, "Labelpressionlue", 0)->text(), QString()); // unit entry 8 is absent
    d.EntrerEtalonnage_Click();
    // Removes the boxes from sending the first point, leaving only what SortirEtalonnage asks.
    ui.messages.clear();
    d.SortirEtalonnage_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The yes/no question shows that a second point is offered because of the logger itself, not
    // because of the value read for it.
    EXPECT_EQ(ui.messages[0].boutons, ui::Buttons::OuiNon);
}

} // namespace
