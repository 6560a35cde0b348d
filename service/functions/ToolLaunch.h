#pragma once
// Starts the firmware programming tool with an argument list (never through a shell) and
// waits for it to end, letting the window run between short waits on the process.
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace service {

struct ToolOutcome {
    enum class Kind {
        Termine,  // ended with exit code 0
        NonLance, // could not be started
        Erreur,   // ended with another exit code, crashed, or ended at the limit
    } genre = Kind::Termine;
    QString detail; // why it was not started or was ended, or the exit code
};

// cede runs between waits of kPauseOutilMs on the process. Programming a logger takes
// well under a minute: a tool still running after limite has hung, and is ended (Erreur).
inline constexpr int kPauseOutilMs = 50;
inline constexpr std::chrono::milliseconds kDureeMaxiOutil = std::chrono::minutes(5);
ToolOutcome LanceOutil(const QString& programme, const QStringList& arguments,
                       const std::function<void()>& cede, std::chrono::milliseconds limite = kDureeMaxiOutil);

} // namespace service
