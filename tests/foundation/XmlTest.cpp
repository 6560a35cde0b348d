/*
 * Checks how config.xml is read and saved: messages by language and key, settings, lists, periods
 * and scale limits. A lookup can write, since a message that a known language lacks is added to
 * the file, so many tests compare the bytes of the file before and after. A save puts a new file
 * in place of the old one, and the inode number tells whether one took place. The later tests
 * follow the kept document through edits from outside, the program's own saves, a change of
 * program folder and files that can't be read.
 */
#include "foundation/XML.h"

#include "foundation/ConfigFile.h"

#include "tests/support/DiskLimit.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <thread>

using namespace XML;

using testsupport::ScopedEnv;
using testsupport::TemporaryProgramFolder;

namespace {

// The spelling varies: ENGLISH under MESSAGES but English under Listes, the attribute once as nom,
// and one list name in lower case. Lookups have to find them all the same. The line without a
// Valeur and the odd values under ListeUnites are the edge cases of the list and period tests.
const QByteArray config = R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <!-- kept through saves -->
  <Splash>False</Splash>
  <Taille>2</Taille>
  <UniteImpulsion> </UniteImpulsion>
  <MESSAGES>
    <Langue NOM="ENGLISH">
      <Message kind="caption"><Cle>Hello</Cle><Texte>Hello there</Texte></Message>
      <Message><Cle>Spaced</Cle><Texte>  kept as stored </Texte></Message>
    </Langue>
    <Langue nom="Français">
      <Message><Cle>Bonjour</Cle><Texte>Salut</Texte></Message>
    </Langue>
  </MESSAGES>
  <Listes>
    <Langue NOM="English">
      <ListePeriode>
        <Ligne><Texte>Custom</Texte><Index>0</Index><Valeur>600</Valeur></Ligne>
        <Ligne><Texte>1 s</Texte><Index>1</Index><Valeur>8</Valeur></Ligne>
        <Ligne><Texte>no value</Texte><Index>2</Index></Ligne>
      </ListePeriode>
      <listeechelles>
        <Ligne><Texte>0-10 bar</Texte><Index>0</Index><Mini>0</Mini><Maxi>10.24</Maxi></Ligne>
        <Ligne><Texte>-1-9 bar</Texte><Index>1</Index><Mini>-1.024</Mini><Maxi>9.216</Maxi></Ligne>
      </listeechelles>
      <ListeUnites>
        <Ligne><Texte>half down</Texte><Index>0</Index><Valeur>12.5</Valeur></Ligne>
        <Ligne><Texte>half up</Texte><Index>1</Index><Valeur>13.5</Valeur></Ligne>
        <Ligne><Texte>blanks</Texte><Index>2</Index><Valeur> 1 0 000 </Valeur></Ligne>
        <Ligne><Texte>no number</Texte><Index>3</Index><Valeur>abc</Valeur></Ligne>
        <Ligne><Texte>too big</Texte><Index>4</Index><Valeur>1e12</Valeur></Ligne>
      </ListeUnites>
    </Langue>
    <Langue NOM="Français">
      <ListePeriode>
        <Ligne><Texte>Perso</Texte><Index>0</Index><Valeur>900</Valeur></Ligne>
      </ListePeriode>
    </Langue>
  </Listes>
</Configuration>
)";

class XmlTest : public ::testing::Test {
protected:
    void SetUp() override { folder.writeConfig(config); }

    // Parses the bytes on disk afresh, so a test sees what was stored and not the document the
    // program keeps in memory.
    pugi::xml_document saved() const
    {
        pugi::xml_document doc;
        const QByteArray bytes = folder.readConfig();
        EXPECT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
        return doc;
    }
    // Matches the name against any attribute, because one language spells it nom. The value is
    // compared exactly, so callers pass "ENGLISH" as the file has it. The nodes returned point
    // into doc, which has to outlive them.
    std::vector<pugi::xml_node> messages(const pugi::xml_document& doc, const char* language) const
    {
        std::vector<pugi::xml_node> out;
        for (const pugi::xpath_node& n :
             doc.select_nodes((std::string("//MESSAGES/Langue[@*='") + language + "']/*").c_str())) {
            out.push_back(n.node());
        }
        return out;
    }

    TemporaryProgramFolder folder;
};

TEST_F(XmlTest, LanguageAndKeyMatchWithoutCaseOrBlanksAndNothingIsSaved)
{
    const struct {
        const char* language;
        const char* key;
        const char* text;
    } cases[] = {
        {"english", "  hello ", "Hello there"},
        {"English", "HELLO", "Hello there"},
        {"FRANÇAIS", "bonjour", "Salut"},
        {"english", "spaced", "  kept as stored "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LitMessage(QString::fromUtf8(c.language), QString::fromUtf8(c.key), QStringLiteral("x")),
                  QString::fromUtf8(c.text))
            << c.language << '/' << c.key;
    }
    // Four hits must leave the file byte for byte as it was; only a miss may write.
    EXPECT_EQ(folder.readConfig(), config);
}

