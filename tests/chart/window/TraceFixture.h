#pragma once
// The chart window's test fixture: a program folder of its own with the shipped config.xml
// and chart template, scripted dialogs, and recordings as the read-out writes them.
#include "chart/window/Trace.h"

#include "foundation/XML.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace chart {

using testsupport::control;

inline QByteArray Lit(const QString& chemin)
{
    return testsupport::readFile(chemin);
}

inline QString Source(const QString& nom)
{
    return qEnvironmentVariable("TAVRO_SOURCE_DIR") + "/app/" + nom;
}

inline constexpr char kEntete[] = "Temps;Date Heure;Valeur;Pression;bar;comptage;M3/sec.";

// A recording as the read-out writes it: pressure lines and pulse lines, "," decimals.
inline QByteArray Enregistrement(int lignes)
{
    QByteArray t = QByteArray(kEntete) + "\r\n";
    for (int i = 0; i < lignes; ++i) {
        const QByteArray s = QByteArray::number(1700000000 + i);
        if (i % 4 == 3)
            t += s + "500;14/11/2023 23:13:20:500;528;" + QByteArray::number(i % 7) + ",25;;0,5 ;\r\n";
        else
            t += s + "000;14/11/2023 23:13:20:000;528;" + QByteArray::number(i % 7) + ",5;;0;\r\n";
    }
    return t;
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dossier_.writeConfig(Lit(Source("config.xml")));
        ASSERT_TRUE(QFile::copy(Source("Norvane.TEE"), QDir(dossier_.path()).filePath("Norvane.TEE")));
        qputenv("TAVRO_DECIMAL_SEPARATOR", ".");
    }
    void TearDown() override { qunsetenv("TAVRO_DECIMAL_SEPARATOR"); }

    QString Ecrit(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = QDir(dossier_.path()).filePath(nom);
        EXPECT_TRUE(testsupport::writeFile(chemin, contenu));
        return chemin;
    }
    QString Config(const QString& cle) { return XML::LitConfig(cle).value_or("(missing)"); }

    static QStringList Entrees(const QComboBox& c)
    {
        QStringList l;
        for (int i = 0; i < c.count(); ++i)
            l << c.itemText(i);
        return l;
    }

    testsupport::TemporaryProgramFolder dossier_;
    ui::ScriptedUi ui_;
    ChartContext contexte_{"Français", 1, "Tavro", false};
};

} // namespace chart
