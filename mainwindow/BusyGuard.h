#pragma once
// The main window's busy guard: one long operation at a time holds the USB link.
//
// A long operation that yields to the event loop (read-out, page dump, SD import, the
// wait for the firmware tool) takes a hold before it opens the link and keeps it until
// it has closed the link again:
//
//     auto hold = f.Occupation.tryAcquire();
//     if (!hold)
//         return;                     // another operation holds the link: refused
//     for (...) {
//         if (f.Occupation.cancelRequested())
//             break;                  // end as at the end of the data
//         ... one exchange ...
//         ui::Ui().Cede();
//     }
//     // the hold ends with its scope, after the link is closed
//
// Every handler that opens or closes the link (Connect, each button that talks to the
// logger) runs under a hold that its control's connection takes first
// (GuardedConnection.h), so while an operation runs they are refused: they do nothing and
// leave their control as it was. The language list, refused, puts back its entry. Quit
// and the close box do not wait inside the handler: they ask the operation to cancel,
// and the window closes once the hold ends (MainScreen sets that up through the release
// callback).
//
// The operation checks cancelRequested() before each exchange; a new hold starts with
// the flag cleared.
#include <functional>
#include <optional>
#include <utility>

namespace mainwindow {

class BusyGuard {
public:
    class Hold {
    public:
        Hold(Hold&& autre) noexcept : guard_(std::exchange(autre.guard_, nullptr)) {}
        Hold& operator=(Hold&&) = delete;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold()
        {
            if (guard_)
                guard_->release();
        }

    private:
        friend class BusyGuard;
        explicit Hold(BusyGuard& g) : guard_(&g) {}
        BusyGuard* guard_;
    };

    // released: runs each time a hold ends (the guard is idle again by then).
    explicit BusyGuard(std::function<void()> released = {}) : released_(std::move(released)) {}
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // A hold, or none while another one is held.
    std::optional<Hold> tryAcquire()
    {
        if (busy_)
            return std::nullopt;
        busy_ = true;
        cancel_ = false;
        return Hold(*this);
    }

    bool busy() const { return busy_; }
    // Asks the operation that holds the guard to stop at its next check; nothing when idle.
    void requestCancel()
    {
        if (busy_)
            cancel_ = true;
    }
    bool cancelRequested() const { return cancel_; }

private:
    void release()
    {
        busy_ = false;
        if (released_)
            released_();
    }

    std::function<void()> released_;
    bool busy_ = false;
    bool cancel_ = false;
};

} // namespace mainwindow
