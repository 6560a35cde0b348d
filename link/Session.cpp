/*
 * Brackets an operation between an open and a close of the shared link, and judges it by how far
 * the link's counters have moved since the constructor copied them.
 */
#include "link/Session.h"

namespace loggerlink {

Session::Session(Multiusb& usb, Opening debut)
    : usb_(usb), manquees_(usb.reponsesManquees_), signalees_(usb.absencesSignalees_),
      admis_(usb.silencesAdmis_)
{
    if (debut == Opening::Nouvelle)
        usb_.etat_.TimeOut = false;
    usb_.UsbOpen(usb_.etat_.UsbID);
}

Session::~Session()
{
    usb_.UsbClose();
}

void Session::Reouvre()
{
    usb_.etat_.TimeOut = false;
    usb_.UsbOpen(usb_.etat_.UsbID);
}

bool Session::Silencieux(const std::function<bool()>& echange)
{
    const uint64_t manquees = usb_.reponsesManquees_;
    if (echange())
        return true;
    // Admits only the misses of this exchange: 5 before and 6 after adds 1, so both differences in
    // ToutRepondu grow alike.
    usb_.silencesAdmis_ += usb_.reponsesManquees_ - manquees;
    Reouvre();
    return false;
}

void Session::Ferme()
{
    usb_.UsbClose();
}

bool Session::ToutRepondu() const
{
    return usb_.reponsesManquees_ - manquees_ == usb_.silencesAdmis_ - admis_;
}

bool Session::AbsenceSignalee() const
{
    return usb_.absencesSignalees_ != signalees_;
}

} // namespace loggerlink
