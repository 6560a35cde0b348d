#include "platform/deviceio/DeviceIo.h"

#include "platform/deviceio/DriverProtocol.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <set>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// Initial-exec: four bytes of the static TLS block even in the dlopen'ed libOstrel.so, so
// that unloading the library leaves no dynamic TLS block behind (which the leak checker
// cannot scan) and reaching it costs no __tls_get_addr call.
thread_local uint32_t lastError __attribute__((tls_model("initial-exec"))) = ERROR_SUCCESS;

// Process-wide, so a late reply on a connection never matches a newer read on it.
std::atomic<uint32_t> nextReadSequence{1};

constexpr std::string_view kDeviceNamespace = driver::kDeviceNamespace;

struct Packet {
    driver::Header header{};
    uint32_t size = 0;
    unsigned char payload[driver::kMaxPayload];
};

bool Fail(uint32_t code)
{
    lastError = code;
    return false;
}

uint32_t ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ECONNREFUSED: // a socket left behind by a daemon that is gone
        return ERROR_FILE_NOT_FOUND;
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EAGAIN:
        return ERROR_SEM_TIMEOUT;
    case EPIPE:
    case ECONNRESET:
    case ENOTCONN:
        return ERROR_DEVICE_NOT_CONNECTED;
    default:
        return ERROR_GEN_FAILURE;
    }
}

// NAME of \\.\NAME, or empty. A name that could leave the device folder is no name.
std::string_view DeviceName(const char* path)
{
    if (path == nullptr)
        return {};
    const std::string_view text(path);
    if (!text.starts_with(kDeviceNamespace))
        return {};
    const std::string_view name = text.substr(kDeviceNamespace.size());
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
        return {};
    return name;
}

// One of ours: a SOCK_SEQPACKET Unix socket connected to a named peer, which only a
// driver's listening socket gives. Anything else, stdin included, is left untouched.
bool IsDeviceSocket(Handle handle)
{
    if (handle <= 0 || handle > INT_MAX)
        return false;
    const int fd = static_cast<int>(handle);
    int type = 0;
    socklen_t typeSize = sizeof type;
    if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_SEQPACKET)
        return false;
    sockaddr_un peer{};
    socklen_t peerSize = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
        return false;
    return peer.sun_family == AF_UNIX && peerSize > offsetof(sockaddr_un, sun_path) &&
           peer.sun_path[0] != '\0';
}

bool Send(int fd, driver::Op op, uint32_t arg, const void* payload, uint32_t size)
{
    driver::Header header{op, arg};
    iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(payload), size}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = size > 0 ? 2 : 1;
    if (sendmsg(fd, &message, MSG_NOSIGNAL) < 0)
        return Fail(ErrorFromErrno(errno));
    return true;
}

using Clock = std::chrono::steady_clock;

// The driver is a local daemon that answers within tens of microseconds: looking again
// for that long before sleeping saves a wake-up, which costs about as much as the
// rest of the exchange.
constexpr std::chrono::microseconds kLookBeforeSleeping{50};

int WaitReadable(int fd, Clock::time_point deadline)
{
    pollfd waiting{fd, POLLIN, 0};
    const Clock::time_point stopLooking = std::min(deadline, Clock::now() + kLookBeforeSleeping);
    int ready = 0;
    while ((ready = poll(&waiting, 1, 0)) == 0 && Clock::now() < stopLooking) {
    }
    if (ready != 0)
        return ready;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return poll(&waiting, 1, static_cast<int>(std::max<decltype(left)>(left, 0)));
}

// Waits until the deadline for the packet `op` (with `arg` when given) and drops any
// other: the reply to a read given up earlier arrives late and must not count.
uint32_t Await(int fd, driver::Op op, std::optional<uint32_t> arg, uint32_t timeoutMs, Packet& packet)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int ready = WaitReadable(fd, deadline);
        if (ready < 0 && errno != EINTR)
            return ErrorFromErrno(errno);
        if (ready == 0)
            return ERROR_SEM_TIMEOUT;
        if (ready < 0)
            continue;
        iovec parts[2] = {{&packet.header, sizeof packet.header}, {packet.payload, sizeof packet.payload}};
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = 2;
        const ssize_t got = recvmsg(fd, &message, MSG_DONTWAIT);
        if (got == 0)
            return ERROR_DEVICE_NOT_CONNECTED;
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return ErrorFromErrno(errno);
        }
        // A packet longer than the largest message was cut by the kernel: not a message.
        const bool malformed =
            static_cast<size_t>(got) < sizeof packet.header || (message.msg_flags & MSG_TRUNC);
        if (malformed || packet.header.op != op || (arg && packet.header.arg != *arg)) {
            // Bounded even when a driver floods the connection.
            if (Clock::now() >= deadline)
                return ERROR_SEM_TIMEOUT;
            continue;
        }
        packet.size = static_cast<uint32_t>(got - static_cast<ssize_t>(sizeof packet.header));
        return ERROR_SUCCESS;
    }
}

