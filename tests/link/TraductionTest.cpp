// The program's T reads the language and device type at each call.
#include "link/CommandesTavro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// T is created once and called twice with different settings, so a translator that copied the
// language or type when it was created would fail.
TEST(Translator, FollowsTheCurrentLanguageAndDeviceType)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    QFile config(QDir(dossier.path()).filePath("config.xml"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <MESSAGES>
    <Francais NOM="Français"><M><Cle>Tavro Absent</Cle><Texte>Tavro absent</Texte></M></Francais>
    <English NOM="English"><M><Cle>Tavro Absent</Cle><Texte>Tavro missing</Texte></M></English>
  </MESSAGES>
</Configuration>
)");
    config.close();
    // The variable is changed only after both ASSERT checks, since a failed one returns at once
    // and would skip the restoring line at the end.
    const QByteArray precedent = qgetenv("TAVRO_PROGRAM_DIR");
    qputenv("TAVRO_PROGRAM_DIR", dossier.path().toLocal8Bit());

    liaison::EtatAppareil etat;
    liaison::Selections selections;
    const liaison::Traducteur T = liaison::TraductionPrincipale(etat, selections);
    selections.Langue = "English";
    etat.TypeTavro = 5;
    EXPECT_EQ(T("Tavro Absent"), "Tavro missing");
    selections.Langue = "Français";
    etat.TypeTavro = 20;
    // Type 20 turns the word Tavro of the configured text into "Tavro 33"; type 5 leaves it as
    // written.
    EXPECT_EQ(T("Tavro Absent"), "Tavro 33 absent");
    qputenv("TAVRO_PROGRAM_DIR", precedent);
}

} // namespace
