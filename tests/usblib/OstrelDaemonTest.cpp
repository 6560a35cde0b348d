// tavro-sim serving the demo scenario, seen by a program that uses libOstrel.so alone.
#include "tests/support/SimulatorProcess.h"

#include <gtest/gtest.h>

TEST(OstrelDaemonTest, DemoDevicesAreCountedIdentifiedAndOpened)
{
    testsupport::SimulatorProcess simulator;
    // start() returns true only once the control device exists in the folder, so the probe cannot
    // run before there is something to count.
    ASSERT_TRUE(simulator.start(QStringLiteral(TAVRO_SIM_EXE), QStringLiteral(DEMO_SCENARIO)));

    QProcess probe;
    // Starting from the system environment keeps what the probe may need to load its libraries;
    // only the device folder is added.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NORVANE_DEVICE_DIR"), simulator.deviceDir());
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(OSTREL_PROBE_EXE), {});
    ASSERT_TRUE(probe.waitForFinished(10000));
    EXPECT_EQ(probe.exitCode(), 0);
    // The whole output is compared, so an extra line or another order fails too.
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()), QStringLiteral("count 3\n"
                                                                               "00001A2B opened\n"
                                                                               "00002C3D opened\n"
                                                                               "00003E4F opened\n"));
}
