#pragma once
// Test helpers: a program folder of the test's own holding the config.xml it is given,
// and (ScopedEnv.h) environment settings undone at the end of a test.
#include "foundation/ConfigFile.h"
#include "tests/support/Files.h"
#include "tests/support/ScopedEnv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <thread>

namespace testsupport {

// A temporary folder that TAVRO_PROGRAM_DIR names while the object lives.
class TemporaryProgramFolder {
public:
    explicit TemporaryProgramFolder(const QString& nameTemplate = QStringLiteral("tavro-XXXXXX"))
        : dir_(QDir::tempPath() + u'/' + nameTemplate), env_("TAVRO_PROGRAM_DIR", dir_.path().toUtf8())
    {
    }
    // namePattern: the folder's name, ending in XXXXXX (e.g. "K508-XXXXXX").
    TemporaryProgramFolder(const QString& configXml, const QString& nameTemplate)
        : TemporaryProgramFolder(nameTemplate)
    {
        writeConfig(configXml.toUtf8());
    }
    QString path() const { return dir_.path(); }
    QString configPath() const { return dir_.filePath(QStringLiteral("config.xml")); }

    // As another program would: the program sees it once kDelaiEditionExterne has passed,
    // which the call waits. False when the file could not be written whole.
    bool writeConfig(const QByteArray& bytes) const
    {
        const bool written = writeFile(configPath(), bytes);
        std::this_thread::sleep_for(config::kDelaiEditionExterne);
        return written;
    }
    QByteArray readConfig() const { return readFile(configPath()); }

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
};

} // namespace testsupport
