#pragma once
// The read-out loop's link: open from its construction to its end, each exchange one
// UsbWrite of the 2-byte request and one UsbRead of the 10-byte reply.
#include "link/Multiusb.h"
#include "link/Session.h"
#include "link/protocol/EtatAppareil.h"
#include "service/readout/LectureMesures.h"

#include <QString>

namespace service {

class LienLectureUsb : public LienLecture {
public:
    // Opens the link, keeping the failure state as it is. messageAbsent: what the link
    // shows when the read-out gives up on a silent logger.
    LienLectureUsb(liaison::Multiusb& usb, liaison::EtatAppareil& etat, QString messageAbsent);

    std::optional<ReponseLecture> Echange(const liaison::TrameLecture& trame, bool montreErreur) override;
    void Reouvre() override;

private:
    liaison::Multiusb& usb_;
    liaison::EtatAppareil& etat_;
    QString messageAbsent_;
    liaison::Session session_;
};

} // namespace service
