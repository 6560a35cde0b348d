/*
 * Runs a Unix-domain socket server inside the test process, with one thread per device that polls
 * a wake pipe, a listening socket and the accepted connections. Each incoming packet is split into
 * header and payload, then either answered here (Open) or logged under a mutex and passed to the
 * answer function, whose packets go back on the same connection. Tests read the log from their own
 * thread, woken by a condition variable. The folder must exist before a device binds its socket in
 * it.
 */
#include "tests/platform/deviceio/FakeDevice.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace test {
namespace {

std::string MakeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavro-devices-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the same string then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void SendPacket(int fd, const Packet& packet)
{
    // Header and payload go out in one send because each send on a SOCK_SEQPACKET socket is one
    // message.
    std::vector<uint8_t> bytes(sizeof(driver::Header) + packet.payload.size());
    const driver::Header header{packet.op, packet.arg};
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!packet.payload.empty())
        std::memcpy(bytes.data() + sizeof header, packet.payload.data(), packet.payload.size());
    // With MSG_NOSIGNAL, a client that has already hung up causes an ignored error instead of a
    // SIGPIPE that would end the test process.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

} // namespace

TemporaryDeviceFolder::TemporaryDeviceFolder(const char* readTimeoutMs)
    : path_(MakeFolder()), deviceDir_(driver::kDeviceDirVariable, path_),
      readTimeout_(driver::kReadTimeoutVariable, readTimeoutMs)
{
}

TemporaryDeviceFolder::~TemporaryDeviceFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

FakeDevice::FakeDevice(const std::string& folder, const std::string& name, Answer answer)
    : path_(folder + "/" + name), answer_(std::move(answer))
{
    listener_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0 || pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot serve " + path_);
    // Started last, so Serve finds the listener and the pipe ready, and clients can connect once
    // the constructor returns.
    thread_ = std::thread(&FakeDevice::Serve, this);
}

FakeDevice::~FakeDevice()
{
    // Serve polls without a timeout, so this byte is what ends its wait.
    const char stop = 0;
    (void)!write(wake_[1], &stop, 1);
    // Join before closing: the thread still uses these descriptors until Serve returns.
    thread_.join();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
    unlink(path_.c_str());
}

std::vector<Packet> FakeDevice::received(std::size_t count) const
{
    std::unique_lock lock(mutex_);
    // A count of 0 returns at once; on timeout the caller gets whatever has arrived, possibly
    // fewer than count.
    arrived_.wait_for(lock, std::chrono::seconds(1), [&] { return received_.size() >= count; });
    return received_;
}

void FakeDevice::Serve()
{
    // Slots 0 and 1 stay fixed; connections start at index 2.
    std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (;;) {
        if (poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents != 0)
            break;
        if (watched[1].revents & POLLIN) {
            if (const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); connection >= 0)
                watched.push_back({connection, POLLIN, 0});
        }
        // A connection accepted just above has revents 0, so it is first read after the next poll.
        for (std::size_t i = 2; i < watched.size();) {
            if (watched[i].revents == 0) {
                ++i;
                continue;
            }
            uint8_t buffer[sizeof(driver::Header) + driver::kMaxPayload];
            const ssize_t got = recv(watched[i].fd, buffer, sizeof buffer, 0);
            // Covers hang-up (0), error (-1) and a message too short for a header. After the
            // erase, i already points at the next connection.
            if (got < static_cast<ssize_t>(sizeof(driver::Header))) {
                close(watched[i].fd);
                watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            driver::Header header;
            std::memcpy(&header, buffer, sizeof header);
            Packet packet{header.op, header.arg, std::vector<uint8_t>(buffer + sizeof header, buffer + got)};
            if (packet.op == driver::Op::Open) {
                ++opens_;
                SendPacket(watched[i].fd, Packet{driver::Op::OpenReply, openStatus_, {}});
            } else {
                {
                    // Logged before answering, so a client holding a reply can count on finding
                    // its request in received(). The lock is released before answer_ runs.
                    std::lock_guard lock(mutex_);
                    received_.push_back(packet);
                }
                arrived_.notify_all();
                for (const Packet& reply : answer_(packet))
                    SendPacket(watched[i].fd, reply);
            }
            ++i;
        }
    }
    for (std::size_t i = 2; i < watched.size(); ++i)
        close(watched[i].fd);
}

Packet IoctlAnswer(uint32_t status, std::vector<uint8_t> output)
{
    return Packet{driver::Op::IoctlReply, status, std::move(output)};
}

Packet ReadAnswer(uint32_t sequence, std::vector<uint8_t> bytes)
{
    return Packet{driver::Op::ReadReply, sequence, std::move(bytes)};
}

std::vector<uint8_t> LittleEndian(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    // Lowest byte first: 258 gives 2, 1, 0, 0, and -2 gives 254, 255, 255, 255.
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 24)};
}

int ClientDescriptorCount()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_un local{};
        socklen_t size = sizeof local;
        // Files and pipes fail with ENOTSOCK and are counted, including the descriptor this
        // directory listing itself holds open.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) {
            // Closed by the driver's thread since it was listed.
            count += errno == EBADF ? 0 : 1;
            continue;
        }
        // An unnamed client socket reports only the address family, so its size does not exceed
        // sizeof(sa_family_t).
        const bool driverSide =
            local.sun_family == AF_UNIX && size > sizeof(sa_family_t) && local.sun_path[0] != '\0';
        count += driverSide ? 0 : 1;
    }
    return count;
}

} // namespace test
