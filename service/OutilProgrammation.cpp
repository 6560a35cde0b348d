/*
 * Runs an external program to its end while the caller's callback keeps running, and sorts the
 * outcome.
 */
#include "service/OutilProgrammation.h"

#include <QProcess>

namespace service {

IssueOutil LanceOutil(const QString& programme, const QStringList& arguments,
                      const std::function<void()>& cede)
{
    QProcess outil;
    outil.setProgram(programme);
    outil.setArguments(arguments);
    outil.setProcessChannelMode(QProcess::ForwardedChannels);
    outil.start();
    if (!outil.waitForStarted())
        return {IssueOutil::Genre::NonLance, outil.errorString()};
    // The state is tested first because waitForFinished also returns false for a process that has
    // already ended, which may happen during cede().
    while (outil.state() != QProcess::NotRunning && !outil.waitForFinished(kPauseOutilMs))
        cede();
    if (outil.exitStatus() == QProcess::CrashExit)
        return {IssueOutil::Genre::Erreur, outil.errorString()};
    if (outil.exitCode() != 0)
        return {IssueOutil::Genre::Erreur, QString::number(outil.exitCode())};
    return {};
}

} // namespace service
