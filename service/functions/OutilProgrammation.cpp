/*
 * Runs a program as a child process and blocks until it ends or limite has passed, calling cede
 * between short waits. The default IssueOutil is returned for exit code 0; the other results carry
 * an error text or the exit code.
 */
#include "service/functions/OutilProgrammation.h"

#include <QProcess>

namespace service {

IssueOutil LanceOutil(const QString& programme, const QStringList& arguments,
                      const std::function<void()>& cede, std::chrono::milliseconds limite)
{
    QProcess outil;
    outil.setProgram(programme);
    outil.setArguments(arguments);
    outil.setProcessChannelMode(QProcess::ForwardedChannels);
    outil.start();
    if (!outil.waitForStarted())
        return {IssueOutil::Genre::NonLance, outil.errorString()};
    const auto debut = std::chrono::steady_clock::now();
    while (outil.state() != QProcess::NotRunning && !outil.waitForFinished(kPauseOutilMs)) {
        if (std::chrono::steady_clock::now() - debut >= limite) {
            // Read before kill(), because ending the process can change the error text.
            const QString raison = outil.errorString(); // the wait that timed out
            outil.kill();
            outil.waitForFinished();
            return {IssueOutil::Genre::Erreur, raison};
        }
        cede();
    }
    // Tested before the exit code, which means nothing after a crash.
    if (outil.exitStatus() == QProcess::CrashExit)
        return {IssueOutil::Genre::Erreur, outil.errorString()};
    if (outil.exitCode() != 0)
        return {IssueOutil::Genre::Erreur, QString::number(outil.exitCode())};
    return {};
}

} // namespace service
