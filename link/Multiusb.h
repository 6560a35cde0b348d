#pragma once
// MULTIUSB, the program's one link to a logger: two handles on the chosen device, one
// for writing frames and one for reading replies, and the link-failure flag TimeOut in
// the connected-device state. A read that gets nothing, or less than the whole reply,
// closes both handles and sets TimeOut; while it is set every read returns zeros without touching the device.
// The main window owns the one instance; an operation holds it through a Session
// (Session.h).
#include "link/UsbAccess.h"
#include "link/protocol/DeviceState.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace loggerlink {

// How the link tells that a logger did not answer: the message and its title, as the
// window that owns the link shows them.
using AbsenceNotice = std::function<void(const QString& message, const QString& titre)>;

class Multiusb {
public:
    Multiusb(DeviceState& etat, AbsenceNotice avis, UsbAccess& acces = SystemAccess());
    ~Multiusb();
    Multiusb(const Multiusb&) = delete;
    Multiusb& operator=(const Multiusb&) = delete;

    // Closes whatever was open, then opens the device twice, write handle first. True
    // when both opens succeeded; a failed open shows itself at the first read.
    bool UsbOpen(int32_t id);
    // Safe to call when nothing is open.
    void UsbClose();
    // Up to three back-to-back attempts; a refused write shows at the next read.
    void UsbWrite(std::span<const uint8_t> data);
    // count bytes. No reply, or fewer than count bytes: zeros, both handles closed, TimeOut
    // set, and message given to the notice when show is true (an empty title is the
    // program's).
    std::vector<uint8_t> UsbRead(int count, const QString& message, bool show,
                                 const QString& title = QString());

    // The system text of a Win32 error code without its CR LF; empty when it has none.
    QString TexteErreurSysteme(uint32_t code);
    // Looks at the last system error after a write or read; a real error's text is
    // kept in DerniereErreur, nothing is shown.
    void VerifieErreurDll(const QString& name);

    platform::Handle HandleEcriture() const { return handleEcriture_; }
    platform::Handle HandleLecture() const { return handleLecture_; }
    const QString& DerniereErreur() const { return derniereErreur_; }

private:
    friend class Session;

    void FermeHandles();

    DeviceState& etat_;
    AbsenceNotice avis_;
    UsbAccess& acces_;
    platform::Handle handleEcriture_ = 0; // 0 when closed
    platform::Handle handleLecture_ = 0;
    QString derniereErreur_;
    // Since the link was made: the reads that got no reply, those of them whose message
    // was given, and those whose silence a session admitted. A session compares them at
    // its start and now.
    uint64_t reponsesManquees_ = 0;
    uint64_t absencesSignalees_ = 0;
    uint64_t silencesAdmis_ = 0;
};

} // namespace loggerlink