TEST_F(XmlTest, MissingKeyIsAddedOnceAsACopyOfTheFirstMessage)
{
    const struct {
        const char* key;
        const char* defaut;
        const char* stored;
    } cases[] = {
        {"Goodbye", "Bye now", "Bye now"},
        {"Goodbye", "", "Goodbye"},
        // Summary fragments keep their blanks in the key and must be found again.
        {" Acquisition toutes les", "", " Acquisition toutes les"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each case starts from two English messages, so one addition makes the three expected
        // below.
        folder.writeConfig(config);
        const QString key = QString::fromUtf8(c.key);
        // The call that misses returns an empty text even when a default is given; it only stores
        // the message. The next call finds it. Without a default the key itself becomes the text,
        // as in the second case, where "Goodbye" is stored twice over.
        EXPECT_EQ(LitMessage(QStringLiteral("english"), key, QString::fromUtf8(c.defaut)), QString());
        EXPECT_EQ(LitMessage(QStringLiteral("english"), key, QString::fromUtf8(c.defaut)),
                  QString::fromUtf8(c.stored));
        // The key exists by now, so this other default has no effect.
        EXPECT_EQ(LitMessage(QStringLiteral("ENGLISH"), key, QStringLiteral("other")),
                  QString::fromUtf8(c.stored));

        const pugi::xml_document doc = saved();
        const std::vector<pugi::xml_node> english = messages(doc, "ENGLISH");
        ASSERT_EQ(english.size(), 3u);
        const pugi::xml_node added = english.back();
        // The first English message carries kind="caption". Finding it on the new one shows that
        // the whole element was copied and then given its own key and text.
        EXPECT_STREQ(added.attribute("kind").value(), "caption");
        EXPECT_STREQ(added.child_value("Cle"), c.key);
        EXPECT_STREQ(added.child_value("Texte"), c.stored);
        EXPECT_EQ(messages(doc, "Français").size(), 1u);
    }
}

TEST_F(XmlTest, LanguageTheFileLacksReadsEmptyEveryTimeAndAddsNothing)
{
    // Asked twice because a known language would answer the second time with the text stored by
    // the first.
    EXPECT_EQ(LitMessage(QStringLiteral("Deutsch"), QStringLiteral("Hello"), QStringLiteral("Hallo")),
              QString());
    EXPECT_EQ(LitMessage(QStringLiteral("Deutsch"), QStringLiteral("Hello"), QStringLiteral("Hallo")),
              QString());
    const pugi::xml_document doc = saved();
    EXPECT_EQ(messages(doc, "ENGLISH").size(), 2u);
    EXPECT_EQ(messages(doc, "Français").size(), 1u);
    // Looks through the whole document, so the default can't have ended up under another language
    // either.
    EXPECT_TRUE(doc.select_node("//*[text()='Hallo']").node().empty());
}

TEST_F(XmlTest, SaveRenamesANewFileOverTheOldAndKeepsWhatItDoesNotChange)
{
    struct stat before {};
    ASSERT_EQ(stat(folder.configPath().toLocal8Bit().constData(), &before), 0);
    EXPECT_TRUE(EcritConfig(QStringLiteral("Taille"), QStringLiteral("4")));
    struct stat after {};
    ASSERT_EQ(stat(folder.configPath().toLocal8Bit().constData(), &after), 0);
    // The old file still exists while the new one is written, so the two can't share an inode
    // number. An equal number would mean that the file had been overwritten in place.
    EXPECT_NE(before.st_ino, after.st_ino);
    // Hidden files are listed too, so a temporary file left behind by the save would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("config.xml")});

    EXPECT_EQ(LitConfig(QStringLiteral("Taille")), QStringLiteral("4"));
    // A value of a single blank must come through parsing and saving; a parser that drops white
    // space would make it empty.
    EXPECT_EQ(LitConfig(QStringLiteral("UniteImpulsion")), QStringLiteral(" "));
    EXPECT_TRUE(folder.readConfig().contains("<!-- kept through saves -->"));
    EXPECT_TRUE(folder.readConfig().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("Bonjour"), QString()),
              QStringLiteral("Salut"));
}

