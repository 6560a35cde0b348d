// Starts tavro offscreen against tavro-sim on a device folder of its own, waits until
// the program has probed the simulated loggers for its device list, and stops it. The
// program takes no command line and has no test switch: it is ended with SIGTERM.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool Attend(const std::function<bool()>& condition, int millisecondes)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > millisecondes)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QByteArray Lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appareils_.isValid());
        ASSERT_TRUE(programme_.isValid());
        journal_ = appareils_.filePath(QStringLiteral("exchanges.log"));
        // The program folder: the build's config.xml, copied so that the run leaves it alone.
        const QString config =
            QFileInfo(QStringLiteral(TAVRO_EXE)).dir().filePath(QStringLiteral("config.xml"));
        ASSERT_TRUE(QFile::copy(config, programme_.filePath(QStringLiteral("config.xml"))));

        simulateur_.setProcessChannelMode(QProcess::ForwardedChannels);
        simulateur_.start(QStringLiteral(TAVRO_SIM_EXE),
                          {QStringLiteral("--scenario"), QStringLiteral(DEMO_SCENARIO),
                           QStringLiteral("--device-dir"), appareils_.path(), QStringLiteral("--log"),
                           journal_});
        ASSERT_TRUE(simulateur_.waitForStarted(5000));
        ASSERT_TRUE(Attend(
            [this] { return QFile::exists(appareils_.filePath(QStringLiteral("NORVNUSBCTRL"))); }, 10000))
            << "tavro-sim did not serve its device folder";
    }

    void TearDown() override
    {
        for (QProcess* p : {&programme, &simulateur_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QTemporaryDir appareils_;
    QTemporaryDir programme_;
    QString journal_;
    QProcess simulateur_;
    QProcess programme;
};

TEST_F(SmokeTest, ProgramStartsProbesTheLoggersAndEndsOnSigterm)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NORVANE_DEVICE_DIR"), appareils_.path());
    env.insert(QStringLiteral("TAVRO_PROGRAM_DIR"), programme_.path());
    programme.setProcessEnvironment(env);
    programme.setProcessChannelMode(QProcess::MergedChannels);
    programme.start(QStringLiteral(TAVRO_EXE), {});
    ASSERT_TRUE(programme.waitForStarted(5000));

    // The device list probes each device with the identity command 9 at start-up.
    const bool sonde = Attend([this] { return Lit(journal_).contains(" 09 "); }, 30000);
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