// Keeps device handles off 0, which the link takes for "closed", and off the other
// standard streams.
int AboveStandardStreams(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    errno = error;
    return moved;
}

Handle Refuse(int fd, uint32_t code)
{
    close(fd);
    lastError = code;
    return kInvalidHandle;
}

// Says once per process why a device folder, entry or driver was refused, so that a
// technician or an administrator can see it: the program itself only sees "access denied".
void Explain(const std::string& reason)
{
    static std::mutex mutex;
    static std::set<std::string> said;
    const std::lock_guard lock(mutex);
    if (said.insert(reason).second)
        std::fprintf(stderr, "device I/O: %s; access denied\n", reason.c_str());
}

std::string ModeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Another local user must not be able to serve our loggers: the folder is a real
// directory of ours that nobody else may write into, the entry is a socket in it.
uint32_t CheckFolderAndEntry(const std::string& folder, const std::string& socketPath, std::string_view name)
{
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0)
        return ErrorFromErrno(errno);
    const std::string where = "the device folder " + folder;
    if (!S_ISDIR(st.st_mode)) {
        Explain(where + (S_ISLNK(st.st_mode) ? " is a symbolic link" : " is not a directory"));
        return ERROR_ACCESS_DENIED;
    }
    if (st.st_uid != geteuid()) {
        Explain(where + " belongs to user " + std::to_string(st.st_uid) + ", not to user " +
                std::to_string(geteuid()));
        return ERROR_ACCESS_DENIED;
    }
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        Explain(where + " may be written by other users (mode " + ModeText(st.st_mode) + ")");
        return ERROR_ACCESS_DENIED;
    }
    if (lstat(socketPath.c_str(), &st) != 0)
        return ErrorFromErrno(errno);
    if (!S_ISSOCK(st.st_mode)) {
        Explain(std::string(name) + " in " + where +
                (S_ISLNK(st.st_mode) ? " is a symbolic link" : " is not a socket"));
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

// The driver runs as this user or as root; anyone else would see every frame.
uint32_t CheckPeer(int fd, const std::string& folder, std::string_view name)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return ErrorFromErrno(errno);
    if (peer.uid == geteuid() || peer.uid == 0)
        return ERROR_SUCCESS;
    Explain("the driver serving " + std::string(name) + " in the device folder " + folder + " runs as user " +
            std::to_string(peer.uid) + ", not as user " + std::to_string(geteuid()) + " or root");
    return ERROR_ACCESS_DENIED;
}

} // namespace