TEST_F(XmlTest, SettingsAreReadAndWrittenOnlyWhereTheyExist)
{
    EXPECT_EQ(LitConfig(QStringLiteral("Taille")), QStringLiteral("2"));
    // Writing a setting that has no element returns false and creates nothing, unlike a message
    // lookup, which adds what it misses.
    EXPECT_FALSE(EcritConfig(QStringLiteral("Langue"), QStringLiteral("English")));
    EXPECT_EQ(folder.readConfig(), config);
    EXPECT_EQ(LitConfig(QStringLiteral("Langue")), std::nullopt);
    EXPECT_EQ(LitConfig(QStringLiteral("Taille[")), std::nullopt); // not a path: missing, not a throw

    // The file argument names another config file; the program's stays as it is.
    const QString other = QDir(folder.path()).filePath(QStringLiteral("other.xml"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Configuration><Taille>1</Taille></Configuration>");
    // Closed before the lookup so that the buffered bytes are in the file.
    f.close();
    EXPECT_EQ(LitConfig(QStringLiteral("Taille"), other), QStringLiteral("1"));
    EXPECT_TRUE(EcritConfig(QStringLiteral("Taille"), QStringLiteral("4"), other));
    EXPECT_EQ(LitConfig(QStringLiteral("Taille"), other), QStringLiteral("4"));
    EXPECT_EQ(folder.readConfig(), config);
}

TEST_F(XmlTest, MissingSettingReadsAsFalseAndNumbersAreReadWithBlanks)
{
    // Here a missing setting gives the text "False", where LitConfig gives no value.
    EXPECT_EQ(LitConfigTexte(QStringLiteral("Langue")), QStringLiteral("False"));
    EXPECT_EQ(LitConfigTexte(QStringLiteral("Taille")), QStringLiteral("2"));
    EXPECT_EQ(LitConfigNombre(QStringLiteral("Taille")), 2.0);
    // Three ways to have no number: a word, a lone blank and a missing setting.
    EXPECT_EQ(LitConfigNombre(QStringLiteral("Splash")), std::nullopt);
    EXPECT_EQ(LitConfigNombre(QStringLiteral("UniteImpulsion")), std::nullopt);
    EXPECT_EQ(LitConfigNombre(QStringLiteral("Langue")), std::nullopt);
}

TEST_F(XmlTest, BooleanSettings)
{
    // A missing Splash counts as true, a missing Maintenance as false. Letter case doesn't matter,
    // blanks around a number are ignored, 0 is false, and -1 and 2 are true.
    const struct {
        const char* settings;
        bool splash;
        bool maintenance;
    } cases[] = {
        {"<Splash>True</Splash>", true, false},
        {"<Splash>FALSE</Splash><Maintenance>true</Maintenance>", false, true},
        {"<Splash>0</Splash><Maintenance>-1</Maintenance>", false, true},
        {"<Splash> 2 </Splash><Maintenance>0</Maintenance>", true, false},
        {"<Splash>oui</Splash><Maintenance>oui</Maintenance>", true, false}, // not a Boolean: as missing
        {"", true, false},
    };
    for (const auto& c : cases) {
        folder.writeConfig(QByteArray("<Configuration>") + c.settings + "</Configuration>");
        EXPECT_EQ(LitSplash(), c.splash) << c.settings;
        EXPECT_EQ(LitMaintenance(), c.maintenance) << c.settings;
    }
    // The last file has no Splash: writing it creates nothing.
    const QByteArray without = folder.readConfig();
    EXPECT_FALSE(EcritSplash(false));
    EXPECT_EQ(folder.readConfig(), without);

    // Brings back a file that has a Splash element, since only an existing one can be written.
    folder.writeConfig(config);
    EXPECT_TRUE(EcritSplash(true));
    EXPECT_EQ(LitConfig(QStringLiteral("Splash")), QStringLiteral("True"));
    EXPECT_TRUE(EcritSplash(false));
    EXPECT_FALSE(LitSplash());
}

TEST_F(XmlTest, SamplingPeriodIsStoredTimesTen)
{
    // The file holds 600 for index 0, which is read as 600 / 10 = 60. Writing 30 stores 300.
    EXPECT_EQ(LitPeriode(0), 60);
    EXPECT_TRUE(EcritPeriode(0, 30));
    const pugi::xml_document doc = saved();
    // The first line with Index 0 in the file, whatever its language.
    EXPECT_STREQ(
        doc.select_node("//Langue[@NOM='English']/ListePeriode/Ligne[Index='0']/Valeur").node().child_value(),
        "300");
    EXPECT_STREQ(doc.select_node("//Langue[@NOM='Français']/ListePeriode/Ligne[Index='0']/Valeur")
                     .node()
                     .child_value(),
                 "900");
    EXPECT_EQ(LitPeriode(0), 30);

    // The largest period that can be stored: times ten it is 2147483640, just under the 32-bit
    // limit of 2147483647. One more would give 2147483650.
    EXPECT_TRUE(EcritPeriode(0, 214748364));
    EXPECT_EQ(LitPeriode(0), 214748364);
}

TEST_F(XmlTest, PeriodsThatCanNotBeStoredLeaveTheFileAlone)
{
    // Each refusal must return false and leave the bytes of the file unchanged, whether the number
    // is too large or the place to store it is missing.
    const struct {
        int16_t index;
        int32_t value;
    } refused[] = {
        {0, 214748365}, // x 10 beyond 32 bits
        {0, -214748365},
        {5, 10}, // no such line
        {2, 10}, // a line without a value
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(EcritPeriode(r.index, r.value)) << r.index << ' ' << r.value;
        EXPECT_EQ(folder.readConfig(), config);
    }
    // A missing line and a line without a value both read as a period of 1.
    EXPECT_EQ(LitPeriode(5), 1);
    EXPECT_EQ(LitPeriode(2), 1);
}

TEST_F(XmlTest, StoredPeriodIsReadBackRoundedHalfToEven)
{
    // The stored number is divided by ten and halves go to the even neighbour: 25 gives 2.5 and so
    // 2, 35 gives 3.5 and so 4. 1e12 is too large even after the division and reads as 1, like a
    // missing period.
    const struct {
        const char* stored;
        int32_t value;
    } cases[] = {{"25", 2}, {"35", 4}, {"-25", -2}, {"34", 3}, {"36", 4}, {"1e12", 1}};
    for (const auto& c : cases) {
        // The language is called x because LitPeriode takes no language: it finds the line by its
        // index alone.
        folder.writeConfig(QByteArray("<Configuration><Listes><Langue NOM='x'><ListePeriode><Ligne><Texte/>"
                                      "<Index>0</Index><Valeur>") +
                           c.stored + "</Valeur></Ligne></ListePeriode></Langue></Listes></Configuration>");
        EXPECT_EQ(LitPeriode(0), c.value) << c.stored;
    }
}

TEST_F(XmlTest, ListsGiveLabelsPositionsAndWholeValues)
{
    // The list name is matched like a message key, without letter case or outer blanks.
    const std::optional<QList<ListEntry>> units =
        LitListe(QStringLiteral("english"), QStringLiteral(" listeunites "));
    ASSERT_TRUE(units.has_value());
    // 12.5 and 13.5 go to the even 12 and 14, and " 1 0 000 " loses its inner blanks and gives
    // 10000. The word and the number beyond 32 bits give 0, but their lines stay in the list, so
    // later entries keep their positions.
    const int32_t values[] = {12, 14, 10000, 0, 0};
    ASSERT_EQ(units->size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(units->at(i).position, i);
        EXPECT_EQ(units->at(i).valeur, values[i]) << units->at(i).libelle.toStdString();
    }
    EXPECT_EQ(units->at(1).libelle, QStringLiteral("half up"));
    // A list that isn't there gives no value, which a caller can tell from an empty list.
    EXPECT_EQ(LitListe(QStringLiteral("English"), QStringLiteral("ListeTemps")), std::nullopt);
    EXPECT_EQ(LitListe(QStringLiteral("Deutsch"), QStringLiteral("ListeUnites")), std::nullopt);
}

TEST_F(XmlTest, ScaleLimitsByIndex)
{
    const std::optional<ScaleLimits> second = LitLimitesEchelle(QStringLiteral("English"), 1);
    ASSERT_TRUE(second.has_value());
    EXPECT_DOUBLE_EQ(second->bas, -1.024);
    EXPECT_DOUBLE_EQ(second->haut, 9.216);
    // No line has index 7, and French has no list of scales at all.
    EXPECT_EQ(LitLimitesEchelle(QStringLiteral("English"), 7).has_value(), false);
    EXPECT_EQ(LitLimitesEchelle(QStringLiteral("Français"), 0).has_value(), false);
}

TEST_F(XmlTest, LanguagesInDocumentOrder)
{
    // The names come back in the spelling of the file, so ENGLISH keeps its capitals.
    EXPECT_EQ(LitLangues(), (QStringList{QStringLiteral("ENGLISH"), QStringLiteral("Français")}));
}

TEST_F(XmlTest, Latin1FileStaysLatin1)
{
    // The literals are broken after \xe7 because a hex escape takes in every hex digit that
    // follows, and the "a" of "ais" is one.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Configuration><MESSAGES>"
                              "<Langue NOM=\"Fran\xe7"
                              "ais\"><Message><Cle>Cl\xe9</Cle><Texte>\xe9t\xe9</Texte>"
                              "</Message></Langue></MESSAGES></Configuration>\n";
    folder.writeConfig(latin1);
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("clé"), QString()),
              QStringLiteral("été"));
    // This miss adds a message and so forces a save, which is where the encoding could get lost.
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("Année"), QString()), QString());
    const QByteArray after = folder.readConfig();
    EXPECT_TRUE(after.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(after.contains("Ann\xe9"
                               "e"));
    // \xc3 is the first byte of é in UTF-8; finding it would mean that the text was stored in the
    // wrong encoding.
    EXPECT_FALSE(after.contains("\xc3"));
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("année"), QString()),
              QStringLiteral("Année"));
}

