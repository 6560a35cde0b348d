// A stand-in for a broken Ostrel build: USB_OpenDevice is missing.
#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) int32_t USB_GetDeviceCount()
{
    return 5;
}
__attribute__((visibility("default"))) int32_t USB_GetDeviceUniqueID(int32_t index)
{
    return index;
}
}
