// scripts/run-with-simulator.sh as `make run` starts it, with the build's simulator and
// firmware tool and, in place of the program, one that notes the program folder it was
// given: that folder lies outside the build and keeps the technician's files.
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using testsupport::readFile;
using testsupport::writeFile;

class RunScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin_.isValid() && home_.isValid());
        ASSERT_TRUE(QFile::link(QStringLiteral(TAVRO_SIM_EXE), bin_.filePath("tavro-sim")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VEKTIL_EXE), bin_.filePath("Vektil")));
        ASSERT_TRUE(writeFile(bin_.filePath("tavro"),
                              "#!/bin/sh\nprintf '%s' \"${TAVRO_PROGRAM_DIR-unset}\" > \"$NOTE\"\n"));
        ASSERT_TRUE(QFile::setPermissions(bin_.filePath("tavro"), QFile::ReadOwner | QFile::ExeOwner));
    }

    // Runs the script with HOME in the test's folder and the settings given; the program
    // folder that the program was started with.
    QString Lance(const std::vector<std::pair<QString, QString>>& reglages = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home_.path());
        env.remove("XDG_DATA_HOME");
        env.remove("TAVRO_PROGRAM_DIR");
        env.insert("NOTE", home_.filePath("note"));
        for (const auto& [nom, valeur] : reglages)
            env.insert(nom, valeur);
        QFile::remove(home_.filePath("note"));
        QProcess script;
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start("/bin/sh", {QStringLiteral(RUN_SCRIPT), bin_.path()});
        const bool fini = script.waitForFinished(30000);
        const QByteArray sortie = script.readAll();
        EXPECT_TRUE(fini && script.exitCode() == 0) << sortie.toStdString();
        return QString::fromUtf8(readFile(home_.filePath("note"), "not started"));
    }

    static QByteArray Livre(const char* nom) { return readFile(QStringLiteral(SHIPPED_DIR "/") + nom); }

    QTemporaryDir bin_;
    QTemporaryDir home_;
};

TEST_F(RunScriptTest, ProgramFolderLiesOutsideTheBuildAndKeepsTheTechniciansFiles)
{
    const QString dossier = home_.filePath(".local/share/tavro");
    EXPECT_EQ(Lance(), dossier);
    EXPECT_EQ(readFile(dossier + "/config.xml"), Livre("config.xml"));
    EXPECT_EQ(readFile(dossier + "/Norvane.TEE"), Livre("Norvane.TEE"));
    EXPECT_EQ(readFile(dossier + "/Vektil"), readFile(bin_.filePath("Vektil")));
    EXPECT_TRUE(QFileInfo(dossier + "/Vektil").isExecutable());

    // The settings, the template and the recordings stay; a newer build's tool comes in.
    const QByteArray reglages = "<Configuration><Langue>English</Langue></Configuration>";
    ASSERT_TRUE(writeFile(dossier + "/config.xml", reglages));
    ASSERT_TRUE(writeFile(dossier + "/Norvane.TEE", "mine"));
    ASSERT_TRUE(writeFile(dossier + "/20240101-120000.txt", "recording"));
    ASSERT_TRUE(writeFile(bin_.filePath("Vektil"), "#!/bin/sh\n"));
    EXPECT_EQ(Lance(), dossier);
    EXPECT_EQ(readFile(dossier + "/config.xml"), reglages);
    EXPECT_EQ(readFile(dossier + "/Norvane.TEE"), "mine");
    EXPECT_EQ(readFile(dossier + "/20240101-120000.txt"), "recording");
    EXPECT_EQ(readFile(dossier + "/Vektil"), "#!/bin/sh\n");

    // The user's data folder, unless it is not an absolute path; TAVRO_PROGRAM_DIR first.
    const QString donnees = home_.filePath("donnees");
    const QString autre = home_.filePath("autre");
    EXPECT_EQ(Lance({{"XDG_DATA_HOME", donnees}}), donnees + "/tavro");
    EXPECT_EQ(Lance({{"XDG_DATA_HOME", "relatif"}}), dossier);
    EXPECT_EQ(Lance({{"XDG_DATA_HOME", donnees}, {"TAVRO_PROGRAM_DIR", autre}}), autre);
    EXPECT_EQ(readFile(autre + "/config.xml"), Livre("config.xml"));
    EXPECT_FALSE(QFile::exists(bin_.filePath("config.xml")));
}

} // namespace