Handle CreateFileA(const char* path)
{
    lastError = ERROR_SUCCESS;
    const std::string_view name = DeviceName(path);
    if (name.empty()) {
        lastError = ERROR_FILE_NOT_FOUND;
        return kInvalidHandle;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string folder = driver::DeviceFolder();
    const std::string socketPath = folder + "/" + std::string(name);
    if (socketPath.size() >= sizeof address.sun_path) {
        lastError = ERROR_PATH_NOT_FOUND;
        return kInvalidHandle;
    }
    if (const uint32_t refused = CheckFolderAndEntry(folder, socketPath, name); refused != ERROR_SUCCESS) {
        lastError = refused;
        return kInvalidHandle;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);

    const int fd = AboveStandardStreams(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (fd < 0) {
        lastError = ErrorFromErrno(errno);
        return kInvalidHandle;
    }
    // Bounds connect (a driver whose backlog is full) and every later send.
    const uint32_t timeoutMs = driver::ReadTimeoutMs();
    const timeval sendBound{static_cast<time_t>(timeoutMs / 1000),
                            static_cast<suseconds_t>(timeoutMs % 1000 * 1000)};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendBound, sizeof sendBound);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Refuse(fd, ErrorFromErrno(errno));
    if (const uint32_t refused = CheckPeer(fd, folder, name); refused != ERROR_SUCCESS)
        return Refuse(fd, refused);
    if (!Send(fd, driver::Op::Open, 0, nullptr, 0))
        return Refuse(fd, lastError);
    Packet reply;
    if (const uint32_t status = Await(fd, driver::Op::OpenReply, std::nullopt, timeoutMs, reply);
        status != ERROR_SUCCESS)
        return Refuse(fd, status);
    if (reply.header.arg != ERROR_SUCCESS)
        return Refuse(fd, reply.header.arg);
    return fd;
}

bool DeviceIoControl(Handle handle, uint32_t code, const void* in, uint32_t inSize, void* out,
                     uint32_t outSize, uint32_t* bytesReturned)
{
    lastError = ERROR_SUCCESS;
    if (bytesReturned != nullptr)
        *bytesReturned = 0;
    if (!IsDeviceSocket(handle))
        return Fail(ERROR_INVALID_HANDLE);
    if (inSize > driver::kMaxPayload || (inSize > 0 && in == nullptr) || (outSize > 0 && out == nullptr))
        return Fail(ERROR_INVALID_PARAMETER);
    const int fd = static_cast<int>(handle);
    if (!Send(fd, driver::Op::Ioctl, code, in, inSize))
        return false;
    Packet reply;
    if (const uint32_t status =
            Await(fd, driver::Op::IoctlReply, std::nullopt, driver::ReadTimeoutMs(), reply);
        status != ERROR_SUCCESS)
        return Fail(status);
    if (reply.header.arg != ERROR_SUCCESS)
        return Fail(reply.header.arg);
    if (reply.size > outSize)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (reply.size > 0)
        std::memcpy(out, reply.payload, reply.size);
    if (bytesReturned != nullptr)
        *bytesReturned = reply.size;
    return true;
}

bool WriteFile(Handle handle, const void* data, uint32_t size, uint32_t* written)
{
    lastError = ERROR_SUCCESS;
    if (written != nullptr)
        *written = 0;
    if (!IsDeviceSocket(handle))
        return Fail(ERROR_INVALID_HANDLE);
    if (size > driver::kMaxPayload || (size > 0 && data == nullptr))
        return Fail(ERROR_INVALID_PARAMETER);
    if (!Send(static_cast<int>(handle), driver::Op::Write, 0, data, size))
        return false;
    if (written != nullptr)
        *written = size;
    return true;
}

bool ReadFile(Handle handle, void* buffer, uint32_t size, uint32_t* read)
{
    lastError = ERROR_SUCCESS;
    if (read != nullptr)
        *read = 0;
    if (!IsDeviceSocket(handle))
        return Fail(ERROR_INVALID_HANDLE);
    if (size > 0 && buffer == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
    const int fd = static_cast<int>(handle);
    const uint32_t sequence = nextReadSequence.fetch_add(1, std::memory_order_relaxed);
    const driver::ReadRequest request{std::min(size, driver::kMaxPayload), driver::ReadTimeoutMs()};
    if (!Send(fd, driver::Op::Read, sequence, &request, sizeof request))
        return false;
    Packet reply;
    const uint32_t status = Await(fd, driver::Op::ReadReply, sequence, request.timeoutMs, reply);
    if (status == ERROR_SEM_TIMEOUT) {
        // A silent device: the read completes empty, and the driver forgets it.
        Send(fd, driver::Op::Cancel, 0, nullptr, 0);
        lastError = ERROR_SUCCESS;
        return true;
    }
    if (status != ERROR_SUCCESS)
        return Fail(status);
    const uint32_t count = std::min(size, reply.size);
    if (count > 0)
        std::memcpy(buffer, reply.payload, count);
    if (read != nullptr)
        *read = count;
    return true;
}

bool CancelIo(Handle handle)
{
    lastError = ERROR_SUCCESS;
    if (!IsDeviceSocket(handle))
        return Fail(ERROR_INVALID_HANDLE);
    return Send(static_cast<int>(handle), driver::Op::Cancel, 0, nullptr, 0);
}

bool CloseHandle(Handle handle)
{
    lastError = ERROR_SUCCESS;
    if (!IsDeviceSocket(handle))
        return Fail(ERROR_INVALID_HANDLE);
    close(static_cast<int>(handle));
    return true;
}

uint32_t GetLastError()
{
    return lastError;
}

void SetLastError(uint32_t code)
{
    lastError = code;
}

std::string FormatMessageA(uint32_t code)
{
    struct Text {
        uint32_t code;
        const char* text;
    };
    static constexpr Text kTexts[] = {
        {ERROR_SUCCESS, "The operation completed successfully."},
        {ERROR_INVALID_FUNCTION, "Incorrect function."},
        {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
        {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
        {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
        {ERROR_ACCESS_DENIED, "Access is denied."},
        {ERROR_INVALID_HANDLE, "The handle is invalid."},
        {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
        {ERROR_SHARING_VIOLATION,
         "The process cannot access the file because it is being used by another process."},
        {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
        {ERROR_SEM_TIMEOUT, "The semaphore timeout period has expired."},
        {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
        {ERROR_IO_PENDING, "Overlapped I/O operation is in progress."},
        {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected."},
    };
    for (const Text& entry : kTexts) {
        if (entry.code == code)
            return std::string(entry.text) + "\r\n";
    }
    return {};
}

} // namespace platform
