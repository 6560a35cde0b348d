/*
 * Checks where the program looks for its files and how the edition follows from that place.
 * TAVRO_PROGRAM_DIR names the folder if it is set, otherwise the executable's own folder is used.
 * The tests change the variable within one process, so each call has to read it afresh.
 */
#include "foundation/ProgramFolder.h"

#include "tests/support/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>

using testsupport::ScopedEnv;
using testsupport::TemporaryProgramFolder;

namespace {

TEST(ProgramFolder, SettingNamesTheFolderAbsoluteAndWithoutTrailingSeparator)
{
    {
        const ScopedEnv set("TAVRO_PROGRAM_DIR", QByteArray("/opt/tavro/"));
        EXPECT_EQ(programfolder::path(), QStringLiteral("/opt/tavro"));
        EXPECT_EQ(programfolder::file(QStringLiteral("config.xml")), QStringLiteral("/opt/tavro/config.xml"));
    }
    // A relative setting is resolved against the working folder.
    const ScopedEnv relative("TAVRO_PROGRAM_DIR", QByteArray("data"));
    EXPECT_EQ(programfolder::path(), QDir::current().absoluteFilePath(QStringLiteral("data")));
}

TEST(ProgramFolder, DefaultIsTheExecutablesFolder)
{
    // program_invocation_short_name is the running executable's name without its folder, so a file
    // of that name exists at the answer only if the folder is the right one.
    const ScopedEnv unset("TAVRO_PROGRAM_DIR", std::nullopt);
    // ctest runs this from another folder than bin/, so a working-folder answer fails.
    EXPECT_TRUE(
        QFileInfo::exists(programfolder::file(QString::fromLocal8Bit(program_invocation_short_name))));
}

TEST(ProgramFolder, K508EditionIsCaseSensitive)
{
    // The edition word counts as a folder of its own or as part of a longer name.
    const struct {
        const char* path;
        bool k508;
    } cases[] = {
        {"/opt/K508/bin", true},
        {"/opt/Tavro-K508", true},
        {"/opt/k508/bin", false},
        {"/opt/tavro", false},
    };
    for (const auto& c : cases) {
        const ScopedEnv set("TAVRO_PROGRAM_DIR", QByteArray(c.path));
        EXPECT_EQ(programfolder::isK508Edition(), c.k508) << c.path;
    }
}

} // namespace
