// Whole regular files up to a size: the limit holds whatever size the file claims.
#include "foundation/RegularFile.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(RegularFile, WholeContentUpToTheLimitAndNotAByteMore)
{
    const QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("ten.txt")).toStdString();
    std::ofstream(path, std::ios::binary) << "0123456789";
    EXPECT_EQ(regularfile::readAll(path, 10).bytes, "0123456789");
    const regularfile::Content tooLarge = regularfile::readAll(path, 9);
    EXPECT_EQ(tooLarge.bytes, std::nullopt);
    EXPECT_EQ(tooLarge.error, "larger than 9 bytes");

    // A regular file that claims no length and has one.
    const regularfile::Content status = regularfile::readAll("/proc/self/status", 16);
    EXPECT_EQ(status.bytes, std::nullopt);
    EXPECT_EQ(status.error, "larger than 16 bytes");
}

} // namespace
