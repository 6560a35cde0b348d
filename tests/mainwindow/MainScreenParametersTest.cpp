// Reading and writing the recording parameters through the real library and link,
// against the in-process simulator, with scripted dialogs and sleeps.
#include "tests/mainwindow/MainScreenHarness.h"

#include "foundation/Gestion_Date.h"
#include "link/protocol/TrameCommande.h"
#include "simulator/InProcessSimulator.h"
#include "simulator/model/Logger.h"
#include "tests/support/ExchangeLog.h"
#include "tests/support/ProgramFolder.h"

#include <QStringList>
#include <QThread>

namespace testing_mainwindow {
namespace {

using mainwindow::MainScreen;
using testsupport::ScopedEnv;

// The scenario text below repeats this id in its logger element, and the control request "state
// 1A2B" spells it again, so a change here must be made in all three places.
constexpr uint32_t kId = 0x1A2B;

// Raw values as the logger stores them: periods in eighths of a second, thresholds in hundredths
// of a bar, and a scale byte with the sensor entry in its high four bits and the unit entry in its
// low four. SetUp puts the calibration date in place of %1. The read test's expected texts are
// derived from these numbers.
const char* const kScenario = R"(<scenario>
  <logger id="0x1A2B" type="1" versionHigh="20" versionLow="98" serial="10042" battery="135" memory="4"
          clock="1700000000">
    <settings start="1800000000" period="16" mode="0x9E" threshold1="250" threshold2="700" scale="0x01"
              trigger="8" comment="ABCDEFGHIJ"/>
    <calibration date="%1" scale="0x01">
      <point number="1" reference="100" measured="110"/>
      <point number="2" reference="900" measured="880"/>
    </calibration>
    <context clock24h="0" pulseWeight="2.5" pulseUnit="psi" flowTimeBase="3600" clockCorrection="7"/>
  </logger></scenario>)";

// Puts one simulated logger behind the real window. The calibration date is 0 here, and with it a
// write accepts a sensor other than entry 0; the derived fixture sets a date to get the refusal.
class ParametresTest : public MainScreenTest {
protected:
    // The clock, the scenario and the scripted device choice must be in place before Demarre,
    // which creates the window and runs Form_Load.
    void SetUp() override
    {
        // A fixed clock lets a test compute the exact bytes of the frame that sets the logger's
        // time.
        ui.heure = QDateTime(QDate(2025, 3, 4), QTime(10, 11, 12));
        simulateur.addScenarioText(QString::fromUtf8(kScenario).arg(dateEtalonnage).toStdString());
        dialogues.choixAppareil = [](MainScreen& w) {
            Choisit(1, QStringLiteral("Tavro"))(w);
            w.Etat.UsbID = static_cast<int32_t>(kId);
        };
        Demarre();
    }
    // The link's messages: OK alone, no icon, the program's title.
    int MessagesLien() const
    {
        return static_cast<int>(
            std::count_if(ui.messages.begin(), ui.messages.end(), [](const ui::ShownMessage& m) {
                return m.boutons == ui::Buttons::OK && m.icone == ui::IconKind::Aucune && m.titre.isEmpty();
            }));
    }
    // Counts by icon alone, so the box shown for a logger in calibration mode would count as well.
    // Tests that expect one success box clear ui.messages before the click.
    int MessagesFin() const
    {
        return static_cast<int>(
            std::count_if(ui.messages.begin(), ui.messages.end(),
                          [](const ui::ShownMessage& m) { return m.icone == ui::IconKind::Information; }));
    }
    // The frames sent to the logger so far, as hex text of eight bytes. They accumulate from the
    // last clearExchangeLog, so a test that compares whole sequences clears the log just before
    // the action.
    std::vector<std::string> Ecrits() { return testsupport::FramesWritten(simulateur.exchangeLog(kId)); }