TEST_F(XmlTest, Utf16FileStaysUtf16)
{
    // The declaration has to name the new encoding as well as the bytes being in it.
    const QString text = QString::fromUtf8(config).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    const QByteArray bom("\xff\xfe");
    // utf16() gives units of two bytes in the machine's own byte order. The mark FF FE announces
    // little-endian, so this fits a little-endian machine.
    folder.writeConfig(bom + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("Année"), QString()), QString());
    const QByteArray after = folder.readConfig();
    // The length is passed because the literal contains zero bytes; without it the array would end
    // after the first character.
    ASSERT_TRUE(after.startsWith(bom + QByteArray("<\0?\0x\0m\0l\0", 10)));
    // Skips the two bytes of the mark and counts two bytes for each character unit.
    const QString decoded(reinterpret_cast<const QChar*>(after.constData() + 2), (after.size() - 2) / 2);
    EXPECT_TRUE(decoded.contains(QStringLiteral("encoding=\"UTF-16\"")));
    EXPECT_TRUE(decoded.contains(QStringLiteral("<Cle>Année</Cle>")));
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("année"), QString()),
              QStringLiteral("Année"));
}

// If the file can't be examined the running test is marked as failed and the result stays zeroed.
struct stat Etat(const QString& path)
{
    struct stat s {};
    EXPECT_EQ(stat(path.toLocal8Bit().constData(), &s), 0);
    return s;
}

