// Every window built so far, opened in each shipped language with the shipped
// config.xml, must find every key it looks up: a missing key would be added to the file.
#include "mainwindow/MainScreen.h"
#include "mainwindow/QtTranslations.h"
#include "mainwindow/dialogs/GSM.h"
#include "platform/ui/ScriptedUi.h"
#include "simulator/InProcessSimulator.h"
#include "tests/mainwindow/MainScreenHarness.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/support/ProgramFolder.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>

namespace {

using testing_mainwindow::Fenetre;

QByteArray Lit(const QString& chemin)
{
    return testsupport::readFile(chemin);
}

void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    ASSERT_TRUE(testsupport::writeFile(chemin, contenu));
}

// The keys of config.xml, one per language and message, in document order.
QStringList Cles(const QByteArray& config)
{
    QStringList cles;
    const QRegularExpression langue(QStringLiteral("<Langue NOM=\"([^\"]*)\">(.*?)</Langue>"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cle(QStringLiteral("<Cle>([^<]*)</Cle>"));
    for (const auto& l : langue.globalMatch(QString::fromUtf8(config))) {
        for (const auto& c : cle.globalMatch(l.captured(2)))
            cles << l.captured(1) + QStringLiteral(": ") + c.captured(1);
    }
    return cles;
}

// The document as pugixml writes it, so that two layouts of the same content compare equal.
std::string Contenu(const QByteArray& config)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(config.constData(), static_cast<std::size_t>(config.size())));
    std::ostringstream sortie;
    doc.save(sortie);
    return sortie.str();
}

// Closes the modal dialog that the next call opens, and whatever it opens in turn.
void FermeraLeDialogue()
{
    testing_ui::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
}

class AllWindowsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        livre_ = Lit(QCoreApplication::applicationDirPath() + QStringLiteral("/config.xml"));
        ASSERT_FALSE(livre_.isEmpty()) << "the build's bin/config.xml is missing";
        ASSERT_TRUE(dossier_.isValid());
        config_ = dossier_.filePath(QStringLiteral("config.xml"));
        simulateur_.addScenarioText(R"(<scenario>
            <logger id="0x1A2B" type="1" versionHigh="20" versionLow="98"/>
            <logger id="0x2B3C" type="20" versionHigh="2" versionLow="120" sdCard="1"/>
            <logger id="0x3C4D" type="5"/></scenario>)");
    }
    QByteArray livre_;
    QTemporaryDir dossier_;
    testsupport::ScopedEnv programme_{"TAVRO_PROGRAM_DIR", dossier_.path().toLocal8Bit()};
    testsupport::ScopedEnv delai_{"NORVANE_READ_TIMEOUT_MS", "200"};
    QString config_;
    sim::InProcessSimulator simulateur_;
    ui::ScriptedUi ui_;
};

TEST_P(AllWindowsTest, EveryWindowFindsEveryKeyItLooksUp)
{
    const QString langue = QString::fromUtf8(GetParam());
    QByteArray config = livre_;
    config.replace(QByteArray("<Langue>Français</Langue>"), "<Langue>" + langue.toUtf8() + "</Langue>");
    Ecrit(config_, config);
    const QByteArray avant = Lit(config_);

    {
        mainwindow::MainScreen f(mainwindow::VraisDialogues());
        FermeraLeDialogue(); // the device list, then the type selection it leads to
        f.Form_Load();
        ASSERT_EQ(Fenetre<QComboBox>(f, "ListeLangues")->currentText(), langue);

        Fenetre<QAction>(f, "MnuModeAide")->trigger(); // help tips of every input control
        Fenetre<QAction>(f, "MnuModeAide")->trigger();

        FermeraLeDialogue();
        Fenetre<QAction>(f, "mnuApropos")->trigger();
        FermeraLeDialogue();
        Fenetre<QAction>(f, "mnuconnect")->trigger();
        FermeraLeDialogue();
        Fenetre<QAction>(f, "mnuEtalonnage")->trigger();
        FermeraLeDialogue();
        Fenetre<QAction>(f, "mnurapport")->trigger();

        f.Form_Activate(); // the splash, when the file allows it
        QTest::qWait(50);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmSplash"))
                w->close();
        }

        mainwindow::GSM gsm(f.Etat, Fenetre<QComboBox>(f, "ListeLangues")->currentText());
        FermeraLeDialogue();
        gsm.exec();
        QTest::qWait(250); // the dialog drivers' last timers
    }
    const QByteArray apres = Lit(config_);
    QStringList ajoutees = Cles(apres);
    for (const QString& c : Cles(avant))
        ajoutees.removeOne(c);
    EXPECT_TRUE(ajoutees.isEmpty()) << "keys looked up but not shipped:\n"
                                    << ajoutees.join(QLatin1Char('\n')).toStdString();
    // A setting written back with its own value saves the file; only its layout may differ.
    EXPECT_EQ(Contenu(apres), Contenu(avant)) << "config.xml was changed";
}

// Every language the shipped config.xml offers has Qt's own texts to go with it.
TEST(QtTranslations, EveryShippedLanguageHasThem)
{
    const QRegularExpression langue(QStringLiteral("<Langue NOM=\"([^\"]*)\">"));
    QStringList langues;
    for (const auto& l :
         langue.globalMatch(QString::fromUtf8(Lit(QCoreApplication::applicationDirPath() + "/config.xml")))) {
        if (!langues.contains(l.captured(1)))
            langues << l.captured(1);
    }
    ASSERT_FALSE(langues.isEmpty()) << "the build's bin/config.xml is missing";
    for (const QString& l : langues) {
        EXPECT_FALSE(mainwindow::LanguageLocale(l).isEmpty()) << l.toStdString();
        EXPECT_TRUE(mainwindow::LoadQtTranslations(l)) << l.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, AllWindowsTest, ::testing::Values("Français", "English"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return i.index == 0 ? std::string("French") : std::string("English");
                         });

} // namespace
