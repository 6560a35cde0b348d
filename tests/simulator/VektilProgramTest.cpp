// The programming tool's stand-in as the program starts it: a firmware file that is no
// regular file, or far larger than any firmware, is refused at once with a message.
#include "tests/support/HostileFiles.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The defaults describe a run that did not end: exitCode stays -1 and error stays empty, so check
// ended before the other two.
struct Issue {
    bool ended = false;
    int exitCode = -1;
    QByteArray error;
};

// Runs the real binary with the firmware path embedded in its second argument. The ten-second
// bound turns a reader that hangs into an Issue with ended false instead of a stuck test.
Issue runTool(const QString& firmware)
{
    QProcess tool;
    tool.start(QStringLiteral(TAVRO_VEKTIL_BINARY),
               {QStringLiteral("LANGUE=ENGLISH"), QStringLiteral(";device=tavro;USBID=6699;prg=") + firmware +
                                                      QStringLiteral(";prodcode=1:2.098")});
    Issue issue;
    issue.ended = tool.waitForFinished(10000);
    if (!issue.ended) {
        tool.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed.
        tool.waitForFinished();
        return issue;
    }
    issue.exitCode = tool.exitCode();
    issue.error = tool.readAllStandardError();
    return issue;
}

TEST(VektilProgram, FirmwareFileThatCannotBeAFirmwareIsRefusedAtOnce)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString firmware = folder.filePath(QStringLiteral("TAVRO_V2_098.HEX"));
    const std::string path = firmware.toStdString();
    for (const testsupport::NonRegular kind : testsupport::kNonRegular) {
        SCOPED_TRACE(testsupport::kindName(kind));
        ASSERT_TRUE(testsupport::makeNonRegular(kind, path));
        const Issue issue = runTool(firmware);
        ASSERT_TRUE(issue.ended);
        EXPECT_EQ(issue.exitCode, 1);
        EXPECT_TRUE(issue.error.contains("cannot read the firmware file " + firmware.toUtf8() +
                                         ": not a regular file"))
            << issue.error.toStdString();
        // All three kinds share one path, so each must go before the next is made, and the last
        // before the sparse file. remove() takes the link itself, not its target, and an empty
        // folder.
        ASSERT_EQ(::remove(path.c_str()), 0);
    }

    // An end record of 11 characters, then a hole up to 3 GiB in total.
    ASSERT_TRUE(testsupport::writeSparseFile(path, ":00000001FF", testsupport::kSparseSize));
    const Issue issue = runTool(firmware);
    ASSERT_TRUE(issue.ended);
    EXPECT_EQ(issue.exitCode, 1);
    EXPECT_TRUE(issue.error.contains("cannot read the firmware file " + firmware.toUtf8() + ": larger than"))
        << issue.error.toStdString();
}

} // namespace