// The parsed document is kept, but a lookup after an edit (writeConfig waits until the
// program can see it) finds the file as it is now, also after an edit of the same size in
// the same clock tick as the last read.
TEST_F(XmlTest, HandEditIsSeenAtTheNextLookup)
{
    EXPECT_EQ(LitMessage(QStringLiteral("English"), QStringLiteral("Hello"), QString()),
              QStringLiteral("Hello there"));
    QByteArray edited = config;
    // Both texts have the same length, so the file size gives no hint of the edit.
    edited.replace("Hello there", "Hello where");
    folder.writeConfig(edited);
    EXPECT_EQ(LitMessage(QStringLiteral("English"), QStringLiteral("Hello"), QString()),
              QStringLiteral("Hello where"));
    // Works on a copy because replace changes the array in place. The copy has the first greeting
    // again, so the lookup below must drop the edited one.
    folder.writeConfig(QByteArray(config).replace("<Taille>2</Taille>", "<Taille>4</Taille>"));
    EXPECT_EQ(LitConfig(QStringLiteral("Taille")), QStringLiteral("4"));
    EXPECT_EQ(LitMessage(QStringLiteral("English"), QStringLiteral("Hello"), QString()),
              QStringLiteral("Hello there"));
}

TEST_F(XmlTest, SaveThatChangesNothingWritesNothing)
{
    const struct stat avant = Etat(folder.configPath());
    // A miss in an unknown language has nothing to add, so it must not cause a save.
    EXPECT_EQ(LitMessage(QStringLiteral("Deutsch"), QStringLiteral("Hello"), QStringLiteral("Hallo")),
              QString());
    // Storing the value that is already there counts as success, though nothing is written. The
    // unchanged inode number below shows that no new file was put in place.
    EXPECT_TRUE(EcritConfig(QStringLiteral("Taille"), QStringLiteral("2")));
    const struct stat apres = Etat(folder.configPath());
    EXPECT_EQ(avant.st_ino, apres.st_ino);
    EXPECT_EQ(folder.readConfig(), config);
}

TEST_F(XmlTest, SaveKeepsTheByteOrderMarkAndTheLineEnds)
{
    QByteArray crlf = config;
    crlf.replace("\n", "\r\n");
    folder.writeConfig("\xEF\xBB\xBF" + crlf);
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("Année"), QString()), QString());
    const QByteArray apres = folder.readConfig();
    EXPECT_TRUE(apres.startsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_TRUE(apres.contains("<Cle>Année</Cle>"));
    // Equal counts mean that no line feed stands without its carriage return, also in the lines
    // the new message brought.
    EXPECT_EQ(apres.count("\n"), apres.count("\r\n"));
    // Written as a strict comparison with one less: the saved file has at least as many line ends
    // as before.
    EXPECT_GT(apres.count("\r\n"), crlf.count("\r\n") - 1);
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("Année"), QString()),
              QStringLiteral("Année"));
}