    // Must be set before ParametresTest::SetUp runs, because the value is copied into the scenario
    // text there; a later change has no effect on the logger.
    int dateEtalonnage = 0;
    ScopedEnv delai{"NORVANE_READ_TIMEOUT_MS", QByteArray("200")};
    // The separator and the date format are fixed because expected texts such as "3.60 V." and
    // "14/11/2023" would otherwise follow the settings of the machine. As members, they are in
    // force before SetUp creates the window.
    ScopedEnv point{"TAVRO_DECIMAL_SEPARATOR", QByteArray(".")};
    ScopedEnv date{"TAVRO_SHORT_DATE", QByteArray("dd/MM/yyyy")};
    sim::InProcessSimulator simulateur;
};

// The same logger with a calibration date, which makes the write compare the chosen sensor with
// the calibrated one.
class ParametresEtalonneTest : public ParametresTest {
protected:
    void SetUp() override
    {
        // Assigned before the base SetUp, which builds the scenario from it.
        dateEtalonnage = 1600000000;
        ParametresTest::SetUp();
    }
};

TEST_F(ParametresEtalonneTest, ReadShowsEveryParameterAndWritesTheReport)
{
    Fenetre<QPushButton>(*f, "Lire")->click();
    EXPECT_FALSE(f->Etat.TimeOut);
    EXPECT_TRUE(Fenetre<QPushButton>(*f, "Lire")->isEnabled());
    EXPECT_EQ(Appareil<QLabel>(*f, "Version")->text(), QStringLiteral("(1) 20.98"));
    EXPECT_EQ(Appareil<QLabel>(*f, "NumeroSerie")->text(), QStringLiteral("10042"));
    EXPECT_EQ(Appareil<QLabel>(*f, "TensionPile")->text(), QStringLiteral("3.60 V."));
    EXPECT_EQ(Appareil<QProgressBar>(*f, "ProgressBar3")->value(), 135);
    // Ten characters are the whole dd/MM/yyyy date; the time after it is left out of the
    // comparison. The clock of 1700000000 seconds falls on 14 November 2023.
    EXPECT_EQ(Appareil<QLabel>(*f, "DateCourante")->text().left(10), QStringLiteral("14/11/2023"));
    // 16 eighths are 2 seconds, and entry 2 of the list stands for 2 seconds. The trigger of 8
    // eighths is 1 second, hence "FR 1" below.
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->currentIndex(), 2);
    EXPECT_EQ(Reglage<QComboBox>(*f, "PeriodeTrigger")->currentText(), QStringLiteral("FR 1"));
    // The window splits the start over a date control and a time control; joined again they must
    // give the scenario's start to the second.
    EXPECT_EQ(
        Gestion_Date::DateEnSecondes(QDateTime(Reglage<QDateEdit>(*f, "DTPicker1")->date(), QTime(0, 0)),
                                     Reglage<QTimeEdit>(*f, "DTPicker2")->time()),
        1800000000);
    // Scale byte 0x01 splits into sensor entry 0 and unit entry 1, the reverse of the sensor * 16
    // + unit that a write sends.
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeEchelles")->currentIndex(), 0);
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeUnites")->currentIndex(), 1);
    // The absolute flag, the two thresholds, the direction, the rotating buffer and the one-shot
    // option all come out of the one mode byte, 0x9E.
    EXPECT_TRUE(Reglage<QCheckBox>(*f, "PressionAbsolue")->isChecked());
    EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil1")->text(),
              QStringLiteral("1.5")); // 2.50 bar less the absolute offset
    // 700 is 7.00 bar, and the absolute offset of 1 bar leaves 6.0.
    EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil2")->text(), QStringLiteral("6.0"));
    EXPECT_TRUE(Reglage<QRadioButton>(*f, "DeuxSeuils")->isChecked());
    EXPECT_TRUE(Reglage<QRadioButton>(*f, "AuDessus")->isChecked());
    EXPECT_TRUE(Reglage<QRadioButton>(*f, "BufferTournant")->isChecked());
    EXPECT_TRUE(Reglage<QCheckBox>(*f, "OneShot")->isChecked());
    // The logger stores 14 characters, so the ten letters come back with four blanks, and the box
    // shows them untrimmed.
    EXPECT_EQ(Reglage<QLineEdit>(*f, "Commentaire")->text(), QStringLiteral("ABCDEFGHIJ    "));
    EXPECT_TRUE(Reglage<QRadioButton>(*f, "AMPM", 0)->isChecked());
    EXPECT_EQ(Reglage<QLineEdit>(*f, "CoefImpulsion")->text(), QStringLiteral("2.5"));
    // The unit field is 8 characters long: three letters and five blanks.
    EXPECT_EQ(Reglage<QLineEdit>(*f, "UniteImpulsion")->text(), QStringLiteral("psi     "));
    // The scenario's time base of 3600 seconds is entry 2; entry 1 is 60 seconds, as the bytes in
    // the frame test show.
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeTemps")->currentIndex(), 2);
    EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurCorrection", 0)->text(), QStringLiteral("7"));
    EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurCorrection", 1)->text(), QStringLiteral("7.0000"));
    // Two points give the line: (900 - 100) / (880 - 110) = 1.0390, and 100 - 1.0390 * 110 gives
    // the offset of -14.2857 that the report prints.
    EXPECT_DOUBLE_EQ(f->Etat.etalonnage.pente_etalonnage(), 800.0 / 770.0);
    EXPECT_EQ(f->Etat.CapaciteMemoire, 540606);
    EXPECT_FALSE(Fenetre<QLabel>(*f, "ResumeAcquisition")->text().isEmpty());

    const QStringList lignes = f->TexteParametres.split(QStringLiteral("\r\n"));
    // contains compares whole lines, so the double blank in "Tension Pile  (Volts)" and the blank
    // that opens " : FR 0-10 bar" are part of what is checked.
    for (const char* l :
         {"N° Série : 10042", "Version : (1) 20.98", "Tension Pile  (Volts) : 3.60 V.", " : FR 0-10 bar",
          "Etalonnage : 1.0390 X + -14.2857", "Pression absolue", "Bande", "Seuil 1 (bar) :  < 1.5",
          "Seuil2 (bar) :  > 6.0", "Buffer tournant", "Mono-coup", "2nd période échantillonnage : FR 1"})
        EXPECT_TRUE(lignes.contains(QString::fromUtf8(l))) << l << "\n" << f->TexteParametres.toStdString();
    EXPECT_EQ(MessagesLien(), 0);
}

TEST_F(ParametresTest, CalibrationModeStopsTheReadAfterTheCalibrationDate)
{
    // The calibration-point frame is handed straight to the simulated logger, not sent through the
    // window's link, and puts it in calibration mode before the read starts.
    simulateur.withLogger(kId,
                          [](sim::Logger& l) { l.handle(loggerlink::TrameEcritPointEtalonnage(500, 1)); });
    simulateur.clearExchangeLog(kId);
    // Taken before the read, to show afterwards that the read stopped before it filled in the
    // comment.
    const QString commentaire = Reglage<QLineEdit>(*f, "Commentaire")->text();
    f->Lire_Parametres();
    // An ASSERT, because the next lines index the first message.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Information);
    EXPECT_EQ(ui.messages[0].titre, QStringLiteral("Tavro"));
    EXPECT_FALSE(f->Etat.TimeOut);
    EXPECT_EQ(Appareil<QLabel>(*f, "NumeroSerie")->text(), QStringLiteral("10042"));
    EXPECT_EQ(Reglage<QLineEdit>(*f, "Commentaire")->text(), commentaire);
    // The calibration-date request is the last frame sent; a read that went on would have added
    // others after it.
    EXPECT_EQ(Ecrits().back(), "1A 01 00 00 00 00 00 00");
    // A handle of 0 means the read closed the link although it stopped early.
    EXPECT_EQ(f->Usb.HandleEcriture(), 0);
    // Serial, version, battery and the two calibration-date lines.
    EXPECT_EQ(f->TexteParametres.count(QStringLiteral("\r\n")), 5);
}

