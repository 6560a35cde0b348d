/*
 * Checks how a combo box is refilled with the entries of a list or with the languages found in
 * config.xml. Each test gets a temporary folder holding the config below and a box that already
 * has two entries, the second one selected, so a refilled box and an untouched one can be told
 * apart. One application object is made for the whole suite, before the first box, because Qt
 * widgets can't be created without it.
 */
#include "foundation/widgets/RemplitListe.h"

#include "tests/support/ProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>
#include <memory>

using testsupport::ScopedEnv;
using testsupport::TemporaryProgramFolder;

namespace {

// English stands second, so its entry in a box of languages is 1. The language names stand under
// MESSAGES, the list entries under Listes.
const QByteArray config = R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <MESSAGES>
    <Langue NOM="Français"><M><C>a</C><T>b</T></M></Langue>
    <Langue NOM="English"><M><C>a</C><T>b</T></M></Langue>
  </MESSAGES>
  <Listes>
    <Langue NOM="English">
      <ListeUnites>
        <Ligne><Texte>PSI</Texte><Index>0</Index><Valeur>145038</Valeur></Ligne>
        <Ligne><Texte>bar</Texte><Index>1</Index><Valeur>10000</Valeur></Ligne>
        <Ligne><Texte>kPa</Texte><Index>9</Index><Valeur>1000000</Valeur></Ligne>
      </ListeUnites>
    </Langue>
  </Listes>
</Configuration>
)";

class RemplitListeTest : public ::testing::Test {
protected:
    // QApplication keeps references to argc and argv as long as it lives, so both are static
    // members and not locals of this function.
    static void SetUpTestSuite() { app = std::make_unique<QApplication>(argc, argv); }
    static void TearDownTestSuite() { app.reset(); }

    void SetUp() override
    {
        folder.writeConfig(config);
        box.addItems({QStringLiteral("old 1"), QStringLiteral("old 2")});
        // Entry 1 is neither the 0 that adding to an empty box selects nor the -1 that a refill
        // leaves.
        box.setCurrentIndex(1);
    }

    QStringList texts() const
    {
        QStringList out;
        for (int i = 0; i < box.count(); ++i) {
            out.append(box.itemText(i));
        }
        return out;
    }

    static inline int argc = 1;
    static inline char name[] = "foundation_widgets_tests";
    static inline char* argv[] = {name, nullptr};
    static inline std::unique_ptr<QApplication> app;

    TemporaryProgramFolder folder;
    QComboBox box;
};

TEST_F(RemplitListeTest, FillsLabelsAndItemDataWithoutSignals)
{
    int changed = 0;
    // Connected after SetUp, so the changes made while the box was prepared are not counted.
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&changed] { ++changed; });
    // The language is given in lower case and still finds NOM="English".
    XML::RemplitListe(QStringLiteral("english"), QStringLiteral("ListeUnites"), box);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("PSI"), QStringLiteral("bar"), QStringLiteral("kPa")}));
    EXPECT_EQ(box.itemData(1).toInt(), 10000);
    EXPECT_EQ(box.itemData(2).toInt(), 1000000); // an Index past the end keeps its value
    EXPECT_EQ(changed, 0);
    // Nothing is selected, so picking entry 0 is a change that runs the handler.
    EXPECT_EQ(box.currentIndex(), -1);
    box.setCurrentIndex(0);
    EXPECT_EQ(changed, 1);
}

TEST_F(RemplitListeTest, MissingListKeepsThePreviousEntries)
{
    // Two kinds of miss: a list that the language lacks, then a language that the file lacks.
    XML::RemplitListe(QStringLiteral("English"), QStringLiteral("ListeTemps"), box);
    XML::RemplitListe(QStringLiteral("Deutsch"), QStringLiteral("ListeUnites"), box);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("old 1"), QStringLiteral("old 2")}));
    EXPECT_EQ(box.currentIndex(), 1);
}

TEST_F(RemplitListeTest, LanguagesSelectTheExactName)
{
    const struct {
        const char* language;
        int index;
    } cases[] = {{"English", 1}, {"Français", 0}, {"english", -1}, {"Deutsch", -1}};
    int changed = 0;
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&changed] { ++changed; });
    // The same box is refilled four times, so equal texts also show that a call replaces the
    // entries and doesn't append to them.
    for (const auto& c : cases) {
        XML::RemplitListeLangues(box, QString::fromUtf8(c.language));
        EXPECT_EQ(texts(), (QStringList{QStringLiteral("Français"), QStringLiteral("English")}));
        EXPECT_EQ(box.currentIndex(), c.index) << c.language;
    }
    EXPECT_EQ(changed, 0);
}

} // namespace
