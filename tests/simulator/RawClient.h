/*
 * Drives the simulated driver packet by packet over a Unix socket, so that tests can check single
 * replies, hang-ups and timing. The constructor connects, and open() has to come before other
 * requests, because the server drops a connection that starts with anything else. Requests go out
 * through send() and answers come in through receive(), which hands over whatever packet is next;
 * a reply left unread is therefore met by the following call. A wrong or absent reply is recorded
 * as a test failure and a fallback value is returned, so the test itself runs on.
 */
#pragma once
// A raw client of the driver protocol: one connection to one socket of a device folder,
// every wait bounded.
#include "platform/deviceio/DriverProtocol.h"
#include "simulator/model/Bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace sim::test {

using driver::Op;

// The frames the tests send, and the identity reply of the default test logger (type 1,
// firmware 20.98, battery 135, memory code 4).
inline const Bytes kIdentity{9, 0, 0, 0, 0, 0, 0, 0};
// Nine bytes answer the eight-byte request, which is why the tests read with a count of 9. The
// version stands in bytes 2 and 4, the battery in byte 6 and the memory code in byte 7.
inline const Bytes kIdentityReply{9, 1, 20, 0, 98, 0, 135, 4, 0};
inline const Bytes kClockRequest{8, 0, 0, 0, 0, 0, 0, 0};

// The meaning of arg depends on op: a status in the replies to open, ioctl and control, the
// caller's sequence number in a read reply.
struct Packet {
    Op op;
    uint32_t arg;
    Bytes payload;
};

// One handle: a connection to one socket of the device folder.
class Client {
public:
    // A failed connection is only noted, since some tests expect it; they ask connected().
    Client(const std::string& dir, const std::string& name)
    {
        // SOCK_SEQPACKET keeps packet boundaries, so one recv() yields one whole packet and its
        // length gives the payload size.
        fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = dir + "/" + name;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~Client() { close(fd_); }

    bool connected() const { return connected_; }

    void send(Op op, uint32_t arg, const Bytes& payload = {})
    {
        Bytes packet(sizeof(driver::Header));
        const driver::Header h{op, arg};
        std::memcpy(packet.data(), &h, sizeof h);
        packet.insert(packet.end(), payload.begin(), payload.end());
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a signal that would
        // end the test program. ASSERT_EQ leaves this function, not the calling test.
        ASSERT_EQ(::send(fd_, packet.data(), packet.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(packet.size()));
    }

    // Any bytes as one packet, well-formed or not.
    void sendRaw(const Bytes& packet) { ::send(fd_, packet.data(), packet.size(), MSG_NOSIGNAL); }

    // Every wait is bounded; nothing in the time given is an empty optional.
    std::optional<Packet> receive(int waitMs = 2000)
    {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0)
            return std::nullopt;
        uint8_t buffer[sizeof(driver::Header) + driver::kMaxPayload];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // This also covers 0 for a closed connection and -1 for an error, so the caller cannot
        // tell them from a timeout.
        if (n < static_cast<ssize_t>(sizeof(driver::Header)))
            return std::nullopt;
        driver::Header h;
        std::memcpy(&h, buffer, sizeof h);
        return Packet{h.op, h.arg, Bytes(buffer + sizeof h, buffer + n)};
    }

    // The driver has closed this connection.
    bool hungUp(int waitMs = 2000)
    {
        // A closed connection makes poll() return as well, and recv() then gives 0. If a packet is
        // waiting instead, it is consumed and the answer is false.
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0)
            return false;
        uint8_t b[16];
        return recv(fd_, b, sizeof b, MSG_DONTWAIT) == 0;
    }

    uint32_t open()
    {
        send(Op::Open, 0);
        const auto reply = receive();
        EXPECT_TRUE(reply && reply->op == Op::OpenReply);
        // UINT32_MAX stands for no reply.
        return reply ? reply->arg : UINT32_MAX;
    }

    void write(const Bytes& frame) { send(Op::Write, 0, frame); }

    // An empty optional means that no reply came; empty bytes mean that the driver completed the
    // read without data.
    std::optional<Bytes> read(uint32_t count, uint32_t timeoutMs, uint32_t sequence = 1)
    {
        requestRead(count, timeoutMs, sequence);
        // The client waits longer than the driver's own bound, 2050 ms for a 50 ms read, so that
        // the driver's empty reply still arrives.
        const auto reply = receive(static_cast<int>(timeoutMs) + 2000);
        EXPECT_TRUE(reply && reply->op == Op::ReadReply && reply->arg == sequence);
        if (!reply)
            return std::nullopt;
        return reply->payload;
    }

    // Does not wait, so a test can leave a read pending while it writes or cancels.
    void requestRead(uint32_t count, uint32_t timeoutMs, uint32_t sequence)
    {
        Bytes request(sizeof(driver::ReadRequest));
        const driver::ReadRequest r{count, timeoutMs};
        std::memcpy(request.data(), &r, sizeof r);
        send(Op::Read, sequence, request);
    }

    std::pair<uint32_t, Bytes> ioctl(uint32_t code, uint32_t input)
    {
        Bytes in(4);
        putLe(in.data(), input, 4);
        send(Op::Ioctl, code, in);
        const auto reply = receive();
        EXPECT_TRUE(reply && reply->op == Op::IoctlReply);
        return reply ? std::pair{reply->arg, reply->payload} : std::pair{UINT32_MAX, Bytes{}};
    }

    std::pair<uint32_t, std::string> control(const std::string& text)
    {
        send(Op::Control, 0, Bytes(text.begin(), text.end()));
        const auto reply = receive();
        EXPECT_TRUE(reply && reply->op == Op::ControlReply);
        return reply ? std::pair{reply->arg, std::string(reply->payload.begin(), reply->payload.end())}
                     : std::pair{UINT32_MAX, std::string{}};
    }

private:
    int fd_;
    bool connected_ = false;
};

} // namespace sim::test