TEST_F(ParametresTest, UnpluggedLoggerShowsOneMessageAndNoClockCorrection)
{
    simulateur.unplug(kId);
    Fenetre<QPushButton>(*f, "Lire")->click();
    EXPECT_EQ(MessagesLien(), 1);
    EXPECT_TRUE(f->Etat.TimeOut);
    // The failed read leaves no logger type selected, although the scripted choice had named type
    // 1.
    EXPECT_EQ(f->Etat.TypeTavro, 0);
    EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurCorrection", 0)->text(), QStringLiteral("0"));
    EXPECT_EQ(Bande<QLineEdit>(*f, "ValeurCorrection", 1)->text(), QStringLiteral("8.0000"));
    EXPECT_TRUE(Fenetre<QPushButton>(*f, "Lire")->isEnabled());
}

// No answer to the calibration request: no calibration at all, no message, and the read
// goes on to the end.
TEST_F(ParametresTest, UnansweredCalibrationRequestClearsTheCalibration)
{
    // Starts from a real calibration, the scenario's own two points, so the empty one found after
    // the read can only come from the read clearing it.
    f->Etat.etalonnage = {100, 110, 900, 880};
    // One lost reply only: the requests that follow are answered, which lets the read reach its
    // end.
    simulateur.addFault(
        kId,
        sim::FaultRule{.kind = sim::FaultKind::NoReply, .command = loggerlink::CmdLitEtalonnage, .times = 1});
    f->Lire_Parametres();
    EXPECT_EQ(f->Etat.etalonnage, loggerlink::Etalonnage{});
    EXPECT_EQ(MessagesLien(), 0);
    EXPECT_FALSE(f->Etat.TimeOut);
    EXPECT_TRUE(
        f->TexteParametres.split(QStringLiteral("\r\n")).contains(QStringLiteral("Etalonnage : 0.0000")))
        << f->TexteParametres.toStdString();
    // The pulse unit is among the EEPROM settings, read after the calibration, so its presence
    // shows that the read went on.
    EXPECT_EQ(Reglage<QLineEdit>(*f, "UniteImpulsion")->text(), QStringLiteral("psi     "));
}

// A logger that stops answering at the EEPROM settings: the link's one message, the
// steps before shown, the weight at 0 and no unit, the 12 h / 24 h choice and the time
// base left as they were; the memory pointers are asked for all the same.
TEST_F(ParametresTest, EepromSettingsThatCannotBeReadShowNothingOfTheLogger)
{
    // Each of these four differs from what the logger holds (2.5, psi, entry 2, 12 h). A value
    // read by mistake, a value cleared and a value left alone can then be told apart below.
    Reglage<QLineEdit>(*f, "CoefImpulsion")->setText(QStringLiteral("9"));
    Reglage<QLineEdit>(*f, "UniteImpulsion")->setText(QStringLiteral("x"));
    Reglage<QComboBox>(*f, "ListeTemps")->setCurrentIndex(3);
    Reglage<QRadioButton>(*f, "AMPM", 1)->setChecked(true);
    simulateur.addFault(kId,
                        sim::FaultRule{.kind = sim::FaultKind::NoReply, .command = loggerlink::CmdLitEEprom});
    simulateur.clearExchangeLog(kId);
    f->Lire_Parametres();
    EXPECT_EQ(MessagesLien(), 1);
    EXPECT_TRUE(f->Etat.TimeOut);
    // The comment is read before the EEPROM settings, so it is shown although the read fails
    // later.
    EXPECT_EQ(Reglage<QLineEdit>(*f, "Commentaire")->text(), QStringLiteral("ABCDEFGHIJ    "));
    EXPECT_EQ(Reglage<QLineEdit>(*f, "CoefImpulsion")->text(), QStringLiteral("0"));
    EXPECT_EQ(Reglage<QLineEdit>(*f, "UniteImpulsion")->text(), QString());
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListeTemps")->currentIndex(), 3);
    EXPECT_TRUE(Reglage<QRadioButton>(*f, "AMPM", 1)->isChecked());
    // The pointer request waits for no reply once the link has failed: the driver logs it
    // on its own thread, so give it that moment.
    const std::string pointeurs = "15 00 00 00 00 00 00 00";
    // Polls for at most 200 * 10 ms = 2 s and stops as soon as the frame is logged. Calling back()
    // needs a log that is not empty, which the requests sent earlier in the read ensure.
    for (int i = 0; i < 200 && Ecrits().back() != pointeurs; ++i)
        QThread::msleep(10);
    EXPECT_EQ(Ecrits().back(), pointeurs);
    EXPECT_EQ(f->Usb.HandleLecture(), 0);
    simulateur.clearFaults(kId);
}

// One configuration of the panel, as a technician sets it.
struct Configuration {
    std::string nom;
    // List entries, not values: sensor entry 1 with unit entry 0 is stored as 1 * 16 + 0 = 16.
    // Unit entry 0 is psi and entry 1 is bar.
    int echelle = 0, unite = 1;
    int periode = 5;                  // list entry; 0: custom
    QString duree;                    // the custom period
    int declenchement = -1;           // trigger entry; -1: as the list sets it
    // Object name of the radio button to check: PasDeSeuil, UnSeuil or DeuxSeuils.
    const char* seuil = "PasDeSeuil"; // the threshold option chosen
    bool dessus = true, tournant = true, unCoup = false, absolu = false;
    // Text as typed, in the unit chosen above and with a decimal point.
    QString seuil1 = QStringLiteral("0.0"), seuil2 = QStringLiteral("0.0");
    // True clicks the button that sets the start date; false programs 6 May 2030, 07:08:09.
    bool immediat = false;
    bool h24 = true;
    QString commentaire;
    QString coef = QStringLiteral("2.5");
    QString uniteImpulsion = QStringLiteral("L");
    // Entry of the time-base list; entry 1 is 60 seconds.
    int temps = 1;
};

