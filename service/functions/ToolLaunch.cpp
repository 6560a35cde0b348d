/*
 * Starts a program, waits for it in short slices with cede called in between, and sorts the way it
 * ended into a ToolOutcome. The call returns only once the process has ended or failed to start.
 */
#include "service/functions/ToolLaunch.h"

#include <QProcess>

namespace service {

ToolOutcome LanceOutil(const QString& programme, const QStringList& arguments,
                       const std::function<void()>& cede, std::chrono::milliseconds limite)
{
    QProcess outil;
    outil.setProgram(programme);
    outil.setArguments(arguments);
    outil.setProcessChannelMode(QProcess::ForwardedChannels);
    outil.start();
    if (!outil.waitForStarted())
        return {ToolOutcome::Kind::NonLance, outil.errorString()};
    const auto debut = std::chrono::steady_clock::now();
    // The state is tested first because waitForFinished() also returns false for a process that
    // has already ended, which could happen during cede(). The limit is checked only between
    // waits, so a slow cede() delays it.
    while (outil.state() != QProcess::NotRunning && !outil.waitForFinished(kPauseOutilMs)) {
        if (std::chrono::steady_clock::now() - debut >= limite) {
            const QString raison = outil.errorString(); // the wait that timed out
            outil.kill();
            outil.waitForFinished();
            return {ToolOutcome::Kind::Erreur, raison};
        }
        cede();
    }
    if (outil.exitStatus() == QProcess::CrashExit)
        return {ToolOutcome::Kind::Erreur, outil.errorString()};
    if (outil.exitCode() != 0)
        return {ToolOutcome::Kind::Erreur, QString::number(outil.exitCode())};
    return {};
}

} // namespace service