TEST_F(XmlTest, Windows1252FileKeepsItsTypographicCharacters)
{
    // Bytes 80, 92 and 9c are €, ’ and œ in windows-1252 but control characters in ISO-8859-1, so
    // reading the file as Latin-1 would lose them.
    const QByteArray ansi = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Configuration><MESSAGES>"
                            "<Langue NOM=\"Fran\xe7"
                            "ais\"><Message><Cle>C\x9cur</Cle><Texte>\x80 l\x92unit\xe9</Texte>"
                            "</Message></Langue></MESSAGES></Configuration>\n";
    folder.writeConfig(ansi);
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("cœur"), QString()),
              QStringLiteral("€ l’unité"));
    // The curly quotes and the œ of the default have to be stored as single windows-1252 bytes,
    // 93, 94 and 9c.
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("Œuvre"), QStringLiteral("“œuvre”")),
              QString());
    const QByteArray apres = folder.readConfig();
    EXPECT_TRUE(apres.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
    EXPECT_TRUE(apres.contains("<Cle>\x8cuvre</Cle>"));
    EXPECT_TRUE(apres.contains("<Texte>\x93\x9cuvre\x94</Texte>"));
    EXPECT_TRUE(apres.contains("\x80 l\x92unit\xe9"));
    // Ignoring letter case also covers œ and Œ, not just the plain letters.
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("œuvre"), QString()),
              QStringLiteral("“œuvre”"));
}

// A disk that takes only part of the file: the save is cancelled and the file stays whole.
TEST_F(XmlTest, ShortWriteLeavesTheFileAsItWas)
{
    QString texte;
    // Starts as true, so the check below passes only if the save really reported a failure.
    bool ecrit = true;
    {
        // The limit is half the size of the file, so writing it whole must break off. It ends with
        // the block, before the file is examined and saved again.
        const testsupport::ScopedFileSizeLimit court(static_cast<uint64_t>(config.size() / 2));
        texte = LitMessage(QStringLiteral("Français"), QStringLiteral("Année"), QString());
        ecrit = EcritConfig(QStringLiteral("Taille"), QStringLiteral("4"));
    }
    EXPECT_EQ(texte, QString());
    EXPECT_FALSE(ecrit);
    EXPECT_EQ(folder.readConfig(), config);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("config.xml")});
    // What could not be stored is not pretended: the file is read again.
    EXPECT_EQ(LitConfig(QStringLiteral("Taille")), QStringLiteral("2"));
    // Still a miss, so the message that couldn't be saved was not kept in memory. This time the
    // disk takes it and it is added.
    EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("Année"), QString()), QString());
    EXPECT_TRUE(folder.readConfig().contains("<Cle>Année</Cle>"));
}

// The first save that the disk refuses is told, with the file's path; later ones, and
// saves that work or change nothing, are not, until a handler is set again.
TEST_F(XmlTest, FirstFailedSaveIsToldOnceWithThePath)
{
    // Shared, so the handler holds its own reference to the list for as long as it is kept.
    const auto told = std::make_shared<QStringList>();
    config::onFirstSaveFailure([told](const QString& path) { *told << path; });
    // A save that works first: it must neither call the handler nor use up its one call.
    EXPECT_TRUE(EcritConfig(QStringLiteral("Taille"), QStringLiteral("4")));
    {
        // With a limit of zero bytes no save can succeed.
        const testsupport::ScopedFileSizeLimit plein(0);
        EXPECT_FALSE(EcritConfig(QStringLiteral("Taille"), QStringLiteral("1")));
        EXPECT_EQ(LitMessage(QStringLiteral("Français"), QStringLiteral("Année"), QString()), QString());
        EXPECT_FALSE(EcritPeriode(0, 30));
        // The file still holds "4" from the save before the block, so there is nothing to store
        // and the call succeeds even now. The refused "1" has left no trace.
        EXPECT_TRUE(EcritConfig(QStringLiteral("Taille"), QStringLiteral("4"))); // nothing to write
        EXPECT_EQ(*told, QStringList{folder.configPath()});

        // Setting a handler again allows one more report, which the next failed save uses.
        config::onFirstSaveFailure([told](const QString& path) { *told << path; });
        EXPECT_FALSE(EcritSplash(true));
    }
    // The handler isn't part of the fixture, so it is removed here and can't be called during
    // later tests.
    config::onFirstSaveFailure(nullptr);
    EXPECT_EQ(*told, QStringList({folder.configPath(), folder.configPath()}));
    EXPECT_EQ(LitConfig(QStringLiteral("Taille")), QStringLiteral("4"));
}

// The kept document and the texts found in it, while a watch on the file stands in for
// reading it.
class ConfigCache : public XmlTest {
protected:
    static QString hello()
    {
        return LitMessage(QStringLiteral("English"), QStringLiteral("Hello"), QString());
    }

