// Vektil, the stand-in for the firmware programming tool: takes the tool's command line,
// checks the Intel HEX file and tells the simulator that the logger of that USB
// identifier now runs the file's version, with its serial number cleared, as
// programming new firmware leaves it. Exit 0 when done; 1 with a message otherwise.
#include "platform/deviceio/DriverProtocol.h"
#include "simulator/vektil/ProgrammingTool.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 5000;

// One packet out, one of the expected op back within the wait.
std::string exchange(int fd, driver::Op op, const std::string& payload, driver::Op expected, uint32_t& arg)
{
    std::string packet(sizeof(driver::Header), '\0');
    const driver::Header h{op, 0};
    std::memcpy(packet.data(), &h, sizeof h);
    packet += payload;
    if (send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(packet.size()))
        throw std::runtime_error("the driver does not take requests");
    pollfd p{fd, POLLIN, 0};
    char buffer[sizeof(driver::Header) + driver::kMaxPayload];
    if (poll(&p, 1, kWaitMs) <= 0)
        throw std::runtime_error("the driver did not answer");
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    driver::Header reply{};
    if (n < static_cast<ssize_t>(sizeof reply))
        throw std::runtime_error("the driver closed the connection");
    std::memcpy(&reply, buffer, sizeof reply);
    if (reply.op != expected)
        throw std::runtime_error("unexpected answer from the driver");
    arg = reply.arg;
    return std::string(buffer + sizeof reply, static_cast<std::size_t>(n) - sizeof reply);
}

// A control command to the simulator's control device.
void control(const std::string& command)
{
    const std::string path = driver::DeviceFolder() + "/" + driver::kControlDeviceName;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        throw std::runtime_error("the device folder path is too long");
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("no driver serves " + path);
    }
    try {
        uint32_t arg = 0;
        exchange(fd, driver::Op::Open, {}, driver::Op::OpenReply, arg);
        if (arg != 0)
            throw std::runtime_error("the control device refused the connection");
        const std::string answer = exchange(fd, driver::Op::Control, command, driver::Op::ControlReply, arg);
        if (arg != 0)
            throw std::runtime_error("the simulator refused '" + command + "': " + answer);
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the firmware file " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    try {
        const vektil::ToolRequest request = vektil::parseCommandLine(line);
        if (const auto fault = vektil::checkIntelHex(readFile(request.firmware)))
            throw std::runtime_error(request.firmware + ": " + *fault);
        const vektil::VersionBytes v = vektil::versionFromFileName(request.firmware);
        char id[16];
        std::snprintf(id, sizeof id, "%08X", request.uniqueId);
        control("firmware " + std::string(id) + " high=" + std::to_string(v.high) +
                " low=" + std::to_string(v.low));
        std::cout << "Vektil: " << request.firmware << " programmed into " << id << '\n';
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "Vektil: " << error.what() << '\n';
        return 1;
    }
}