// Sets the panel through its real controls, so the window's own reactions run after each step. It
// covers every field whatever the panel held before, since the tests apply several configurations
// to one window.
void Applique(MainScreen& w, const Configuration& c)
{
    Reglage<QComboBox>(w, "ListeEchelles")->setCurrentIndex(c.echelle);
    Reglage<QComboBox>(w, "ListeUnites")->setCurrentIndex(c.unite);
    Reglage<QComboBox>(w, "ListePeriodeEchantillonage")->setCurrentIndex(c.periode);
    if (c.periode == 0)
        Reglage<QLineEdit>(w, "DureeSaisie")->setText(c.duree);
    // Comes after the sampling period, because choosing a period sets the trigger entry too and
    // would overwrite this choice.
    if (c.declenchement >= 0)
        Reglage<QComboBox>(w, "PeriodeTrigger")->setCurrentIndex(c.declenchement);
    // seuil is passed as the object name itself, so a misspelt one fails the lookup in Controle.
    Reglage<QRadioButton>(w, c.seuil)->setChecked(true);
    (c.dessus ? Reglage<QRadioButton>(w, "AuDessus") : Reglage<QRadioButton>(w, "AuDessous"))
        ->setChecked(true);
    (c.tournant ? Reglage<QRadioButton>(w, "BufferTournant") : Reglage<QRadioButton>(w, "BufferNonTournant"))
        ->setChecked(true);
    Reglage<QCheckBox>(w, "OneShot")->setChecked(c.unCoup);
    Reglage<QCheckBox>(w, "PressionAbsolue")->setChecked(c.absolu);
    Reglage<QLineEdit>(w, "Seuil1")->setText(c.seuil1);
    Reglage<QLineEdit>(w, "Seuil2")->setText(c.seuil2);
    if (c.immediat) {
        Fenetre<QPushButton>(w, "DateDemarrage")->click();
    } else {
        Reglage<QDateEdit>(w, "DTPicker1")->setDate(QDate(2030, 5, 6));
        Reglage<QTimeEdit>(w, "DTPicker2")->setTime(QTime(7, 8, 9));
    }
    Reglage<QRadioButton>(w, "AMPM", c.h24 ? 1 : 0)->setChecked(true);
    Reglage<QLineEdit>(w, "Commentaire")->setText(c.commentaire);
    Reglage<QLineEdit>(w, "CoefImpulsion")->setText(c.coef);
    Reglage<QLineEdit>(w, "UniteImpulsion")->setText(c.uniteImpulsion);
    Reglage<QComboBox>(w, "ListeTemps")->setCurrentIndex(c.temps);
}

