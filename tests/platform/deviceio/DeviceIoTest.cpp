#include "platform/deviceio/DeviceIo.h"
#include "tests/platform/deviceio/FakeDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::Handle;
using test::FakeDevice;
using test::Packet;

constexpr const char* kName = "NRVN_DEV_00000001";
constexpr const char* kPath = "\\\\.\\NRVN_DEV_00000001";

class DeviceIoTest : public ::testing::Test {
protected:
    test::TemporaryDeviceFolder folder;
};

std::vector<Packet> Silent(const Packet&)
{
    return {};
}

// A device that answers every read with the bytes of the last write, reversed.
std::vector<Packet> Echo(std::vector<uint8_t>& last, const Packet& packet)
{
    if (packet.op == driver::Op::Write)
        last.assign(packet.payload.rbegin(), packet.payload.rend());
    if (packet.op == driver::Op::Read)
        return {test::ReadAnswer(packet.arg, last)};
    return {};
}

TEST_F(DeviceIoTest, OnlyDeviceNamespacePathsReachTheFolder)
{
    // The device folder is a subfolder here, so that a socket beside it shows that
    // leaving the folder is refused rather than missed.
    const std::string inner = folder.path() + "/inner";
    ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
    const testsupport::ScopedEnv innerFolder(driver::kDeviceDirVariable, inner);
    FakeDevice device(inner, kName, Silent);
    FakeDevice outside(folder.path(), "escape", Silent);
    const char* refused[] = {nullptr,
                             "",
                             "NRVN_DEV_00000001",
                             "\\\\.\\",
                             "\\\\.\\.",
                             "\\\\.\\..",
                             "//./NRVN_DEV_00000001",
                             "C:\\NRVN_DEV_00000001",
                             "\\\\?\\NRVN_DEV_00000001",
                             "\\\\.\\../escape",
                             "\\\\.\\..\\escape",
                             "\\\\.\\NRVN_DEV_00000002"};
    for (const char* path : refused) {
        platform::SetLastError(0);
        EXPECT_EQ(platform::CreateFileA(path), platform::kInvalidHandle) << (path ? path : "(null)");
        EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND) << (path ? path : "(null)");
    }
    EXPECT_EQ(outside.opens(), 0);
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    EXPECT_GT(handle, 2);
    EXPECT_EQ(device.opens(), 1);
    EXPECT_TRUE(platform::CloseHandle(handle));
}

TEST_F(DeviceIoTest, HandleIsNeverZeroEvenWithStdinClosed)
{
    const int savedStdin = dup(STDIN_FILENO);
    ASSERT_GE(savedStdin, 0);
    Handle handle = platform::kInvalidHandle;
    {
        // The driver's thread may take descriptor 0 for its end once ours has moved
        // away; it is gone before stdin comes back.
        FakeDevice device(folder.path(), kName, Silent);
        close(STDIN_FILENO);
        handle = platform::CreateFileA(kPath);
        EXPECT_TRUE(platform::CloseHandle(handle));
    }
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    EXPECT_GT(handle, STDERR_FILENO);
}

TEST_F(DeviceIoTest, MissingDaemonIsFileNotFound)
{
    const int before = test::ClientDescriptorCount();
    EXPECT_EQ(platform::CreateFileA(kPath), platform::kInvalidHandle);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
    {
        // A socket left behind by a daemon that has gone.
        FakeDevice device(folder.path(), kName, Silent);
    }
    EXPECT_EQ(platform::CreateFileA(kPath), platform::kInvalidHandle);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(test::ClientDescriptorCount(), before);
}

TEST_F(DeviceIoTest, OpenRefusedByTheDriverGivesItsCodeAndLeavesNoDescriptor)
{
    FakeDevice device(folder.path(), kName, Silent);
    device.setOpenStatus(platform::ERROR_ACCESS_DENIED);
    const int before = test::ClientDescriptorCount();
    EXPECT_EQ(platform::CreateFileA(kPath), platform::kInvalidHandle);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(test::ClientDescriptorCount(), before);
}

