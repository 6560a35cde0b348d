#pragma once
// A temporary program folder holding a config.xml of the test's own, in force through
// TAVRO_PROGRAM_DIR for the fixture's lifetime (the previous value comes back after).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <optional>

namespace testing_ui {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            previous_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (previous_)
            qputenv(name_, *previous_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> previous_;
};

class ProgramFolder {
public:
    // namePattern: the folder's name, ending in XXXXXX (e.g. "K508-XXXXXX").
    explicit ProgramFolder(const QString& configXml, const QString& namePattern = "tavro-XXXXXX")
        : dir_(QDir::tempPath() + "/" + namePattern), env_("TAVRO_PROGRAM_DIR", dir_.path().toUtf8())
    {
        QFile f(configPath());
        if (f.open(QIODevice::WriteOnly))
            f.write(configXml.toUtf8());
    }
    QString path() const { return dir_.path(); }
    QString configPath() const { return dir_.filePath("config.xml"); }
    QByteArray config() const
    {
        QFile f(configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    ScopedEnv env_;
};

} // namespace testing_ui
