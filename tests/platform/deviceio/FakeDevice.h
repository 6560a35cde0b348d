#pragma once
// A scripted driver for tests of the device I/O layer and Ostrel: each FakeDevice
// serves one socket name in a temporary device folder from its own thread, answers
// Open itself and hands every other packet to the test's answer function, which
// returns the packets to send back on that connection.
#include "platform/deviceio/DriverProtocol.h"
#include "tests/support/ScopedEnv.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test {

struct Packet {
    driver::Op op{};
    uint32_t arg = 0;
    std::vector<uint8_t> payload;
};

// A fresh folder named in NORVANE_DEVICE_DIR, with a short read bound; both
// variables come back as they were when it goes.
class TemporaryDeviceFolder {
public:
    explicit TemporaryDeviceFolder(const char* readTimeoutMs = "200");
    ~TemporaryDeviceFolder();
    TemporaryDeviceFolder(const TemporaryDeviceFolder&) = delete;
    TemporaryDeviceFolder& operator=(const TemporaryDeviceFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    testsupport::ScopedEnv deviceDir_;
    testsupport::ScopedEnv readTimeout_;
};

class FakeDevice {
public:
    using Answer = std::function<std::vector<Packet>(const Packet& received)>;

    FakeDevice(const std::string& folder, const std::string& name, Answer answer);
    ~FakeDevice(); // hangs up every connection and removes the socket
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    // The code the next opens get: 0 accepts, anything else refuses with it.
    void setOpenStatus(uint32_t code) { openStatus_ = code; }
    // Everything received but Open, in order; waits up to a second for `count` packets.
    std::vector<Packet> received(std::size_t count = 0) const;
    int opens() const { return opens_; }

private:
    void Serve();

    std::string path_;
    Answer answer_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<uint32_t> openStatus_{0};
    std::atomic<int> opens_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<Packet> received_;
    std::thread thread_;
};

// Answer helpers.
Packet IoctlAnswer(uint32_t status, std::vector<uint8_t> output = {});
Packet ReadAnswer(uint32_t sequence, std::vector<uint8_t> bytes);
std::vector<uint8_t> LittleEndian(int32_t value);

// The descriptors open in this process now, but for the driver's: a driver serving
// from a thread of the test closes its end of a connection in its own time, and its
// sockets, unlike a client's, carry the socket's name.
int ClientDescriptorCount();

} // namespace test