TEST_F(DeviceIoTest, IoControlCarriesCodeInputAndOutput)
{
    FakeDevice device(folder.path(), kName, [](const Packet& packet) {
        if (packet.arg == 0x220004)
            return std::vector<Packet>{test::IoctlAnswer(0, {0x2B, 0x1A, 0, 0})};
        return std::vector<Packet>{test::IoctlAnswer(platform::ERROR_INVALID_FUNCTION)};
    });
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    uint8_t buffer[4] = {7, 0, 0, 0};
    uint32_t returned = 99;
    ASSERT_TRUE(platform::DeviceIoControl(handle, 0x220004, buffer, 4, buffer, 4, &returned));
    EXPECT_EQ(returned, 4u);
    EXPECT_EQ(buffer[0], 0x2B);
    EXPECT_EQ(buffer[1], 0x1A);
    const std::vector<Packet> seen = device.received(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, driver::Op::Ioctl);
    EXPECT_EQ(seen[0].payload, (std::vector<uint8_t>{7, 0, 0, 0}));

    EXPECT_FALSE(platform::DeviceIoControl(handle, 0x220008, buffer, 4, buffer, 4, &returned));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_FUNCTION);
    EXPECT_EQ(returned, 0u);
    // More output than the caller's buffer holds.
    EXPECT_FALSE(platform::DeviceIoControl(handle, 0x220004, buffer, 4, buffer, 2, &returned));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INSUFFICIENT_BUFFER);
    platform::CloseHandle(handle);
}

TEST_F(DeviceIoTest, WriteThenReadIsOneExchange)
{
    std::vector<uint8_t> last;
    FakeDevice device(folder.path(), kName, [&last](const Packet& packet) { return Echo(last, packet); });
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    const uint8_t frame[] = {1, 2, 3};
    uint32_t written = 0;
    ASSERT_TRUE(platform::WriteFile(handle, frame, 3, &written));
    EXPECT_EQ(written, 3u);
    uint8_t reply[8] = {};
    uint32_t read = 0;
    ASSERT_TRUE(platform::ReadFile(handle, reply, 8, &read));
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(reply[0], 3);
    EXPECT_EQ(reply[2], 1);
    // The reply is cut to what the caller asked for.
    ASSERT_TRUE(platform::WriteFile(handle, frame, 3, &written));
    ASSERT_TRUE(platform::ReadFile(handle, reply, 2, &read));
    EXPECT_EQ(read, 2u);

    const std::vector<Packet> seen = device.received(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].op, driver::Op::Read);
    driver::ReadRequest request{};
    ASSERT_EQ(seen[1].payload.size(), sizeof request);
    std::memcpy(&request, seen[1].payload.data(), sizeof request);
    EXPECT_EQ(request.count, 8u);
    EXPECT_EQ(request.timeoutMs, 200u);
    platform::CloseHandle(handle);
}

