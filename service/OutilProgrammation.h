#pragma once
// Starts the firmware programming tool with an argument list (never through a shell) and
// waits for it to end, letting the window run between short waits on the process.
#include <QString>
#include <QStringList>
#include <functional>

namespace service {

struct IssueOutil {
    enum class Genre {
        Termine,  // ended with exit code 0
        NonLance, // could not be started
        Erreur,   // ended with another exit code, or crashed
    } genre = Genre::Termine;
    QString detail; // why it was not started, or the exit code
};

// cede runs between waits of kPauseOutilMs on the process.
inline constexpr int kPauseOutilMs = 50;
IssueOutil LanceOutil(const QString& programme, const QStringList& arguments,
                      const std::function<void()>& cede);

} // namespace service