// Every control a write carries; the comment and the pulse unit come back padded with
// blanks to their lengths, which is what the logger stores.
QStringList Releve(const MainScreen& w)
{
    const auto coche = [](const QAbstractButton* b) {
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    // The three summary labels are included with the controls, so a read-back that restored the
    // settings but left a stale summary would show as a difference.
    QStringList r = {Reglage<QDateEdit>(w, "DTPicker1")->date().toString(Qt::ISODate),
                     Reglage<QTimeEdit>(w, "DTPicker2")->time().toString(Qt::ISODate),
                     QString::number(Reglage<QComboBox>(w, "ListePeriodeEchantillonage")->currentIndex()),
                     Reglage<QComboBox>(w, "PeriodeTrigger")->currentText(),
                     Reglage<QComboBox>(w, "ListeEchelles")->currentText(),
                     Reglage<QComboBox>(w, "ListeUnites")->currentText(),
                     coche(Reglage<QRadioButton>(w, "PasDeSeuil")),
                     coche(Reglage<QRadioButton>(w, "UnSeuil")),
                     coche(Reglage<QRadioButton>(w, "DeuxSeuils")),
                     coche(Reglage<QRadioButton>(w, "AuDessus")),
                     coche(Reglage<QRadioButton>(w, "AuDessous")),
                     coche(Reglage<QRadioButton>(w, "BufferTournant")),
                     coche(Reglage<QCheckBox>(w, "OneShot")),
                     coche(Reglage<QCheckBox>(w, "PressionAbsolue")),
                     Reglage<QLineEdit>(w, "Seuil1")->text(),
                     Reglage<QLineEdit>(w, "Seuil2")->text(),
                     coche(Reglage<QRadioButton>(w, "AMPM", 0)),
                     coche(Reglage<QRadioButton>(w, "AMPM", 1)),
                     Reglage<QLineEdit>(w, "Commentaire")->text().leftJustified(14, u' '),
                     Reglage<QLineEdit>(w, "CoefImpulsion")->text(),
                     Reglage<QLineEdit>(w, "UniteImpulsion")->text().leftJustified(8, u' '),
                     QString::number(Reglage<QComboBox>(w, "ListeTemps")->currentIndex()),
                     Fenetre<QLabel>(w, "ResumeAcquisition")->text(),
                     Fenetre<QLabel>(w, "ResumeBuffer")->text(),
                     Fenetre<QLabel>(w, "ResumeMonoCoup")->text()};
    // The custom period box is compared only while entry 0 is chosen; with another entry its text
    // is not what the write sends.
    if (Reglage<QComboBox>(w, "ListePeriodeEchantillonage")->currentIndex() == 0)
        r << Reglage<QLineEdit>(w, "DureeSaisie")->text();
    return r;
}

TEST_F(ParametresTest, WriteThenReadGivesEveryControlBack)
{
    std::vector<Configuration> cas;
    // Every case starts from a fresh Configuration and changes only what it is about; the rest
    // keeps the defaults declared in the struct.
    const auto ajoute = [&](std::string nom, auto change) {
        Configuration c;
        c.nom = std::move(nom);
        change(c);
        cas.push_back(c);
    };
    ajoute("no threshold, rotating, immediate", [](Configuration& c) { c.immediat = true; });
    ajoute("one threshold above, one-shot, 12 h", [](Configuration& c) {
        c.seuil = "UnSeuil";
        c.unCoup = true;
        c.seuil1 = QStringLiteral("2.5");
        c.h24 = false;
        // Seven letters fill the first of the two comment frames exactly and leave the second one
        // blank.
        c.commentaire = QStringLiteral("ABCDEFG");
    });
    ajoute("one threshold below, not rotating, absolute", [](Configuration& c) {
        c.seuil = "UnSeuil";
        c.dessus = false;
        c.tournant = false;
        c.absolu = true;
        c.seuil1 = QStringLiteral("2.5");
        // Fourteen letters, the full length of the comment, so no padding is added.
        c.commentaire = QStringLiteral("ABCDEFGHIJKLMN");
    });
    ajoute("band outside, second scale, trigger entry 2", [](Configuration& c) {
        c.echelle = 1;
        c.seuil = "DeuxSeuils";
        c.seuil1 = QStringLiteral("4.0");
        c.seuil2 = QStringLiteral("7.0");
        c.declenchement = 1;
        c.temps = 3;
    });
    ajoute("band inside, psi, one-shot", [](Configuration& c) {
        c.unite = 0;
        c.seuil = "DeuxSeuils";
        c.dessus = false;
        c.unCoup = true;
        c.seuil1 = QStringLiteral("30.0");
        c.seuil2 = QStringLiteral("101.5"); // 7 bar
        // Eight characters, the full length of the unit field.
        c.uniteImpulsion = QStringLiteral("Gallon/h");
    });
    ajoute("custom 45 s, programmed", [](Configuration& c) {
        c.periode = 0;
        c.duree = QStringLiteral("45");
        c.temps = 0;
    });
    for (const Configuration& c : cas) {
        SCOPED_TRACE(c.nom);
        Applique(*f, c);
        const QStringList avant = Releve(*f);
        // Clears the messages of the previous case, so that the counts below belong to this write
        // alone.
        ui.messages.clear();
        Fenetre<QPushButton>(*f, "Ecrire")->click();
        // A write ends by reading the logger back into the panel. Equality therefore checks both
        // directions: a setting that was wrongly encoded or wrongly decoded would change a
        // control.
        EXPECT_EQ(Releve(*f), avant);
        EXPECT_EQ(MessagesFin(), 1);
        EXPECT_EQ(MessagesLien(), 0);
        EXPECT_TRUE(Fenetre<QPushButton>(*f, "Ecrire")->isEnabled());
        EXPECT_EQ(ui.pointeur, ui::PointerShape::Defaut);

        const sim::LoggerState s = simulateur.state(kId);
        // The expected mode is composed from the case, except for the threshold option: that is a
        // button name in the case, so it is taken from the buttons on screen.
        const uint8_t mode = loggerlink::ComposeMode(
            {Reglage<QRadioButton>(*f, "DeuxSeuils")->isChecked() ? loggerlink::ThresholdMode::Bande
             : Reglage<QRadioButton>(*f, "UnSeuil")->isChecked()  ? loggerlink::ThresholdMode::Un
                                                                  : loggerlink::ThresholdMode::Aucun,
             c.dessus, c.tournant, c.unCoup, c.absolu});
        EXPECT_EQ(s.settings.mode, mode);
        EXPECT_EQ(s.settings.scale, c.echelle * 16 + c.unite);
        // The logger counts eighths of a second: entry 5 gives 40, and the custom 45 s gives 360.
        EXPECT_EQ(s.settings.samplingPeriod, c.periode == 0 ? c.duree.toInt() * 8 : c.periode * 8);
        // The stored comment is a fixed run of 14 bytes, so the length is given explicitly and no
        // terminator is relied on.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.settings.comment.data()), 14),
                  c.commentaire.toLatin1().leftJustified(14, ' '));
        // Byte 116 (0x74) of the EEPROM holds the clock choice, 1 for 24 h.
        EXPECT_EQ(s.eeprom[116], c.h24 ? 1 : 0);
        // The control request's report says the same.
        const std::string etat = simulateur.control("state 1A2B");
        // The line breaks on both sides force a whole-line match; without them "period=40" would
        // also be found in "period=400".
        for (const std::string& ligne :
             {"mode=" + std::to_string(mode), "scale=" + std::to_string(s.settings.scale),
              "period=" + std::to_string(s.settings.samplingPeriod),
              "start=" + std::to_string(s.settings.programmedStart),
              "threshold1=" + std::to_string(s.settings.threshold1)})
            EXPECT_NE(etat.find("\n" + ligne + "\n"), std::string::npos) << ligne << "\n" << etat;
    }
}

