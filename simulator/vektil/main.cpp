// Vektil, the stand-in for the firmware programming tool: takes the tool's command line,
// checks the Intel HEX file and tells the simulator that the logger of that USB
// identifier now runs the file's version; the simulator keeps or clears its serial
// number as programming that version does. Exit 0 when done; 1 with a message otherwise.
#include "foundation/RegularFile.h"
#include "platform/deviceio/DeviceIo.h"
#include "platform/deviceio/DriverProtocol.h"
#include "simulator/vektil/ProgrammingTool.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>

namespace {

constexpr int kWaitMs = 5000;

// A control command to the simulator, on a handle of its control device (opened by the
// device I/O layer, which checks the folder and the driver as the program does).
void control(const std::string& command)
{
    const platform::Handle h = platform::CreateFileA(driver::kControlDevicePath);
    if (h == platform::kInvalidHandle)
        throw std::runtime_error("no driver serves the control device (error " +
                                 std::to_string(platform::GetLastError()) + ")");
    const int fd = static_cast<int>(h);
    std::string packet(sizeof(driver::Header), '\0');
    const driver::Header request{driver::Op::Control, 0};
    std::memcpy(packet.data(), &request, sizeof request);
    packet += command;
    char buffer[sizeof(driver::Header) + driver::kMaxPayload];
    pollfd p{fd, POLLIN, 0};
    ssize_t n = -1;
    if (send(fd, packet.data(), packet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size()) &&
        poll(&p, 1, kWaitMs) > 0)
        n = recv(fd, buffer, sizeof buffer, 0);
    platform::CloseHandle(h);
    driver::Header reply{};
    if (n < static_cast<ssize_t>(sizeof reply))
        throw std::runtime_error("the driver did not answer the control request");
    std::memcpy(&reply, buffer, sizeof reply);
    if (reply.op != driver::Op::ControlReply || reply.arg != 0)
        throw std::runtime_error(
            "the simulator refused '" + command +
            "': " + std::string(buffer + sizeof reply, static_cast<std::size_t>(n) - sizeof reply));
}

// An Intel HEX image of the loggers' flash is well under a megabyte.
constexpr uint64_t kMaxFirmwareBytes = 16 << 20;

std::string readFirmware(const std::string& path)
{
    regularfile::Content content = regularfile::readAll(path, kMaxFirmwareBytes);
    if (!content.bytes)
        throw std::runtime_error("cannot read the firmware file " + path + ": " + content.error);
    return std::move(*content.bytes);
}

} // namespace

int main(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    try {
        const vektil::ToolRequest request = vektil::parseCommandLine(line);
        if (const auto fault = vektil::checkIntelHex(readFirmware(request.firmware)))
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
