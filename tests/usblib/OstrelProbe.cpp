// A program that knows nothing of the tool but libOstrel.so: it counts the attached
// devices, identifies each one and opens it, as a third-party caller would.
#include "usblib/Ostrel.h"

#include <cstdio>
#include <unistd.h>

int main()
{
    const int32_t count = USB_GetDeviceCount();
    std::printf("count %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = USB_GetDeviceUniqueID(i);
        const intptr_t handle = USB_OpenDevice(id);
        std::printf("%08X %s\n", static_cast<unsigned>(id), handle == -1 ? "refused" : "opened");
        if (handle != -1)
            close(static_cast<int>(handle));
    }
    return 0;
}
