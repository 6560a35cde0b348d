#pragma once
// tavro-sim as a separate process on a device folder of its own, for tests that run
// programs the way a user does. Every wait is bounded.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace testsupport {

inline bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ends a process politely, then firmly.
inline void stopProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000))
        p.kill();
    p.waitForFinished(5000);
}

class SimulatorProcess {
public:
    ~SimulatorProcess() { stopProcess(process_); }

    // True once the daemon serves its control device.
    bool start(const QString& executable, const QString& scenario)
    {
        if (!dir_.isValid())
            return false;
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(executable, {QStringLiteral("--scenario"), scenario, QStringLiteral("--device-dir"),
                                    dir_.path(), QStringLiteral("--log"), logFile()});
        return process_.waitForStarted(5000) &&
               waitUntil([this] { return QFile::exists(dir_.filePath(QStringLiteral("NORVNUSBCTRL"))); },
                         10000);
    }

    QString deviceDir() const { return dir_.path(); }
    QString logFile() const { return dir_.filePath(QStringLiteral("exchanges.log")); }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

} // namespace testsupport
