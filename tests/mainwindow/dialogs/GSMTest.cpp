/*
 * Checks the dialog that edits the pulse value and its unit, from loading through to confirming.
 * Each test gets a temporary program folder filled from kConfig and a scripted user interface that
 * collects messages, then builds the dialog in English and works its controls by object name.
 * Results are read from the controls, from the collected messages and from the configuration file.
 * A number with a unit selected is stored and closes the dialog as accepted; otherwise one message
 * appears, the file stays as it was and the dialog remains open.
 */
#include "mainwindow/dialogs/GSM.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/platform/ui/QtPrinters.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using testsupport::control;

// The rows give each unit a Valeur that differs from its Index (position 2 carries 30), so the
// tests can tell a list position from item data. A text key left out here would break the tests
// that expect the file unchanged.
const QString kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <valeur_impulsion>2.5</valeur_impulsion>
  <unite_impulsion>1</unite_impulsion>
  <GSM_PIN>4817</GSM_PIN>
  <MESSAGES>
    <Langue NOM="English">
      <Message><Cle>Valider</Cle><Texte>Confirm</Texte></Message>
      <Message><Cle>Sortir</Cle><Texte>Quit</Texte></Message>
      <Message><Cle>Presence</Cle><Texte>Presence signal every </Texte></Message>
      <Message><Cle>LabelPIN</Cle><Texte>PIN</Texte></Message>
      <Message><Cle>LabelCentre</Cle><Texte>Call centre number</Texte></Message>
      <Message><Cle>LabelNumero1</Cle><Texte>Number 1</Texte></Message>
      <Message><Cle>LabelNumero2</Cle><Texte>Number 2</Texte></Message>
      <Message><Cle>LabelHeures</Cle><Texte>hours</Texte></Message>
      <Message><Cle>LabelImpulsion</Cle><Texte>Pulse value</Texte></Message>
      <Message><Cle>La valeur de l'impulsion est incorrecte</Cle><Texte>The pulse value is wrong</Texte></Message>
    </Langue>
  </MESSAGES>
  <Listes>
    <Langue NOM="English">
      <ListeUnitesImpulsion>
        <Ligne><Libelle>L</Libelle><Index>0</Index><Valeur>10</Valeur></Ligne>
        <Ligne><Libelle>m3</Libelle><Index>1</Index><Valeur>20</Valeur></Ligne>
        <Ligne><Libelle>pulse</Libelle><Index>2</Index><Valeur>30</Valeur></Ligne>
      </ListeUnitesImpulsion>
    </Langue>
  </Listes>
</Configuration>
)";

class GSMTest : public ::testing::Test {
protected:
    // The name must be set before a dialog is built on this state; the refusal tests expect it as
    // the title of the message.
    GSMTest() { etat.NomTavro = "Tavro"; }
    // The test framework builds a new fixture for each test, so a value stored by one is not seen
    // by the next.
    testsupport::TemporaryProgramFolder dossier{kConfig, "tavro-XXXXXX"};
    ui::ScriptedUi scripte;
    loggerlink::DeviceState etat;
};

TEST_F(GSMTest, LoadsThePulseSettingsAndTranslatesByControlName)
{
    mainwindow::GSM f(etat, "English");
    // The title is French although the dialog is opened in English.
    EXPECT_EQ(f.windowTitle(), "Paramètres GSM");
    EXPECT_EQ(control<QLineEdit>(f, "ValeurImpulsion")->text(), "2.5");
    EXPECT_EQ(control<QComboBox>(f, "ListeUnitesImpulsion")->count(), 3);
    // The stored 1 is taken as a position and selects "m3"; it is not looked up among the item
    // data 10, 20 and 30.
    EXPECT_EQ(control<QComboBox>(f, "ListeUnitesImpulsion")->currentIndex(), 1);
    EXPECT_EQ(control<QPushButton>(f, "Valider")->text(), "Confirm");
    EXPECT_EQ(control<QPushButton>(f, "Sortir")->text(), "Quit");
    EXPECT_EQ(control<QCheckBox>(f, "Presence")->text(), "Presence signal every ");
    EXPECT_EQ(control<QLabel>(f, "LabelCentre")->text(), "Call centre number");
    EXPECT_EQ(control<QLabel>(f, "LabelImpulsion")->text(), "Pulse value");
    // isHidden() tells whether a control was itself hidden. isVisible() would prove nothing here,
    // as it is false for every control of a dialog that has not been shown.
    for (QLabel* l : {control<QLabel>(f, "LabelPIN"), control<QLabel>(f, "LabelCentre"),
                      control<QLabel>(f, "LabelNumero1"), control<QLabel>(f, "LabelNumero2"),
                      control<QLabel>(f, "LabelHeures")})
        EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
    // The default PIN comes from the settings and is not shown in the clear.
    EXPECT_EQ(control<QLineEdit>(f, "PIN")->text(), "4817");
    // text() returns the real content in this mode too; only the display is masked, so both checks
    // are needed.
    EXPECT_EQ(control<QLineEdit>(f, "PIN")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dossier.readConfig(), kConfig.toUtf8()); // every key was there
}