TEST_F(ParametresTest, WriteSendsItsFramesInOrderWithItsWaits)
{
    Configuration c;
    c.periode = 0;
    c.duree = QStringLiteral("45");
    c.seuil = "UnSeuil";
    c.seuil1 = QStringLiteral("2.5");
    c.commentaire = QStringLiteral("ABC");
    c.coef = QStringLiteral("1");
    c.uniteImpulsion = QStringLiteral("psi");
    Applique(*f, c);
    // Fast charge travels as the last byte of the 03 frame.
    Fenetre<QAction>(*f, "mnuChargeRapide")->setChecked(true);
    simulateur.clearExchangeLog(kId);
    // Drops the waits recorded while the window started, as the list is compared in full at the
    // end.
    ui.attentes.clear();
    const uint32_t maintenant = static_cast<uint32_t>(*Gestion_Date::DateEnSecondes(ui.heure, std::nullopt));
    const uint32_t depart = static_cast<uint32_t>(
        *Gestion_Date::DateEnSecondes(QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9)), std::nullopt));
    // Times are sent with the highest byte first.
    const auto be32 = [](uint32_t v) {
        return QString::asprintf("%02X %02X %02X %02X", v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255)
            .toStdString();
    };
    Fenetre<QPushButton>(*f, "Ecrire")->click();

    // The check comes first because a wrong sensor must stop the write before a setting has
    // changed. The comment's 14 characters are sent as two frames of seven bytes.
    std::vector<std::string> attendu = {
        "1C 00 00 00 00 00 00 00",              // calibrated-scale check
        "01 " + be32(depart) + " 01 68 00",     // 45 s = 360 eighths
        "03 0D 00 FA 00 00 01 01",              // one threshold above, rotating; 250 points; bar; fast charge
        "07 " + be32(maintenant) + " 00 08 20", // the clock and trigger entry 1
        "0B 41 42 43 20 20 20 20",
        "0C 20 20 20 20 20 20 20",
    };
    // Each entry is an EEPROM address and the byte for it: 0x74 the 24 h choice, 0x70 to 0x73 the
    // weight 1 as a 4-byte float with its lowest byte first, 0x75 to 0x7C the unit "psi" padded
    // with blanks, and 0x7D to 0x80 the time base of 60 as a float. That makes 1 + 4 + 8 + 4 = 17
    // frames.
    const char* eeprom[] = {"00 74 01", "00 70 00", "00 71 00", "00 72 80", "00 73 3F", "00 75 70",
                            "00 76 73", "00 77 69", "00 78 20", "00 79 20", "00 7A 20", "00 7B 20",
                            "00 7C 20", "00 7D 00", "00 7E 00", "00 7F 70", "00 80 42"};
    for (const char* e : eeprom)
        attendu.push_back("1E " + std::string(e) + " 20 20 20 20");
    const std::vector<std::string> ecrits = Ecrits();
    // Strictly greater, because the frame after the expected ones is read below.
    ASSERT_GT(ecrits.size(), attendu.size());
    EXPECT_EQ(std::vector<std::string>(ecrits.begin(), ecrits.begin() + static_cast<long>(attendu.size())),
              attendu);
    EXPECT_EQ(ecrits[attendu.size()], "09 00 00 00 00 00 00 00"); // the read-back
    // A wait of 2000, then 17 waits of 50, as many as there are EEPROM frames, then 2000 again.
    // ScriptedUi records them, so the test can compare the exact sequence.
    std::vector<int> attentes = {2000};
    attentes.insert(attentes.end(), 17, 50);
    attentes.push_back(2000);
    EXPECT_EQ(ui.attentes, attentes); // no context command below firmware 2.12
}

TEST_F(ParametresTest, FailureAtEachExchangeInTurnShowsOneMessageAndNeverSuccess)
{
    Configuration c;
    c.seuil = "UnSeuil";
    c.seuil1 = QStringLiteral("2.5");
    c.commentaire = QStringLiteral("ABC");
    Applique(*f, c);
    // The panel as typed, for comparison when a write stops before its read-back.
    const QStringList tape = Releve(*f);
    const uint64_t debut = simulateur.state(kId).exchanges;
    simulateur.clearExchangeLog(kId);
    Fenetre<QPushButton>(*f, "Ecrire")->click();
    // A first write without faults measures how many exchanges there are, so the loop covers the
    // read-back as well without a fixed total.
    const uint64_t echanges = simulateur.state(kId).exchanges - debut;
    const std::vector<std::string> trames = Ecrits();
    ASSERT_EQ(MessagesFin(), 1);
    // One frame per exchange is what allows trames[i - 1] to name the frame that exchange i loses.
    ASSERT_EQ(trames.size(), echanges);
    const uint64_t ecriture = 6 + 17; // check, five frames, EEPROM bytes

    for (uint64_t i = 1; i <= echanges; ++i) {
        SCOPED_TRACE("exchange " + std::to_string(i));
        // Restores the panel on every pass, since a read-back cut short in the previous one may
        // have left it changed.
        Applique(*f, c);
        ui.messages.clear();
        simulateur.clearFaults(kId);
        // The logger's counter keeps growing from pass to pass, so the target is taken from its
        // current value: base + i is the i-th exchange of the coming write.
        const uint64_t base = simulateur.state(kId).exchanges;
        simulateur.addFault(kId, sim::FaultRule{sim::FaultKind::NoReply, std::nullopt, base + i, 0, 1});
        Fenetre<QPushButton>(*f, "Ecrire")->click();
        // A calibration request (28, 26) may go unanswered: the write goes on and is done.
        const bool silencieux = trames[i - 1].rfind("1C", 0) == 0 || trames[i - 1].rfind("1A", 0) == 0;
        EXPECT_EQ(MessagesLien(), silencieux ? 0 : 1) << trames[i - 1];
        EXPECT_EQ(MessagesFin(), silencieux ? 1 : 0) << trames[i - 1];
        EXPECT_TRUE(Fenetre<QPushButton>(*f, "Ecrire")->isEnabled());
        EXPECT_EQ(f->Usb.HandleEcriture(), 0);
        EXPECT_EQ(f->Usb.HandleLecture(), 0);
        EXPECT_EQ(ui.pointeur, ui::PointerShape::Defaut);
        // Exchange 1 is left out because it is the calibration check: without its answer the write
        // still runs and reads back. Exchanges 2 to 23 are the settings themselves.
        if (i >= 2 && i <= ecriture) { // the write stopped: nothing was read back
            EXPECT_EQ(Releve(*f), tape);
        }
    }
    simulateur.clearFaults(kId);
}

