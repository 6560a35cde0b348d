/*
 * Forwards the link's device calls unchanged to Ostrel or the platform layer, through one object
 * shared by the links that are given no other.
 */
#include "link/UsbAccess.h"

#include "link/ostrel/OstrelLibrary.h"

namespace loggerlink {

namespace {

class SystemUsb final : public UsbAccess {
public:
    platform::Handle USB_OpenDevice(int32_t id) override { return Ostrel().USB_OpenDevice(id); }
    bool WriteFile(platform::Handle h, const void* data, uint32_t size, uint32_t* written) override
    {
        // The platform:: prefix matters: an unqualified WriteFile would find this method and call
        // itself.
        return platform::WriteFile(h, data, size, written);
    }
    bool ReadFile(platform::Handle h, void* buffer, uint32_t size, uint32_t* read) override
    {
        return platform::ReadFile(h, buffer, size, read);
    }
    bool CancelIo(platform::Handle h) override { return platform::CancelIo(h); }
    bool CloseHandle(platform::Handle h) override { return platform::CloseHandle(h); }
    uint32_t GetLastError() override { return platform::GetLastError(); }
    std::string FormatMessageA(uint32_t code) override { return platform::FormatMessageA(code); }
};

} // namespace

UsbAccess& SystemAccess()
{
    // Built at the first call and kept until the program ends, so the reference a link stores
    // stays valid.
    static SystemUsb systeme;
    return systeme;
}

} // namespace loggerlink
