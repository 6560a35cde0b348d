#pragma once
// One operation's hold on the link, from its opening to its closing, which comes with
// the end of the scope whatever way the operation ends. A new operation forgets the
// failure an earlier one left (TimeOut cleared) before it opens; a step of an operation
// under way keeps it, so that its exchanges stay short-circuited after a failure.
//
// A session knows whether every exchange made while it lasts was answered, those of the
// commands and of the sessions nested in it included, but for the exchanges whose
// silence is no failure: those run through Silencieux, in it or in a nested session.
#include "link/Multiusb.h"

#include <cstdint>
#include <functional>

namespace loggerlink {

class Session {
public:
    enum class Opening { Nouvelle, Suite };

    // Opens the link on the chosen device (DeviceState::UsbID).
    explicit Session(Multiusb& usb, Opening debut = Opening::Nouvelle);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The link opened afresh, the failure forgotten.
    void Reouvre();
    // Runs an exchange whose silence is no failure; echange says whether it was
    // answered. Unanswered, its miss is admitted and the link reopened for what follows.
    bool Silencieux(const std::function<bool()>& echange);
    // Closes the link now; what the operation exchanges afterwards still counts.
    void Ferme();

    bool ToutRepondu() const;
    // The link gave its absent message since the session began.
    bool AbsenceSignalee() const;

private:
    Multiusb& usb_;
    uint64_t manquees_;
    uint64_t signalees_;
    uint64_t admis_;
};

} // namespace loggerlink
