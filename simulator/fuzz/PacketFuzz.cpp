// libFuzzer target: any packets, on a few connections at once, against the driver's
// server (the in-process simulator). Each input is a series of chunks: one byte naming
// the connection (0, 1 and 3 a device object, 2 the control device; bit 7 set: send Open
// on it first), two bytes of length (little-endian), then that many bytes sent as one
// packet. After each input the server must still answer the control device; a crash, a
// sanitizer report or a server that no longer answers is a finding.
#include "platform/deviceio/DeviceIo.h"
#include "platform/deviceio/DriverProtocol.h"
#include "simulator/InProcessSimulator.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kConnections = 4;

sim::InProcessSimulator& Simulator()
{
    static sim::InProcessSimulator* simulator = [] {
        setenv(driver::kReadTimeoutVariable, "200", 1);
        auto* s = new sim::InProcessSimulator;
        s->addScenarioText(R"(<scenario><logger id="0x1A2B"><records>
          <curve start="1000" period="8" duration="200" noise="2"/></records></logger></scenario>)");
        return s;
    }();
    return *simulator;
}

int Connect(const std::string& name)
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = Simulator().deviceDir() + "/" + name;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    sim::InProcessSimulator& simulator = Simulator();
    std::array<int, kConnections> fds;
    for (std::size_t i = 0; i < kConnections; ++i)
        fds[i] =
            Connect(i == 2 ? driver::kControlDeviceName : std::string(driver::kDevicePrefix) + "00001A2B");
    std::array<bool, kConnections> opened{};
    std::size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t which = data[at];
        const std::size_t length =
            std::min<std::size_t>(data[at + 1] | std::size_t{data[at + 2]} << 8, size - at - 3);
        at += 3;
        const std::size_t c = which % kConnections;
        if (fds[c] >= 0) {
            if ((which & 0x80) && !opened[c]) {
                const driver::Header open{driver::Op::Open, 0};
                send(fds[c], &open, sizeof open, MSG_NOSIGNAL);
                opened[c] = true;
            }
            send(fds[c], data + at, length, MSG_NOSIGNAL);
        }
        at += length;
    }
    for (const int fd : fds)
        if (fd >= 0)
            close(fd);

    // Whatever the input did to the rack, the next one starts from a logger in place.
    simulator.control("clear 1A2B");
    simulator.control("replug 1A2B");
    simulator.clearExchangeLog(0x1A2B); // kept in memory by the in-process simulator
    const platform::Handle control = platform::CreateFileA(driver::kControlDevicePath);
    uint8_t count[4] = {};
    uint32_t returned = 0;
    if (control == platform::kInvalidHandle ||
        !platform::DeviceIoControl(control, driver::kIoctlDeviceCount, count, 4, count, 4, &returned) ||
        returned != 4 || count[0] != 1)
        std::abort(); // the server no longer serves
    platform::CloseHandle(control);
    return 0;
}
