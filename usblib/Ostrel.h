#pragma once
// The four entry points of the Ostrel library. On Windows they are stdcall and
// exported under their decorated names (_USB_GetDeviceCount@0 ...); on Linux they are
// plain C symbols of libOstrel.so. A handle is returned as a pointer-sized integer.
#include <stdint.h>

#ifdef _WIN32
#define OSTREL_CALL __stdcall
#define OSTREL_EXPORT
#else
#define OSTREL_CALL
#define OSTREL_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Number of attached devices; 0 when the driver can't be reached or refuses.
OSTREL_EXPORT int32_t OSTREL_CALL USB_GetDeviceCount(void);
// Unique identifier of the device at that index; -1 on failure.
OSTREL_EXPORT int32_t OSTREL_CALL USB_GetDeviceUniqueID(int32_t index);
// The control device, left open for the caller; INVALID_HANDLE_VALUE on failure.
OSTREL_EXPORT intptr_t OSTREL_CALL USB_OpenControlFile(void);
// The device of that identifier, for the caller to close; INVALID_HANDLE_VALUE on failure.
OSTREL_EXPORT intptr_t OSTREL_CALL USB_OpenDevice(int32_t uniqueId);

#ifdef __cplusplus
}
#endif
