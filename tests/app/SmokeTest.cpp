// Starts tavro offscreen against tavro-sim on a device folder of its own, waits until
// the program has probed the simulated loggers for its device list, and stops it. The
// program takes no command line and has no test switch: it is ended with SIGTERM.
#include "tests/support/SimulatorProcess.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using testsupport::readFile;
using testsupport::waitUntil;

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programme_.isValid());
        // The program folder: the build's config.xml, copied so that the run leaves it alone.
        const QString config =
            QFileInfo(QStringLiteral(TAVRO_EXE)).dir().filePath(QStringLiteral("config.xml"));
        ASSERT_TRUE(QFile::copy(config, programme_.filePath(QStringLiteral("config.xml"))));
        ASSERT_TRUE(simulateur_.start(QStringLiteral(TAVRO_SIM_EXE), QStringLiteral(DEMO_SCENARIO)))
            << "tavro-sim did not serve its device folder";
    }

    void TearDown() override { testsupport::stopProcess(programme); }

    testsupport::SimulatorProcess simulateur_;
    QTemporaryDir programme_;
    QProcess programme;
};

TEST_F(SmokeTest, ProgramStartsProbesTheLoggersAndEndsOnSigterm)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NORVANE_DEVICE_DIR"), simulateur_.deviceDir());
    env.insert(QStringLiteral("TAVRO_PROGRAM_DIR"), programme_.path());
    programme.setProcessEnvironment(env);
    programme.setProcessChannelMode(QProcess::MergedChannels);
    programme.start(QStringLiteral(TAVRO_EXE), {});
    ASSERT_TRUE(programme.waitForStarted(5000));

    // The device list probes each device with the identity command 9 at start-up.
    const bool sonde = waitUntil([this] { return readFile(simulateur_.logFile()).contains(" 09 "); }, 30000);
    const QByteArray sortie = programme.readAll();
    ASSERT_TRUE(sonde) << "no identity request reached the simulator; program output:\n"
                       << sortie.toStdString();
    EXPECT_EQ(programme.state(), QProcess::Running) << sortie.toStdString();

    programme.terminate();
    ASSERT_TRUE(programme.waitForFinished(10000));
    const QByteArray fin = sortie + programme.readAll();
    EXPECT_FALSE(fin.contains("AddressSanitizer")) << fin.toStdString();
    EXPECT_FALSE(fin.contains("runtime error")) << fin.toStdString();
}

} // namespace
