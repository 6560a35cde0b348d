/*
 * Carries the read-out loop's exchanges over one session held as long as the object lives; whether
 * an exchange failed is told by the TimeOut flag of the shared device state, not by the bytes that
 * came back.
 */
#include "service/UsbReadoutLink.h"

#include "link/protocol/TrameCommande.h"

#include <algorithm>

namespace service {

UsbReadoutLink::UsbReadoutLink(loggerlink::Multiusb& usb, loggerlink::DeviceState& etat,
                               QString messageAbsent)
    : usb_(usb), etat_(etat), messageAbsent_(std::move(messageAbsent)),
      session_(usb, loggerlink::Session::Opening::Suite)
{
}

std::optional<ReponseLecture> UsbReadoutLink::Echange(const loggerlink::TrameLecture& trame,
                                                      bool montreErreur)
{
    usb_.UsbWrite(trame);
    const std::vector<uint8_t> r = usb_.UsbRead(loggerlink::LongueurReponse(loggerlink::CmdLitEnregistrement),
                                                messageAbsent_, montreErreur);
    if (etat_.TimeOut)
        return std::nullopt;
    ReponseLecture reponse{};
    // A shorter reply leaves the tail at zero, and a longer one is cut to the array's size.
    std::copy_n(r.begin(), std::min(r.size(), reponse.size()), reponse.begin());
    return reponse;
}

void UsbReadoutLink::Reouvre()
{
    session_.Reouvre();
}

} // namespace service
