// Ostrel: counts the devices the USB driver has, gives each one's unique identifier
// and opens a device by it. No state: every call opens the driver's control device
// and closes it again before returning; only the handles returned outlive a call.
#include "usblib/Ostrel.h"

#include "platform/deviceio/DriverNames.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/deviceio/DeviceIo.h"
#endif

namespace {

#ifdef _WIN32
using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;

Handle Open(const char* path)
{
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

bool Request(Handle control, uint32_t code, unsigned char (&buffer)[4])
{
    DWORD returned = 0; // not examined
    return DeviceIoControl(control, code, buffer, sizeof buffer, buffer, sizeof buffer, &returned, nullptr) !=
           FALSE;
}

void Close(Handle handle)
{
    CloseHandle(handle);
}

intptr_t Result(Handle handle)
{
    return reinterpret_cast<intptr_t>(handle);
}
#else
using platform::Handle;
const Handle kNoHandle = platform::kInvalidHandle;

Handle Open(const char* path)
{
    return platform::CreateFileA(path);
}

bool Request(Handle control, uint32_t code, unsigned char (&buffer)[4])
{
    uint32_t returned = 0; // not examined
    return platform::DeviceIoControl(control, code, buffer, sizeof buffer, buffer, sizeof buffer, &returned);
}

void Close(Handle handle)
{
    platform::CloseHandle(handle);
}

intptr_t Result(Handle handle)
{
    return handle;
}
#endif

using driver::kControlDevicePath;
using driver::kIoctlDeviceCount;
using driver::kIoctlDeviceUniqueId;

// One 4-byte little-endian variable is the request's input and its output.
void Store(unsigned char (&buffer)[4], int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        buffer[i] = static_cast<unsigned char>(bits >> (8 * i));
}

int32_t Load(const unsigned char (&buffer)[4])
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(buffer[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

} // namespace

extern "C" {

int32_t OSTREL_CALL USB_GetDeviceCount(void)
{
    const Handle control = Open(kControlDevicePath);
    if (control == kNoHandle)
        return 0;
    unsigned char buffer[4] = {0, 0, 0, 0}; // the driver gives the input no meaning
    const bool answered = Request(control, kIoctlDeviceCount, buffer);
    Close(control);
    return answered ? Load(buffer) : 0;
}

int32_t OSTREL_CALL USB_GetDeviceUniqueID(int32_t index)
{
    const Handle control = Open(kControlDevicePath);
    if (control == kNoHandle)
        return -1;
    unsigned char buffer[4];
    Store(buffer, index);
    const int32_t result = Request(control, kIoctlDeviceUniqueId, buffer) ? Load(buffer) : -1;
    Close(control);
    return result;
}

intptr_t OSTREL_CALL USB_OpenControlFile(void)
{
    return Result(Open(kControlDevicePath));
}

intptr_t OSTREL_CALL USB_OpenDevice(int32_t uniqueId)
{
    Handle result = kNoHandle;
    // Opened only to see that the driver is there; the device open does not use it.
    const Handle control = Open(kControlDevicePath);
    if (control == kNoHandle)
        return Result(result);
    char path[256];
    std::snprintf(path, sizeof path, driver::kDevicePathFormat, static_cast<unsigned int>(uniqueId));
    result = Open(path);
    Close(control);
    return Result(result);
}

} // extern "C"

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}
#endif