    // An old modification time, so that the file is taken as unchanged until the watch
    // reports something, and enough lookups for the watch to be set.
    void watched(const char* expected) const
    {
        // The first entry, the access time, is left alone; the second puts the modification time
        // 3600 seconds back.
        timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        // A failed ASSERT leaves only this function; the test that called it goes on.
        ASSERT_EQ(utimensat(AT_FDCWD, folder.configPath().toLocal8Bit().constData(), times, 0), 0);
        // Setting the time touches the file as well, so the delay is waited out before the
        // lookups.
        std::this_thread::sleep_for(config::kDelaiEditionExterne);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(hello(), QString::fromUtf8(expected));
        }
    }
};

TEST_F(ConfigCache, EditByAnotherProgramIsSeenOnceTheDelayHasPassed)
{
    const auto with = [](const char* text) { return QByteArray(config).replace("Hello there", text); };
    // Writes the new file in the same folder, so that the rename stays within one file system and
    // replaces config.xml in a single step. It then waits out the delay itself, as writeConfig
    // does for edits in place.
    const auto renamedOver = [this](const QByteArray& bytes) {
        QFile f(folder.path() + QStringLiteral("/config.new"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_EQ(::rename(QFile::encodeName(f.fileName()).constData(),
                           QFile::encodeName(folder.configPath()).constData()),
                  0);
        std::this_thread::sleep_for(config::kDelaiEditionExterne);
    };
    // The edits hold references to the two lambdas above and are run only inside this test.
    const struct {
        const char* name;
        std::function<void()> edit;
        const char* text; // Hello's text afterwards
    } cases[] = {
        {"in place, same size", [&] { folder.writeConfig(with("Hello where")); }, "Hello where"},
        {"in place, longer", [&] { folder.writeConfig(with("Hello everywhere")); }, "Hello everywhere"},
        {"renamed over", [&] { renamedOver(with("Hello again")); }, "Hello again"},
    };
    // Each case starts from the text that the case before it left in the file.
    const char* before = "Hello there";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watched(before);
        c.edit();
        EXPECT_EQ(hello(), QString::fromUtf8(c.text));
        before = c.text;
    }
}

TEST_F(ConfigCache, OwnSavesAreSeenByTheVeryNextLookup)
{
    watched("Hello there");
    // The name may be a path. It leads to the first match in the file, the text of Hello under
    // ENGLISH, so a text remembered from earlier lookups must be given up at once, without waiting
    // for the delay.
    EXPECT_TRUE(EcritConfig(QStringLiteral("MESSAGES/Langue/Message/Texte"), QStringLiteral("Hi")));
    EXPECT_EQ(hello(), QStringLiteral("Hi"));

    // A miss still adds the message and saves; what was found before stays as found.
    watched("Hi");
    EXPECT_EQ(LitMessage(QStringLiteral("ENGLISH"), QStringLiteral("Goodbye"), QStringLiteral("Bye now")),
              QString());
    EXPECT_TRUE(folder.readConfig().contains("<Cle>Goodbye</Cle>"));
    // The new message is found with other letter case and a trailing blank.
    EXPECT_EQ(LitMessage(QStringLiteral("english"), QStringLiteral("goodbye "), QString()),
              QStringLiteral("Bye now"));
    EXPECT_EQ(hello(), QStringLiteral("Hi"));
}

TEST(ConfigCacheFolders, TwoProgramFoldersAreKeptApart)
{
    const TemporaryProgramFolder un(QString::fromUtf8(config), QStringLiteral("tavro-XXXXXX"));
    const TemporaryProgramFolder deux(
        QString::fromUtf8(QByteArray(config).replace("Hello there", "Hello other")),
        QStringLiteral("tavro-XXXXXX"));
    const auto lit = [](const char* cle, const char* defaut) {
        return LitMessage(QStringLiteral("English"), QString::fromUtf8(cle), QString::fromUtf8(defaut));
    };
    // This variable decides which folder counts as the program's. It is set explicitly before each
    // lookup that needs the other folder.
    ScopedEnv dossier("TAVRO_PROGRAM_DIR", un.path().toLocal8Bit().constData());
    // In the second round both files have been read before, so a document kept without regard to
    // its folder would answer with the wrong text.
    for (int i = 0; i < 2; ++i) {
        dossier.set(un.path().toLocal8Bit().constData());
        EXPECT_EQ(lit("Hello", ""), QStringLiteral("Hello there"));
        dossier.set(deux.path().toLocal8Bit().constData());
        EXPECT_EQ(lit("Hello", ""), QStringLiteral("Hello other"));
    }
    // A miss adds to the file of the folder it was made in only.
    EXPECT_EQ(lit("Goodbye", "Ciao"), QString());
    dossier.set(un.path().toLocal8Bit().constData());
    // The other folder has Goodbye by now, yet it is a miss here and gets its own text.
    EXPECT_EQ(lit("Goodbye", "Bye now"), QString());
    EXPECT_EQ(lit("Goodbye", ""), QStringLiteral("Bye now"));
    dossier.set(deux.path().toLocal8Bit().constData());
    EXPECT_EQ(lit("Goodbye", ""), QStringLiteral("Ciao"));
    EXPECT_TRUE(un.readConfig().contains("<Texte>Bye now</Texte>"));
    EXPECT_FALSE(un.readConfig().contains("Ciao"));
    EXPECT_TRUE(deux.readConfig().contains("<Texte>Ciao</Texte>"));
}

TEST(ConfigProblem, NamesThePathAndWhatIsWrong)
{
    const TemporaryProgramFolder folder;
    // No config has been written to this folder yet.
    const auto manque = config::probleme();
    ASSERT_TRUE(manque.has_value());
    EXPECT_EQ(*manque, QStringLiteral("The file %1 is missing.").arg(folder.configPath()));

    folder.writeConfig(
        "<?xml version=\"1.0\"?>\n<Configuration>\n  <Splash>True</Spalsh>\n</Configuration>\n");
    const auto casse = config::probleme();
    ASSERT_TRUE(casse.has_value());
    EXPECT_TRUE(casse->startsWith(
        QStringLiteral("The file %1 is not valid XML at line 3: ").arg(folder.configPath())))
        << casse->toStdString();
    // The text written above has 22 + 16 + 24 + 17 = 79 bytes.
    EXPECT_EQ(folder.readConfig().size(), 79); // nothing written

    folder.writeConfig(config);
    EXPECT_EQ(config::probleme(), std::nullopt);
}

TEST(ConfigProblem, ConfigThatIsNoRegularFileIsNotWaitedOnOrRead)
{
    for (const testsupport::NonRegular kind : testsupport::kNonRegular) {
        SCOPED_TRACE(testsupport::kindName(kind));
        const TemporaryProgramFolder folder;
        // Something other than a regular file is put where config.xml belongs. Opening a FIFO for
        // reading, for example, blocks until another process opens it for writing, so the kind has
        // to be checked without such a wait.
        ASSERT_TRUE(testsupport::makeNonRegular(kind, QFile::encodeName(folder.configPath()).toStdString()));
        EXPECT_EQ(config::probleme(),
                  QStringLiteral("The file %1 can't be read: not a regular file.").arg(folder.configPath()));
        EXPECT_FALSE(EcritConfig(QStringLiteral("Splash"), QStringLiteral("True")));
        EXPECT_FALSE(QFileInfo(folder.configPath()).isFile()); // left as it is
    }
}

// Never lose config.xml: what can't be read is never written, and lookups answer as
// for missing keys.
TEST(BrokenConfig, NothingIsSavedAndEveryLookupAnswersAsMissing)
{
    // No bytes at all means that the file isn't created, while an empty array makes a file of
    // length zero.
    const struct {
        const char* name;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"truncated", QByteArray("<?xml version=\"1.0\"?>\n<Configuration><Splash>False</Splash><MESSAGES>")},
        {"not XML", QByteArray("Langue=Français\n")},
        {"empty", QByteArray()},
        {"missing", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryProgramFolder folder;
        if (c.bytes) {
            folder.writeConfig(*c.bytes);
        }
        // With a readable file that has the language, the second lookup would return the "d"
        // stored by the first. Here both must stay empty.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(
                LitMessage(QStringLiteral("Français"), QStringLiteral("Tavro Absent"), QStringLiteral("d")),
                QString());
        }
        EXPECT_FALSE(EcritConfig(QStringLiteral("Splash"), QStringLiteral("True")));
        EXPECT_FALSE(EcritSplash(true));
        EXPECT_FALSE(EcritPeriode(0, 30));
        EXPECT_EQ(LitConfig(QStringLiteral("Splash")), std::nullopt);
        // The same answers as for a readable file without these settings: splash on, maintenance
        // off, period 1.
        EXPECT_TRUE(LitSplash());
        EXPECT_FALSE(LitMaintenance());
        EXPECT_EQ(LitPeriode(0), 1);
        EXPECT_EQ(LitListe(QStringLiteral("Français"), QStringLiteral("ListePeriode")), std::nullopt);
        EXPECT_EQ(LitLimitesEchelle(QStringLiteral("Français"), 0).has_value(), false);
        EXPECT_EQ(LitLangues(), QStringList());
        if (c.bytes) {
            EXPECT_EQ(folder.readConfig(), *c.bytes);
        } else {
            EXPECT_FALSE(QFileInfo::exists(folder.configPath()));
        }
        // One file if one was written, otherwise none: the refused saves have neither created
        // config.xml nor left a temporary file.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), c.bytes ? 1 : 0);
    }
}

} // namespace