// The custom period the logger gets is the one the box, the summary and the end date show.
TEST_F(ParametresTest, CustomPeriodIsWrittenAsShown)
{
    const auto langue = [&](const char* nom) {
        Fenetre<QComboBox>(*f, "ListeLangues")
            ->setCurrentIndex(Fenetre<QComboBox>(*f, "ListeLangues")->findText(QString::fromUtf8(nom)));
    };
    const auto personnalisee = [&] {
        Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setCurrentIndex(0);
    };
    const auto tape = [&](const char* texte) {
        // Returns the action for the table to run later. The text pointer is captured by value
        // because the parameter is gone once tape returns.
        return [&, texte] {
            personnalisee();
            Reglage<QLineEdit>(*f, "DureeSaisie")->setText(QString::fromUtf8(texte));
        };
    };
    const struct {
        const char* cas;
        std::function<void()> choisit;
        const char* separateur;
        const char* montre;
        // The period expected in the logger, in eighths. 2.1 s is 16.8 eighths, which rounds to
        // 17, and 17 / 8 is the 2.125 that the box must then show.
        uint16_t huitiemes;
    } cas[] = {
        {"untouched since start-up", personnalisee, ".", "60", 480},
        {"untouched after a language change",
         [&] {
             langue("English");
             personnalisee();
         },
         ".", "60", 480},
        {"typed with a fraction", tape("2.5"), ".", "2.5", 20},
        {"typed in the user's separator", tape("7,5"), ",", "7,5", 60},
        {"typed between two eighths", tape("2.1"), ".", "2.125", 17},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const ScopedEnv s("TAVRO_DECIMAL_SEPARATOR", QByteArray(c.separateur));
        langue("Français");
        // Leaves entry 0 first. Qt signals an index change only when the index differs, so
        // choosing the custom entry again would otherwise do nothing after the first case.
        Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setCurrentIndex(3);
        c.choisit();
        const QString montre = QString::fromUtf8(c.montre);
        EXPECT_EQ(Reglage<QLineEdit>(*f, "DureeSaisie")->text(), montre);
        // The blanks around the number keep "60" from matching inside a longer figure.
        EXPECT_TRUE(Fenetre<QLabel>(*f, "ResumeAcquisition")->text().contains(u' ' + montre + u' '))
            << Fenetre<QLabel>(*f, "ResumeAcquisition")->text().toStdString();
        const double depart =
            *Gestion_Date::DateEnSecondes(QDateTime(Reglage<QDateEdit>(*f, "DTPicker1")->date(), QTime(0, 0)),
                                          Reglage<QTimeEdit>(*f, "DTPicker2")->time());
        // The last measurement is the start plus period times memory capacity. The period is the
        // rounded one, so with "2.1" the date follows 2.125 s, not what was typed.
        EXPECT_EQ(Reglage<QLabel>(*f, "DerniereMesure")->text(),
                  Gestion_Date::SecondesEnDate(depart + c.huitiemes / 8.0 * f->Etat.CapaciteMemoire));
        Fenetre<QPushButton>(*f, "Ecrire")->click();
        EXPECT_EQ(simulateur.state(kId).settings.samplingPeriod, c.huitiemes);
        EXPECT_EQ(Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->currentIndex(), 0);
        EXPECT_EQ(Reglage<QLineEdit>(*f, "DureeSaisie")->text(), montre);
    }
}

// A period that no list entry holds comes back from a read as the custom period, and a
// write gives it back to the logger.
TEST_F(ParametresTest, PeriodNoEntryHoldsIsReadAsTheCustomOneAndKept)
{
    // 20 eighths are 2.5 s, while the list entries used here hold whole seconds. The frame goes
    // directly to the simulated logger, so the window learns of the period only by reading.
    simulateur.withLogger(kId,
                          [](sim::Logger& l) { l.handle(loggerlink::TrameEcritDepart(1800000000, 20)); });
    Fenetre<QPushButton>(*f, "Lire")->click();
    EXPECT_EQ(Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->currentIndex(), 0);
    EXPECT_EQ(Reglage<QLineEdit>(*f, "DureeSaisie")->text(), QStringLiteral("2.5"));
    Fenetre<QPushButton>(*f, "Ecrire")->click();
    EXPECT_EQ(simulateur.state(kId).settings.samplingPeriod, 20);
}

// Switching the language between a read and a write changes nothing the write sends.
TEST_F(ParametresTest, LanguageChangeKeepsEverySettingTheWriteSends)
{
    Configuration c;
    c.echelle = 1;
    c.unite = 0;
    c.periode = 6;
    c.declenchement = 2;
    c.seuil = "DeuxSeuils";
    c.absolu = true;
    c.seuil1 = QStringLiteral("30.0");
    c.seuil2 = QStringLiteral("101.5");
    c.commentaire = QStringLiteral("ABC");
    Applique(*f, c);
    Fenetre<QPushButton>(*f, "Ecrire")->click();
    // Takes a copy of the logger's stored settings, so that the state after the second write can
    // be compared with the state after the first.
    const auto parametres = [&] {
        const sim::RecordingSettings r = simulateur.state(kId).settings;
        return std::tuple(r.programmedStart, r.samplingPeriod, r.mode, r.threshold1, r.threshold2, r.scale,
                          r.triggerPeriod, r.comment);
    };
    const auto avant = parametres();
    // Element 5 is the scale byte. Checking it shows that the first write reached the logger;
    // without this, two writes that both did nothing would compare equal.
    EXPECT_EQ(std::get<5>(avant), 1 * 16 + 0);

    Fenetre<QComboBox>(*f, "ListeLangues")
        ->setCurrentIndex(Fenetre<QComboBox>(*f, "ListeLangues")->findText(QStringLiteral("English")));
    ui.messages.clear();
    Fenetre<QPushButton>(*f, "Ecrire")->click();
    EXPECT_EQ(MessagesFin(), 1);
    EXPECT_EQ(parametres(), avant);
}

