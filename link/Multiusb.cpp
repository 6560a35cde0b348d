/*
 * Carries frames and replies over a pair of handles and turns a missing reply into a lasting
 * state. UsbOpen comes first, then a write and a read for each exchange. The first read that fails
 * closes both handles and sets the shared TimeOut; reads then return zeros at once until a session
 * clears the flag and reopens. The miss counters only grow, so sessions can compare them.
 */
#include "link/Multiusb.h"

#include <algorithm>

namespace loggerlink {

namespace {

constexpr int kEssaisEcriture = 3;

} // namespace

Multiusb::Multiusb(DeviceState& etat, AbsenceNotice avis, UsbAccess& acces)
    : etat_(etat), avis_(std::move(avis)), acces_(acces)
{
}

Multiusb::~Multiusb()
{
    UsbClose();
}

bool Multiusb::UsbOpen(int32_t id)
{
    UsbClose();
    handleEcriture_ = acces_.USB_OpenDevice(id);
    handleLecture_ = acces_.USB_OpenDevice(id);
    return handleEcriture_ != platform::kInvalidHandle && handleLecture_ != platform::kInvalidHandle;
}

void Multiusb::UsbClose()
{
    // Cancels a read still pending on the handle before the handle goes.
    acces_.CancelIo(handleLecture_);
    FermeHandles();
}

void Multiusb::FermeHandles()
{
    // Closing 0 or an invalid handle does nothing; the layer checks the handle is its own.
    acces_.CloseHandle(handleLecture_);
    acces_.CloseHandle(handleEcriture_);
    handleEcriture_ = 0;
    handleLecture_ = 0;
}

void Multiusb::UsbWrite(std::span<const uint8_t> data)
{
    const auto taille = static_cast<uint32_t>(data.size());
    for (int essai = 0; essai < kEssaisEcriture; ++essai) {
        uint32_t ecrits = 0;
        if (acces_.WriteFile(handleEcriture_, data.data(), taille, &ecrits))
            break;
    }
    VerifieErreurDll(QStringLiteral("UsbWrite"));
}

std::vector<uint8_t> Multiusb::UsbRead(int count, const QString& message, bool show, const QString& title)
{
    // A negative count is taken as 0, and a read of 0 bytes ends as a missing reply because lus
    // stays 0.
    std::vector<uint8_t> resultat(static_cast<std::size_t>(std::max(count, 0)), 0);
    if (etat_.TimeOut)
        return resultat;

    std::vector<uint8_t> tampon(resultat.size(), 0);
    uint32_t lus = 0;
    // Only the byte count decides: the driver completes a silent read with 0 bytes. A reply
    // cut short is no reply either: its missing bytes would read as zeros, an invented value.
    acces_.ReadFile(handleLecture_, tampon.data(), static_cast<uint32_t>(tampon.size()), &lus);
    VerifieErreurDll(QStringLiteral("ReadFile"));

    if (lus != 0 && lus == tampon.size()) {
        resultat = tampon;
        etat_.TimeOut = false;
        return resultat;
    }
    FermeHandles();
    ++reponsesManquees_;
    if (show) {
        ++absencesSignalees_;
        avis_(message, title);
    }
    etat_.TimeOut = true;
    return resultat;
}

QString Multiusb::TexteErreurSysteme(uint32_t code)
{
    const std::string texte = acces_.FormatMessageA(code);
    // The last two bytes are the CR LF: a 20-byte text yields 18, and one of 2 bytes or fewer
    // yields nothing.
    if (texte.size() <= 2)
        return QString();
    return QString::fromLocal8Bit(texte.data(), static_cast<qsizetype>(texte.size() - 2));
}

void Multiusb::VerifieErreurDll(const QString& name)
{
    const uint32_t code = acces_.GetLastError();
    // A success leaves derniereErreur_ as it was, so it holds the last real error, not the outcome
    // of the latest call.
    if (code == platform::ERROR_SUCCESS || code == platform::ERROR_IO_PENDING)
        return;
    derniereErreur_ = name + QStringLiteral(": ") + TexteErreurSysteme(code);
}

} // namespace loggerlink
