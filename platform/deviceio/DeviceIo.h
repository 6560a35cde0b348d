#pragma once
// The Win32 file and device calls that Ostrel and the link make, on Linux. A device
// path \\.\NAME is the SOCK_SEQPACKET socket NAME in the device folder, served by the
// driver daemon (docs/driver-protocol.md). A handle is the connection's descriptor.
//
// The layer keeps no table of handles: Ostrel's copy of it opens a handle and the
// program's copy reads, writes and closes it, so every call works out from the
// descriptor alone whether it is one of ours.
#include <cstdint>
#include <string>

namespace platform {

using Handle = std::intptr_t;
inline constexpr Handle kInvalidHandle = -1; // INVALID_HANDLE_VALUE; 0 stands for a closed handle

// The Win32 error codes this layer sets; the driver may send others.
inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_INVALID_FUNCTION = 1;
inline constexpr uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr uint32_t ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr uint32_t ERROR_SHARING_VIOLATION = 32;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_SEM_TIMEOUT = 121;
inline constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr uint32_t ERROR_IO_PENDING = 997;
inline constexpr uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;

// Opens \\.\NAME for reading and writing, share mode 0, existing only, synchronous.
// kInvalidHandle on failure: ERROR_FILE_NOT_FOUND for any other path and when no
// driver serves the name; ERROR_ACCESS_DENIED when the device folder is not a private
// directory of this user, the name in it is not a socket, or the driver runs as
// another user than this one or root (the reason goes to stderr once); else the
// driver's refusal code.
Handle CreateFileA(const char* path);

bool DeviceIoControl(Handle handle, uint32_t code, const void* in, uint32_t inSize, void* out,
                     uint32_t outSize, uint32_t* bytesReturned);

// Hands the bytes to the driver; a write the device rejects shows at the next read.
bool WriteFile(Handle handle, const void* data, uint32_t size, uint32_t* written);

// Waits at most the read bound ($NORVANE_READ_TIMEOUT_MS, default 2000 ms). A device
// that stays silent completes the read successfully with 0 bytes, as the driver does.
bool ReadFile(Handle handle, void* buffer, uint32_t size, uint32_t* read);

bool CancelIo(Handle handle);
bool CloseHandle(Handle handle);

// The calling thread's last error. Each call above sets it to 0 first, as the system's
// device calls leave it after a success, so it tells only what the latest call met.
uint32_t GetLastError();
void SetLastError(uint32_t code);

// The system text of a code, ending in CR LF as Windows gives it; empty when there is none.
std::string FormatMessageA(uint32_t code);

} // namespace platform
