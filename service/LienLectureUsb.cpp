/*
 * Carries one request and its reply over USB, reporting silence as an empty optional.
 */
#include "service/LienLectureUsb.h"

#include "link/protocol/TrameCommande.h"

#include <algorithm>

namespace service {

LienLectureUsb::LienLectureUsb(liaison::Multiusb& usb, liaison::EtatAppareil& etat, QString messageAbsent)
    : usb_(usb), etat_(etat), messageAbsent_(std::move(messageAbsent)),
      session_(usb, liaison::Session::Debut::Suite)
{
}

std::optional<ReponseLecture> LienLectureUsb::Echange(const liaison::TrameLecture& trame, bool montreErreur)
{
    usb_.UsbWrite(trame);
    const std::vector<uint8_t> r =
        usb_.UsbRead(liaison::LongueurReponse(liaison::CmdLitEnregistrement), messageAbsent_, montreErreur);
    if (etat_.TimeOut)
        return std::nullopt;
    // Starts as zeros and takes at most its own size, so a short reply leaves zeros at the end and
    // a long one is cut instead of overrunning the array.
    ReponseLecture reponse{};
    std::copy_n(r.begin(), std::min(r.size(), reponse.size()), reponse.begin());
    return reponse;
}

void LienLectureUsb::Reouvre()
{
    session_.Reouvre();
}

} // namespace service
