#pragma once
// Wire format between the device I/O layer and the driver daemon (tavro-sim today,
// a USB bridge tomorrow). Every device path \\.\NAME is a SOCK_SEQPACKET Unix socket
// NAME in the device folder; one connection is one handle. Each message is one
// packet: a Header followed by its payload. Integers are in host byte order (both
// ends run on the same machine). docs/driver-protocol.md describes the exchanges.
#include "platform/deviceio/DriverNames.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace driver {

enum class Op : uint32_t {
    Open = 1,         // client -> driver: first packet of a connection; answered by OpenReply
    OpenReply = 2,    // driver -> client: arg = 0 (opened) or a Win32 error code
    Ioctl = 3,        // client -> driver: arg = control code, payload = input bytes
    IoctlReply = 4,   // driver -> client: arg = 0 or a Win32 error code, payload = output bytes
    Write = 5,        // client -> driver: payload = the bytes written; never answered
    Read = 6,         // client -> driver: arg = sequence number, payload = ReadRequest
    ReadReply = 7,    // driver -> client: arg = the read's sequence number, payload = bytes read (maybe none)
    Cancel = 8,       // client -> driver: drop the pending read of this connection; never answered
    Control = 9,      // client -> driver: arg = 0, payload = a text command (simulator control)
    ControlReply = 10 // driver -> client: arg = 0 (done) or 1 (refused), payload = a text answer
};

struct Header {
    Op op;
    uint32_t arg;
};

struct ReadRequest {
    uint32_t count;     // bytes asked for
    uint32_t timeoutMs; // the client stops waiting after this long; the driver may answer empty sooner
};

// Largest payload of one packet; a read asking for more gets at most this much.
inline constexpr uint32_t kMaxPayload = 4096;

// Settings shared by both ends.
inline constexpr const char* kDeviceDirVariable = "NORVANE_DEVICE_DIR";
inline constexpr const char* kReadTimeoutVariable = "NORVANE_READ_TIMEOUT_MS";
inline constexpr uint32_t kDefaultReadTimeoutMs = 2000;

// The read bound in milliseconds, read at each call: $NORVANE_READ_TIMEOUT_MS, the
// default when it is not a whole number. Below 1 it is 1: a socket time limit of 0
// would mean no limit at all.
inline uint32_t ReadTimeoutMs()
{
    const char* text = std::getenv(kReadTimeoutVariable);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text == nullptr || !(digit(text[0]) || (text[0] == '-' && digit(text[1]))))
        return kDefaultReadTimeoutMs;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (*end != '\0')
        return kDefaultReadTimeoutMs;
    if (errno == ERANGE)
        return value < 0 ? 1 : INT_MAX;
    if (value < 1)
        return 1;
    return value > INT_MAX ? INT_MAX : static_cast<uint32_t>(value);
}

// The folder that holds the driver's sockets: $NORVANE_DEVICE_DIR, else
// $XDG_RUNTIME_DIR/norvane, else /tmp/norvane-<uid>. Empty variables count as unset.
inline std::string DeviceFolder()
{
    if (const char* dir = std::getenv(kDeviceDirVariable); dir != nullptr && *dir != '\0')
        return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return std::string(runtime) + "/norvane";
    return "/tmp/norvane-" + std::to_string(getuid());
}

} // namespace driver