TEST_F(DeviceIoTest, SilentDeviceCompletesTheReadEmptyAndItsLateReplyIsDropped)
{
    int reads = 0;
    uint32_t abandoned = 0;
    FakeDevice device(folder.path(), kName, [&](const Packet& packet) {
        if (packet.op != driver::Op::Read)
            return std::vector<Packet>{};
        if (++reads == 1) {
            abandoned = packet.arg;
            return std::vector<Packet>{};
        }
        // The first read's reply comes only now, ahead of the second's.
        return std::vector<Packet>{test::ReadAnswer(abandoned, {0xAA}), test::ReadAnswer(packet.arg, {0x55})};
    });
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    uint8_t reply[1] = {};
    uint32_t read = 7;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(platform::ReadFile(handle, reply, 1, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    const std::vector<Packet> afterTimeout = device.received(2);
    ASSERT_EQ(afterTimeout.size(), 2u);
    EXPECT_EQ(afterTimeout[1].op, driver::Op::Cancel);

    ASSERT_TRUE(platform::ReadFile(handle, reply, 1, &read));
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(reply[0], 0x55);
    platform::CloseHandle(handle);
}

TEST_F(DeviceIoTest, DriverGoneFailsReadsAndWritesWithoutSignal)
{
    auto device = std::make_unique<FakeDevice>(folder.path(), kName, Silent);
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    device.reset();
    uint8_t bytes[2] = {};
    uint32_t count = 5;
    EXPECT_FALSE(platform::ReadFile(handle, bytes, 2, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_FALSE(platform::WriteFile(handle, bytes, 2, &count));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_DEVICE_NOT_CONNECTED);
    // Still ours to close.
    EXPECT_TRUE(platform::CloseHandle(handle));
    EXPECT_EQ(fcntl(static_cast<int>(handle), F_GETFD), -1);
}

TEST_F(DeviceIoTest, CancelReachesTheDriver)
{
    FakeDevice device(folder.path(), kName, Silent);
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    EXPECT_TRUE(platform::CancelIo(handle));
    const std::vector<Packet> seen = device.received(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, driver::Op::Cancel);
    platform::CloseHandle(handle);
}

// Handles that are not device sockets: every call refuses them and the descriptor
// behind them stays open and untouched.
TEST(DeviceIoHandles, ForeignHandlesAreRefusedAndLeftAlone)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
    const Handle foreign[] = {
        0,      platform::kInvalidHandle,    STDIN_FILENO, STDERR_FILENO, pipeEnds[0], pair[0],
        999999, static_cast<Handle>(1) << 40};
    for (const Handle handle : foreign) {
        uint8_t bytes[4] = {};
        uint32_t count = 0;
        const auto refused = [&](bool result) {
            const bool ok = !result && platform::GetLastError() == platform::ERROR_INVALID_HANDLE;
            platform::SetLastError(0);
            return ok;
        };
        EXPECT_TRUE(refused(platform::WriteFile(handle, bytes, 4, &count))) << handle;
        EXPECT_TRUE(refused(platform::ReadFile(handle, bytes, 4, &count))) << handle;
        EXPECT_TRUE(refused(platform::DeviceIoControl(handle, 0x220000, bytes, 4, bytes, 4, &count)))
            << handle;
        EXPECT_TRUE(refused(platform::CancelIo(handle))) << handle;
        EXPECT_TRUE(refused(platform::CloseHandle(handle))) << handle;
    }
    for (const int fd : {STDIN_FILENO, pipeEnds[0], pair[0]})
        EXPECT_NE(fcntl(fd, F_GETFD), -1) << fd;
    // Nothing was written into the pair either.
    uint8_t probe;
    EXPECT_EQ(recv(pair[1], &probe, 1, MSG_DONTWAIT), -1);
    for (const int fd : {pipeEnds[0], pipeEnds[1], pair[0], pair[1]})
        close(fd);
}

TEST(DeviceIoErrors, LastErrorBelongsToTheThread)
{
    platform::SetLastError(platform::ERROR_SEM_TIMEOUT);
    uint32_t other = 1;
    std::thread([&] {
        other = platform::GetLastError();
        platform::SetLastError(platform::ERROR_ACCESS_DENIED);
    }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_SEM_TIMEOUT);
}

TEST(DeviceIoErrors, SystemTextsEndInCrLfAndUnknownCodesHaveNone)
{
    for (const uint32_t code :
         {platform::ERROR_FILE_NOT_FOUND, platform::ERROR_INVALID_HANDLE, platform::ERROR_ACCESS_DENIED,
          platform::ERROR_SEM_TIMEOUT, platform::ERROR_DEVICE_NOT_CONNECTED, platform::ERROR_IO_PENDING}) {
        const std::string text = platform::FormatMessageA(code);
        ASSERT_GT(text.size(), 2u) << code;
        EXPECT_LT(text.size(), 128u) << code; // the link reads texts into 128 characters
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << code;
    }
    EXPECT_EQ(platform::FormatMessageA(platform::ERROR_INVALID_HANDLE), "The handle is invalid.\r\n");
    EXPECT_EQ(platform::FormatMessageA(0xDEADu), "");
}

struct FolderCase {
    const char* deviceDir;
    const char* runtimeDir;
    std::string expected;
};

TEST(DeviceIoFolder, DeviceFolderFollowsTheVariables)
{
    const std::string fallback = "/tmp/norvane-" + std::to_string(getuid());
    const FolderCase cases[] = {
        {"/srv/devices", "/run/user/7", "/srv/devices"},
        {nullptr, "/run/user/7", "/run/user/7/norvane"},
        {"", "/run/user/7", "/run/user/7/norvane"},
        {nullptr, nullptr, fallback},
        {nullptr, "", fallback},
    };
    for (const FolderCase& c : cases) {
        const testsupport::ScopedEnv device(driver::kDeviceDirVariable, c.deviceDir),
            runtime("XDG_RUNTIME_DIR", c.runtimeDir);
        EXPECT_EQ(driver::DeviceFolder(), c.expected);
    }
}

} // namespace