TEST_F(ParametresTest, ValuesTheLoggerCannotTakeAreRefusedBeforeAnythingIsSent)
{
    // prepare runs before the log and the messages are cleared, so whatever it triggers in the
    // window is not counted. The ASSERT leaves only this lambda on failure, and the cases after it
    // still run.
    const auto refuse = [&](const std::function<void()>& prepare) {
        prepare();
        simulateur.clearExchangeLog(kId);
        ui.messages.clear();
        Fenetre<QPushButton>(*f, "Ecrire")->click();
        EXPECT_TRUE(simulateur.exchangeLog(kId).empty());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Exclamation);
        EXPECT_TRUE(Fenetre<QPushButton>(*f, "Ecrire")->isEnabled());
    };
    // 1e39 is beyond the largest 4-byte float, about 3.4e38, which is the form the weight is
    // stored in.
    refuse([&] { Reglage<QLineEdit>(*f, "CoefImpulsion")->setText(QStringLiteral("1e39")); });
    // Puts a valid weight back, so that the next refusal can only come from the period.
    Reglage<QLineEdit>(*f, "CoefImpulsion")->setText(QStringLiteral("1"));
    refuse([&] {
        Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setCurrentIndex(1);
        // Entries from 1 on carry eighths of a second. 40000 would fit in an unsigned 16-bit field
        // but must still be refused.
        Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setItemData(1, 40000);
    });
    Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setItemData(1, 8);
    refuse([&] {
        Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setCurrentIndex(0);
        // Entry 0 carries seconds, unlike the others: 4096 * 8 = 32768, one more than a signed
        // 16-bit number holds.
        Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setItemData(0, 4096); // 32768 eighths
    });
    // Moves off the custom entry, whose data is still out of range, so that the date is the only
    // bad value left.
    Reglage<QComboBox>(*f, "ListePeriodeEchantillonage")->setCurrentIndex(3);
    // A date before 1970 gives a negative number of seconds, which the start field cannot carry.
    refuse([&] { Reglage<QDateEdit>(*f, "DTPicker1")->setDate(QDate(1960, 1, 1)); });
}

TEST_F(ParametresTest, CancelAtTheConfirmationWritesNothing)
{
    // Queues the answer for the confirmation box that the write shows before it touches the link.
    ui.reponses.push_back(ui::BoxAnswer::Annuler);
    simulateur.clearExchangeLog(kId);
    Fenetre<QPushButton>(*f, "Ecrire")->click();
    EXPECT_TRUE(simulateur.exchangeLog(kId).empty());
    EXPECT_TRUE(Fenetre<QPushButton>(*f, "Ecrire")->isEnabled());
    EXPECT_EQ(f->Usb.HandleEcriture(), 0);
    // The pointer shape was never changed, so the write stopped before the step that shows it as
    // busy.
    EXPECT_TRUE(ui.changementsPointeur.empty());
}

TEST_F(ParametresEtalonneTest, WriteRefusesASensorOtherThanTheCalibratedOne)
{
    Reglage<QComboBox>(*f, "ListeEchelles")->setCurrentIndex(1); // calibrated on entry 0
    simulateur.clearExchangeLog(kId);
    Fenetre<QPushButton>(*f, "Ecrire")->click();
    // The first box is the confirmation, the second the refusal.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].icone, ui::IconKind::Critique);
    // The text names the chosen sensor first and the calibrated one second.
    EXPECT_TRUE(ui.messages[1].texte.startsWith(QStringLiteral("FR 0-20 bar <> FR 0-10 bar : ")))
        << ui.messages[1].texte.toStdString();
    // The check frame alone was sent: the refusal comes before the first frame that changes a
    // setting.
    EXPECT_EQ(Ecrits(), std::vector<std::string>{"1C 00 00 00 00 00 00 00"});
    EXPECT_EQ(ui.pointeur, ui::PointerShape::Defaut);
}

TEST_F(ParametresTest, ThresholdBoxesClampInEitherSeparator)
{
    for (const char* separateur : {".", ","}) {
        const ScopedEnv s("TAVRO_DECIMAL_SEPARATOR", QByteArray(separateur));
        Reglage<QRadioButton>(*f, "DeuxSeuils")->setChecked(true);
        Reglage<QLineEdit>(*f, "Seuil1")->setText(QStringLiteral("0"));
        Reglage<QLineEdit>(*f, "Seuil2")->setText(QStringLiteral("5"));
        // A value above the upper limit is replaced by the limit, 10.2, written with the separator
        // in force.
        Reglage<QLineEdit>(*f, "Seuil2")->setText(QStringLiteral("25"));
        EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil2")->text(),
                  QStringLiteral("10") + QString::fromLatin1(separateur) + QStringLiteral("2"));
        // The lower threshold may not pass the upper one: 12 is brought down to the 10.2 held
        // there.
        Reglage<QLineEdit>(*f, "Seuil1")->setText(QStringLiteral("12"));
        EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil1")->text(), Reglage<QLineEdit>(*f, "Seuil2")->text());
        // Lowering the upper box below the lower one takes the lower one down with it.
        Reglage<QLineEdit>(*f, "Seuil2")->setText(QStringLiteral("3"));
        EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil1")->text(), QStringLiteral("3"));
        // A lone minus sign is kept, since it may be the start of a negative number; replacing it
        // would make one impossible to type.
        Reglage<QLineEdit>(*f, "Seuil1")->setText(QStringLiteral("-"));
        EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil1")->text(), QStringLiteral("-"));
        // Text that cannot begin a number becomes "0".
        Reglage<QLineEdit>(*f, "Seuil1")->setText(QStringLiteral("x"));
        EXPECT_EQ(Reglage<QLineEdit>(*f, "Seuil1")->text(), QStringLiteral("0"));
    }
}

TEST_F(ParametresTest, LanguageChangeRefreshesTheSummary)
{
    // The test's config.xml marks its texts with FR or EN, so the ending shows which language the
    // summary was built from.
    EXPECT_TRUE(Fenetre<QLabel>(*f, "ResumeAcquisition")->text().endsWith(QStringLiteral(" FR 15")));
    Fenetre<QComboBox>(*f, "ListeLangues")
        ->setCurrentIndex(Fenetre<QComboBox>(*f, "ListeLangues")->findText(QStringLiteral("English")));
    EXPECT_TRUE(Fenetre<QLabel>(*f, "ResumeAcquisition")->text().endsWith(QStringLiteral(" EN 15")))
        << Fenetre<QLabel>(*f, "ResumeAcquisition")->text().toStdString();
    // The label holds one blank, not an empty text, and the comparison is exact.
    EXPECT_EQ(Fenetre<QLabel>(*f, "ResumeMonoCoup")->text(), QStringLiteral(" "));
}

} // namespace
} // namespace testing_mainwindow