TEST_F(GSMTest, UntickingPresenceHidesTheHoursAndResetsThemToZero)
{
    mainwindow::GSM f(etat, "English");
    control<QCheckBox>(f, "Presence")->setChecked(true);
    EXPECT_FALSE(control<QLineEdit>(f, "Valeurheures")->isHidden());
    EXPECT_FALSE(control<QLabel>(f, "LabelHeures")->isHidden());
    // A value other than zero, so that the "0" expected below can only come from the reset.
    control<QLineEdit>(f, "Valeurheures")->setText("6");
    control<QCheckBox>(f, "Presence")->setChecked(false);
    EXPECT_TRUE(control<QLineEdit>(f, "Valeurheures")->isHidden());
    EXPECT_TRUE(control<QLabel>(f, "LabelHeures")->isHidden());
    EXPECT_EQ(control<QLineEdit>(f, "Valeurheures")->text(), "0");
}

TEST_F(GSMTest, ANumericValueIsStoredAsTypedWithTheUnitsItemData)
{
    mainwindow::GSM f(etat, "English");
    // The blanks around the number do not make it invalid, and they reach the file untouched: the
    // text is stored, not the parsed number.
    control<QLineEdit>(f, "ValeurImpulsion")->setText(" 10.25 ");
    control<QComboBox>(f, "ListeUnitesImpulsion")->setCurrentIndex(2);
    control<QPushButton>(f, "Valider")->click();
    EXPECT_TRUE(scripte.messages.empty());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const QString stocke = QString::fromUtf8(dossier.readConfig());
    EXPECT_TRUE(stocke.contains("<valeur_impulsion> 10.25 </valeur_impulsion>")) << stocke.toStdString();
    // Stored as the unit's item data, read back as a list position.
    EXPECT_TRUE(stocke.contains("<unite_impulsion>30</unite_impulsion>"));
}

struct CasRefus {
    const char* valeur;
    int unite; // -1: none selected
};

// GoogleTest finds this function through the type's namespace, so the two must stay together. It
// names a failing case readably, for instance "12" unit -1, where the default would print raw
// bytes.
void PrintTo(const CasRefus& c, std::ostream* os)
{
    *os << '"' << c.valeur << "\" unit " << c.unite;
}

class GSMRefus : public GSMTest, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(GSMRefus, ShowsTheMessageStoresNothingAndStaysOpen)
{
    const CasRefus c = GetParam();
    mainwindow::GSM f(etat, "English");
    // Shown first, because the isVisible() check at the end would fail for a dialog that was never
    // open.
    f.show();
    control<QLineEdit>(f, "ValeurImpulsion")->setText(c.valeur);
    control<QComboBox>(f, "ListeUnitesImpulsion")->setCurrentIndex(c.unite);
    control<QPushButton>(f, "Valider")->click();
    // Exactly one message: a refusal must not be told twice, and the lines below need the first
    // entry to exist.
    ASSERT_EQ(scripte.messages.size(), 1u);
    EXPECT_EQ(scripte.messages[0].texte, "The pulse value is wrong");
    EXPECT_EQ(scripte.messages[0].icone, ui::IconKind::Exclamation);
    EXPECT_EQ(scripte.messages[0].titre, "Tavro");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dossier.readConfig(), kConfig.toUtf8());
}

// Each case has a single fault: a text that is no number, an empty value, and a good number with
// no unit selected. The first two keep a valid unit, so the value alone must cause the refusal.
INSTANTIATE_TEST_SUITE_P(Values, GSMRefus,
                         ::testing::Values(CasRefus{"abc", 1}, CasRefus{"", 1}, CasRefus{"12", -1}));

} // namespace
