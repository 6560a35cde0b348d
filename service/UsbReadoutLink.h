#pragma once
// The read-out loop's link: open from its construction to its end, each exchange one
// UsbWrite of the 2-byte request and one UsbRead of the 10-byte reply.
#include "link/Multiusb.h"
#include "link/Session.h"
#include "link/protocol/DeviceState.h"
#include "service/readout/ReadoutLoop.h"

#include <QString>

namespace service {

class UsbReadoutLink : public ReadoutLink {
public:
    // Opens the link, keeping the failure state as it is. messageAbsent: what the link
    // shows when the read-out gives up on a silent logger.
    UsbReadoutLink(loggerlink::Multiusb& usb, loggerlink::DeviceState& etat, QString messageAbsent);

    std::optional<ReponseLecture> Echange(const loggerlink::TrameLecture& trame, bool montreErreur) override;
    void Reouvre() override;

private:
    loggerlink::Multiusb& usb_;
    loggerlink::DeviceState& etat_;
    QString messageAbsent_;
    loggerlink::Session session_;
};

} // namespace service
