#pragma once
// The calls the link makes to reach a device: Ostrel's open and the device I/O of the
// platform. The program uses SystemAccess(); a test may wrap it to count or refuse
// calls while the bytes still go through the real library and driver.
#include "platform/deviceio/DeviceIo.h"

#include <cstdint>
#include <string>

namespace loggerlink {

class UsbAccess {
public:
    virtual ~UsbAccess() = default;
    virtual platform::Handle USB_OpenDevice(int32_t id) = 0;
    virtual bool WriteFile(platform::Handle h, const void* data, uint32_t size, uint32_t* written) = 0;
    virtual bool ReadFile(platform::Handle h, void* buffer, uint32_t size, uint32_t* read) = 0;
    virtual bool CancelIo(platform::Handle h) = 0;
    virtual bool CloseHandle(platform::Handle h) = 0;
    virtual uint32_t GetLastError() = 0;
    virtual std::string FormatMessageA(uint32_t code) = 0;
};

// Ostrel (bound at its first call) and platform::.
UsbAccess& SystemAccess();

} // namespace loggerlink
