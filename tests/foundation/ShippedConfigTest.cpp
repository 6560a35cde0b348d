// The config.xml shipped beside the program: what start-up and the windows expect of it.
#include "foundation/XML.h"

#include "tests/support/ProgramFolder.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace XML;

using testsupport::ScopedEnv;
using testsupport::TemporaryProgramFolder;

namespace {

class ShippedConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile f(QStringLiteral(TAVRO_SHIPPED_CONFIG));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        shipped = f.readAll();
        folder.writeConfig(shipped);
    }
    QList<ListEntry> list(const QString& language, const char* name) const
    {
        const std::optional<QList<ListEntry>> l = LitListe(language, QString::fromUtf8(name));
        EXPECT_TRUE(l.has_value()) << name;
        return l.value_or(QList<ListEntry>());
    }
    static QList<int32_t> values(const QList<ListEntry>& entries)
    {
        QList<int32_t> out;
        for (const ListEntry& e : entries) {
            out.append(e.valeur);
        }
        return out;
    }

    TemporaryProgramFolder folder;
    QByteArray shipped;
    const QStringList languages{QStringLiteral("Français"), QStringLiteral("English")};
};

TEST_F(ShippedConfig, SettingsHaveTheirDefaults)
{
    EXPECT_EQ(LitConfig(QStringLiteral("Langue")), QStringLiteral("Français"));
    EXPECT_EQ(LitConfig(QStringLiteral("Taille")), QStringLiteral("4"));
    EXPECT_EQ(LitConfig(QStringLiteral("Charge_Rapide")), QStringLiteral("0"));
    EXPECT_TRUE(LitSplash());
    EXPECT_FALSE(LitMaintenance());
    for (const char* key :
         {"CoefImpulsion", "UniteImpulsion", "IndexListeTemps", "valeur_impulsion", "unite_impulsion"}) {
        EXPECT_TRUE(LitConfig(QString::fromUtf8(key)).has_value()) << key;
    }
    const int32_t custom = LitPeriode(0);
    EXPECT_GE(custom, 1);
    EXPECT_LE(custom, 3600);
}

TEST_F(ShippedConfig, BothLanguagesHaveTheFirstMessages)
{
    EXPECT_EQ(LitLangues(), languages);
    for (const QString& language : languages) {
        for (const char* key : {"Tavro Absent", "Jour(s)", "Records"}) {
            EXPECT_FALSE(LitMessage(language, QString::fromUtf8(key), QString()).isEmpty()) << key;
        }
    }
    EXPECT_EQ(folder.readConfig(), shipped); // nothing was missing, nothing was added
}

// Each message is one key and one text, and no language holds a key twice (keys compare
// trimmed and without letter case): a lookup would otherwise answer with the wrong text.
TEST_F(ShippedConfig, EveryMessageIsOneKeyAndOneTextAndKeysAreUnique)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(shipped.constData(), static_cast<size_t>(shipped.size())));
    int languageCount = 0;
    for (const pugi::xml_node language : doc.document_element().child("MESSAGES").children("Langue")) {
        ++languageCount;
        QSet<QString> seen;
        for (const pugi::xml_node message : language.children()) {
            const QString where = QString::fromUtf8(language.attribute("NOM").value()) +
                                  QStringLiteral(" / ") + QString::fromUtf8(message.child_value("Cle"));
            ASSERT_STREQ(message.name(), "Message") << where.toStdString();
            int keys = 0, texts = 0, others = 0;
            for (const pugi::xml_node part : message.children()) {
                const std::string name = part.name();
                (name == "Cle" ? keys : name == "Texte" ? texts : others)++;
            }
            EXPECT_TRUE(keys == 1 && texts == 1 && others == 0) << where.toStdString();
            const QString key = QString::fromUtf8(message.child_value("Cle")).trimmed().toLower();
            EXPECT_FALSE(seen.contains(key)) << "twice: " << where.toStdString();
            seen.insert(key);
        }
    }
    EXPECT_EQ(languageCount, languages.size());
}

TEST_F(ShippedConfig, ListsAreCompleteAndAlikeInBothLanguages)
{
    for (const char* name : {"ListePeriode", "ListeEchelles", "ListeUnites", "ListeTemps"}) {
        const QList<ListEntry> french = list(languages[0], name);
        const QList<ListEntry> english = list(languages[1], name);
        EXPECT_EQ(values(french), values(english)) << name;
        for (qsizetype i = 0; i < french.size(); ++i) {
            EXPECT_EQ(french[i].position, i) << name; // inserted at their Index
            EXPECT_FALSE(french[i].libelle.isEmpty() || english[i].libelle.isEmpty()) << name << i;
        }
    }
}

TEST_F(ShippedConfig, PeriodsRunInEighthsFromAnEighthToAnHourAndMore)
{
    const QList<ListEntry> periods = list(languages[0], "ListePeriode");
    ASSERT_GE(periods.size(), 16); // start-up selects entries 15 and 14
    EXPECT_EQ(periods[1].valeur, 1);
    for (qsizetype i = 2; i < periods.size(); ++i) {
        EXPECT_GT(periods[i].valeur, periods[i - 1].valeur) << i;
    }
    EXPECT_GE(periods.back().valeur, 3600 * 8);
    // The parameter write takes periods as signed 16-bit numbers and refuses larger ones.
    EXPECT_LE(periods.back().valeur, 32767);
    // Reading a logger's period selects the first entry with that item data: a custom
    // entry equal to a list period would take that period's place.
    for (qsizetype i = 1; i < periods.size(); ++i) {
        EXPECT_NE(periods[0].valeur, periods[i].valeur) << i;
    }
}

TEST_F(ShippedConfig, ScalesUnitsAndTimeUnits)
{
    const QList<ListEntry> scales = list(languages[0], "ListeEchelles");
    ASSERT_FALSE(scales.isEmpty());
    // Scale and unit travel as the two four-bit halves of one byte.
    EXPECT_LE(scales.size(), 16);
    EXPECT_LE(list(languages[0], "ListeUnites").size(), 16);
    for (qsizetype i = 0; i < scales.size(); ++i) {
        const std::optional<ScaleLimits> limits = LitLimitesEchelle(languages[0], static_cast<int16_t>(i));
        ASSERT_TRUE(limits.has_value());
        EXPECT_LT(limits->bas, limits->haut) << i;
    }
    const QList<ListEntry> units = list(languages[0], "ListeUnites");
    ASSERT_GE(units.size(), 2);
    EXPECT_EQ(units[1].valeur, 10000); // the usual unit is the base unit
    for (const ListEntry& u : units) {
        EXPECT_GT(u.valeur, 0) << u.libelle.toStdString();
    }
    const QList<ListEntry> times = list(languages[0], "ListeTemps");
    EXPECT_EQ(values(times), (QList<int32_t>{1, 60, 3600, 86400}));
}

TEST_F(ShippedConfig, IsStoredAsSavesWriteIt)
{
    // So that a save changes only what it stores.
    ASSERT_TRUE(EcritConfig(QStringLiteral("Langue"), QStringLiteral("Français")));
    EXPECT_EQ(folder.readConfig(), shipped);
}

} // namespace
