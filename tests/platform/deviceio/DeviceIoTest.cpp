/*
 * Drives the Windows-style device calls (CreateFileA, ReadFile, WriteFile, DeviceIoControl,
 * CancelIo, CloseHandle) against a fake driver listening on a Unix socket in a temporary folder.
 * An open turns the device path into a socket name in that folder; after that every call travels
 * as a Packet to the FakeDevice, whose handler returns the packets to send back. The tests compare
 * the results with the thread's last error and with the packets that received() lists, where the
 * opening exchange does not appear. Handlers run on the driver's thread, so variables they capture
 * are declared before the device and outlive it. Later parts cover read time limits, foreign
 * handles, error texts and who may own the folder and its driver.
 */
#include "platform/deviceio/DeviceIo.h"
#include "tests/platform/deviceio/FakeDevice.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::Handle;
using test::FakeDevice;
using test::Packet;

constexpr const char* kName = "NRVN_DEV_00000001";
constexpr const char* kPath = "\\\\.\\NRVN_DEV_00000001";

// Gives each test its own device folder, so no socket or setting passes from one to the next.
class DeviceIoTest : public ::testing::Test {
protected:
    test::TemporaryDeviceFolder folder;
};

// Takes every packet without answering, so reads run to their time limit.
std::vector<Packet> Silent(const Packet&)
{
    return {};
}

// A device that answers every read with the bytes of the last write, reversed.
std::vector<Packet> Echo(std::vector<uint8_t>& last, const Packet& packet)
{
    // Keeps the written bytes until the next read. That read's own arg goes back in the answer,
    // because a reply with another identifier is not accepted.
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
    // Two live sockets: the one in the inner folder may be opened, while the one beside it would
    // answer if a path could climb out.
    FakeDevice device(inner, kName, Silent);
    FakeDevice outside(folder.path(), "escape", Silent);
    // Covers null and empty text, a name without the prefix, a prefix without a name, the dot
    // entries, other prefixes, climbing out with either slash, and a well-formed name that nobody
    // serves.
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
        // Cleared first, so a code left by the previous path cannot pass for this one's.
        platform::SetLastError(0);
        EXPECT_EQ(platform::CreateFileA(path), platform::kInvalidHandle) << (path ? path : "(null)");
        EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND) << (path ? path : "(null)");
    }
    EXPECT_EQ(outside.opens(), 0);
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    // Above 2, so a handle can never be confused with standard input, output or error.
    EXPECT_GT(handle, 2);
    EXPECT_EQ(device.opens(), 1);
    EXPECT_TRUE(platform::CloseHandle(handle));
}

TEST_F(DeviceIoTest, HandleIsNeverZeroEvenWithStdinClosed)
{
    // A new descriptor takes the lowest free number, so closing stdin would make the device socket
    // number 0. The original is duplicated first so that it can be put back.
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
    // Restored before the final check, after the device has gone, so that nothing else still uses
    // descriptor 0.
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    EXPECT_GT(handle, STDERR_FILENO);
}

// Both ways a driver can be absent give the same code: no socket file at all, and a file that
// nobody listens on. The descriptor count shows that failed opens leave nothing behind.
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
    // The connection itself works here; the refusal comes in the driver's reply, and its code must
    // reach GetLastError unchanged.
    device.setOpenStatus(platform::ERROR_ACCESS_DENIED);
    const int before = test::ClientDescriptorCount();
    EXPECT_EQ(platform::CreateFileA(kPath), platform::kInvalidHandle);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(test::ClientDescriptorCount(), before);
}

TEST_F(DeviceIoTest, IoControlCarriesCodeInputAndOutput)
{
    FakeDevice device(folder.path(), kName, [](const Packet& packet) {
        // For a control request, arg is the control code, so the handler knows one code and
        // refuses all others.
        if (packet.arg == 0x220004)
            return std::vector<Packet>{test::IoctlAnswer(0, {0x2B, 0x1A, 0, 0})};
        return std::vector<Packet>{test::IoctlAnswer(platform::ERROR_INVALID_FUNCTION)};
    });
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    // The same buffer serves as input and output: 7 goes out, then the answer 2B 1A 00 00
    // overwrites it.
    uint8_t buffer[4] = {7, 0, 0, 0};
    // Starts at 99 so that the checks prove the call wrote the count, also when it fails and must
    // leave 0.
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
    // Echo sends the bytes back reversed, so 3, 2, 1 cannot be mistaken for a buffer that was
    // simply left alone.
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
    // The same three-byte answer is read with room for 2, and the call succeeds with 2, unlike the
    // control call, which fails when its answer does not fit.
    ASSERT_TRUE(platform::ReadFile(handle, reply, 2, &read));
    EXPECT_EQ(read, 2u);

    // Write, read, write, read: each call makes exactly one packet, so the first read is at index
    // 1.
    const std::vector<Packet> seen = device.received(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].op, driver::Op::Read);
    driver::ReadRequest request{};
    ASSERT_EQ(seen[1].payload.size(), sizeof request);
    // Copied out because the payload is a plain byte vector with no guarantee of suitable
    // alignment.
    std::memcpy(&request, seen[1].payload.data(), sizeof request);
    EXPECT_EQ(request.count, 8u);
    // The limit travels with the request, so the driver knows how long the caller waits. It is 200
    // ms here; with the variable unset it would be 2000.
    EXPECT_EQ(request.timeoutMs, 200u);
    platform::CloseHandle(handle);
}

TEST_F(DeviceIoTest, SilentDeviceCompletesTheReadEmptyAndItsLateReplyIsDropped)
{
    // The handler leaves the first read unanswered but keeps its identifier. On the second read it
    // sends that old reply first, so only the identifier can tell the stale 0xAA from the proper
    // 0x55.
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
    // Both the count and the last error start with wrong values, so the checks show that an empty
    // read resets them.
    uint32_t read = 7;
    const auto start = std::chrono::steady_clock::now();
    platform::SetLastError(platform::ERROR_INVALID_HANDLE);
    EXPECT_TRUE(platform::ReadFile(handle, reply, 1, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(platform::GetLastError(), 0u); // a silent device is no error
    // The limit is 200 ms; the 10 ms of slack allow for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    const std::vector<Packet> afterTimeout = device.received(2);
    ASSERT_EQ(afterTimeout.size(), 2u);
    // On giving up, the read tells the driver so, and the cancel follows the request directly.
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
    // Destroying the fake driver closes its end of the connection while the handle stays open.
    device.reset();
    uint8_t bytes[2] = {};
    uint32_t count = 5;
    EXPECT_FALSE(platform::ReadFile(handle, bytes, 2, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_DEVICE_NOT_CONNECTED);
    // Writing to a closed socket raises SIGPIPE by default, which would end the whole test
    // program, so reaching the next line is part of the check.
    EXPECT_FALSE(platform::WriteFile(handle, bytes, 2, &count));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_DEVICE_NOT_CONNECTED);
    // Still ours to close.
    EXPECT_TRUE(platform::CloseHandle(handle));
    // The handle is the descriptor itself, so fcntl failing on it shows that the close really
    // released it.
    EXPECT_EQ(fcntl(static_cast<int>(handle), F_GETFD), -1);
}

// What a caller sees in GetLastError after a call is what that call met: a good exchange
// leaves 0 even after an earlier failure, and so does a read that found a silent device.
TEST_F(DeviceIoTest, GoodCallsLeaveNoLastError)
{
    std::vector<uint8_t> last;
    FakeDevice device(folder.path(), kName, [&last](const Packet& packet) { return Echo(last, packet); });
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    // Eight bytes are written and nine are asked for below, so the read also succeeds with fewer
    // than the buffer holds.
    const uint8_t frame[] = {9, 0, 0, 0, 0, 0, 0, 0};
    uint8_t reply[9] = {};
    uint32_t count = 0;
    // Plants ERROR_INVALID_HANDLE through a close that must fail, runs the call and returns the
    // last error it leaves. Without the planted code, a call that never touched the last error
    // would pass.
    const auto failThenRun = [](const std::function<bool()>& call) {
        EXPECT_FALSE(platform::CloseHandle(0)); // what closing the link's handle 0 leaves
        EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_HANDLE);
        EXPECT_TRUE(call());
        return platform::GetLastError();
    };
    // The order matters: Echo answers a read with the last write, and the close has to come last
    // because it ends the handle.
    EXPECT_EQ(failThenRun([&] { return platform::WriteFile(handle, frame, 8, &count); }), 0u);
    EXPECT_EQ(failThenRun([&] { return platform::ReadFile(handle, reply, 9, &count); }), 0u);
    EXPECT_EQ(count, 8u);
    EXPECT_EQ(failThenRun([&] { return platform::CancelIo(handle); }), 0u);
    EXPECT_EQ(failThenRun([&] { return platform::CloseHandle(handle); }), 0u);
}

// The read bound bounds every wait, connect and send included: a value of 0 or below
// is 1 ms (a socket time limit of 0 would mean none), anything but a whole number the
// default.
TEST(DeviceIoReadBound, ValuesBelowOneAreOneAndNonNumbersTheDefault)
{
    // The text may be an optional minus and digits, nothing else: a plus sign, a leading blank, a
    // unit or a hexadecimal prefix gives 2000. Numbers too large to hold are clamped, to INT_MAX
    // upwards and to 1 downwards.
    const std::pair<const char*, uint32_t> cases[] = {
        {nullptr, 2000}, {"", 2000},
        {"250", 250},    {"0", 1},
        {"-5", 1},       {"abc", 2000},
        {"12ms", 2000},  {" 50", 2000},
        {"-", 2000},     {"99999999999999999999", INT_MAX},
        {"1", 1},        {"+7", 2000},
        {"0x10", 2000},  {"-99999999999999999999", 1},
    };
    for (const auto& [text, expected] : cases) {
        const testsupport::ScopedEnv bound(driver::kReadTimeoutVariable, text);
        EXPECT_EQ(driver::ReadTimeoutMs(), expected) << (text ? text : "(unset)");
    }
}

TEST(DeviceIoReadBound, ZeroStillBoundsSendsAndReads)
{
    // The argument is the text of the read limit, and 0 becomes 1 ms by the rule above.
    test::TemporaryDeviceFolder folder("0");
    FakeDevice device(folder.path(), kName, Silent);
    // A 1 ms bound can lapse before a busy machine lets the open through: try again.
    Handle handle = platform::kInvalidHandle;
    for (int attempt = 0; attempt < 100 && handle == platform::kInvalidHandle; ++attempt)
        handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    // Zero seconds together with zero microseconds would mean a send may wait for ever, so the
    // microseconds must be above 0.
    timeval sendBound{};
    socklen_t size = sizeof sendBound;
    ASSERT_EQ(getsockopt(static_cast<int>(handle), SOL_SOCKET, SO_SNDTIMEO, &sendBound, &size), 0);
    EXPECT_EQ(sendBound.tv_sec, 0);
    EXPECT_GT(sendBound.tv_usec, 0); // the kernel rounds it up to its tick
    uint8_t reply[1];
    uint32_t read = 9;
    EXPECT_TRUE(platform::ReadFile(handle, reply, 1, &read));
    EXPECT_EQ(read, 0u);
    const std::vector<Packet> seen = device.received(1);
    ASSERT_FALSE(seen.empty());
    driver::ReadRequest request{};
    ASSERT_EQ(seen[0].payload.size(), sizeof request);
    std::memcpy(&request, seen[0].payload.data(), sizeof request);
    // The driver is told 1 as well, not the 0 that was configured.
    EXPECT_EQ(request.timeoutMs, 1u);
    platform::CloseHandle(handle);
}

// A packet longer than the largest message is no message: it is dropped whole, and the
// read takes the proper reply that follows it.
TEST_F(DeviceIoTest, OversizedPacketIsDroppedNotCut)
{
    FakeDevice device(folder.path(), kName, [](const Packet& packet) {
        if (packet.op != driver::Op::Read)
            return std::vector<Packet>{};
        return std::vector<Packet>{
            test::ReadAnswer(packet.arg, std::vector<uint8_t>(driver::kMaxPayload + 1, 0xAA)),
            test::ReadAnswer(packet.arg, {0x55})};
    });
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    uint8_t reply[16] = {};
    uint32_t read = 0;
    ASSERT_TRUE(platform::ReadFile(handle, reply, sizeof reply, &read));
    EXPECT_EQ(read, 1u);
    EXPECT_EQ(reply[0], 0x55);
    platform::CloseHandle(handle);
}

TEST_F(DeviceIoTest, CancelReachesTheDriver)
{
    FakeDevice device(folder.path(), kName, Silent);
    const Handle handle = platform::CreateFileA(kPath);
    ASSERT_NE(handle, platform::kInvalidHandle);
    // No read is pending, yet the cancel is still sent, and the call succeeds without waiting for
    // an answer.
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
    // The same kind of socket as a device connection, but not one that CreateFileA returned, so
    // checking the descriptor's type alone would not be enough to refuse it.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
    // The last value has all its low 32 bits at zero, so narrowing it to int before the check
    // would turn it into descriptor 0.
    const Handle foreign[] = {
        0,      platform::kInvalidHandle,    STDIN_FILENO, STDERR_FILENO, pipeEnds[0], pair[0],
        999999, static_cast<Handle>(1) << 40};
    for (const Handle handle : foreign) {
        uint8_t bytes[4] = {};
        uint32_t count = 0;
        // Needs both the failure and the right code, then clears the code so that each call has to
        // set its own.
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
    // Without waiting, -1 means that nothing was queued. A closed other end would give 0 instead,
    // so this also shows that pair[0] is still open.
    EXPECT_EQ(recv(pair[1], &probe, 1, MSG_DONTWAIT), -1);
    for (const int fd : {pipeEnds[0], pipeEnds[1], pair[0], pair[1]})
        close(fd);
}

// A new thread starts at 0 and its own error does not leak back. The join comes before the checks,
// so other is read only after the thread has written it.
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
    // Each known code needs some text in front of the line ending, hence a length above 2.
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

// Another local user must not be able to serve our loggers. Each case spoils one thing
// of an otherwise good folder; the driver that would answer is never reached, the call
// fails with ERROR_ACCESS_DENIED, and the reason naming the folder goes to stderr once.
class DeviceIoTrust : public ::testing::Test {
protected:
    // A user number other than the test's own; it appears in the expected refusal texts.
    static constexpr uid_t kStranger = 54321;

    // Members are initialised in the order they are declared: the temporary folder, then the path
    // inside it, then the variable that points there. Destruction runs backwards, so the variable
    // is restored while the folder still exists.
    DeviceIoTrust() : inner(folder.path() + "/devices"), innerFolder(driver::kDeviceDirVariable, inner)
    {
        // Mode 0700 gives access to the owner alone, which is the good state that each case then
        // spoils in one way.
        mkdir(inner.c_str(), 0700);
    }

    // CreateFileA with stderr caught; the handle is closed again.
    std::pair<uint32_t, std::string> open()
    {
        // Text already buffered has to go out before the switch, or it would end up in the caught
        // file.
        std::fflush(stderr);
        const std::string caught = folder.path() + "/stderr";
        const int saved = dup(STDERR_FILENO);
        // Truncated on each call, so a second open() returns only what was said the second time.
        // The file lies beside the inner folder and so does not disturb what is being checked.
        const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The descriptor itself is redirected, so a message is caught whether it is written
        // through stdio or directly.
        dup2(file, STDERR_FILENO);
        close(file);
        platform::SetLastError(0);
        const Handle handle = platform::CreateFileA(kPath);
        // Read straight after the call, before closing or restoring anything that could change the
        // last error. A success is returned as 0.
        const uint32_t error = handle == platform::kInvalidHandle ? platform::GetLastError() : 0;
        if (handle != platform::kInvalidHandle)
            platform::CloseHandle(handle);
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::ifstream in(caught);
        std::stringstream text;
        text << in.rdbuf();
        return {error, text.str()};
    }

    test::TemporaryDeviceFolder folder;
    std::string inner;
    testsupport::ScopedEnv innerFolder;
};

// A driver of another user: listens as that user, answers one Open.
class StrangersDriver {
public:
    StrangersDriver(const std::string& path, uid_t uid)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        // A separate process is needed because the user a socket peer runs as belongs to the
        // process, and the test must keep its own.
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const int listener = socket(AF_UNIX, SOCK_SEQPACKET, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // One byte less than the array is copied into a zeroed structure, so the path always
            // ends in a null.
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            // The order matters: bind runs while the process may still create a file in the
            // folder, the user is changed next, and listen comes last because Linux records a
            // listening socket's peer credentials at that moment.
            if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                setresuid(uid, uid, uid) != 0 || listen(listener, 4) != 0)
                _exit(1);
            (void)!write(ready[1], "r", 1);
            const int connection = accept(listener, nullptr, nullptr);
            uint8_t packet[64];
            if (recv(connection, packet, sizeof packet, 0) > 0) {
                const driver::Header opened{driver::Op::OpenReply, 0};
                send(connection, &opened, sizeof opened, MSG_NOSIGNAL);
            }
            // Keeps the connection open until the destructor kills the process.
            pause();
            _exit(0);
        }
        // The parent must drop its copy of the writing end. Otherwise a child that fails before
        // writing would never produce an end of file, and the read below would block.
        close(ready[1]);
        char byte = 0;
        ready_ = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }
    ~StrangersDriver()
    {
        // Checked because kill with -1 would signal every process it is allowed to reach. The wait
        // that follows collects the child, so no zombie is left.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Runs the cases in turn on the same folder: spoil breaks one thing, the open is tried twice, and
// mend restores the folder for the next case. The first case spoils nothing, which shows that the
// later refusals come from the change and not from the setup.
TEST_F(DeviceIoTrust, OnlyOurOwnFolderEntryAndDriverAreUsed)
{
    // A live driver outside the inner folder, under the expected name. The link case points at it,
    // so following the link would succeed and be counted.
    FakeDevice elsewhere(folder.path(), kName, Silent);
    struct Case {
        const char* name;
        std::function<void()> spoil; // on a folder `inner` that is good before
        std::function<void()> mend;
        const char* reason; // in the stderr text; none: the open succeeds
        bool needsRoot = false;
    };
    std::unique_ptr<FakeDevice> ours;
    std::unique_ptr<StrangersDriver> stranger;
    const std::string socket = inner + "/" + kName;
    const Case cases[] = {
        {"good", [&] { ours = std::make_unique<FakeDevice>(inner, kName, Silent); }, [&] { ours.reset(); },
         nullptr},
        {"folder is a link",
         [&] {
             std::filesystem::rename(inner, inner + ".real");
             std::filesystem::create_directory_symlink(inner + ".real", inner);
             // The driver listens in the real folder behind the link, so the open would work if
             // the link were followed.
             ours = std::make_unique<FakeDevice>(inner + ".real", kName, Silent);
         },
         [&] {
             ours.reset();
             std::filesystem::remove(inner);
             std::filesystem::rename(inner + ".real", inner);
         },
         "is a symbolic link"},
        {"folder of another user",
         [&] {
             ours = std::make_unique<FakeDevice>(inner, kName, Silent);
             // Only the owner changes; -1 keeps the group. The driver is already listening, so its
             // absence cannot explain the failure.
             EXPECT_EQ(chown(inner.c_str(), kStranger, static_cast<gid_t>(-1)), 0);
         },
         [&] {
             EXPECT_EQ(chown(inner.c_str(), geteuid(), static_cast<gid_t>(-1)), 0);
             ours.reset();
         },
         "belongs to user 54321", true},
        {"folder writable by the group",
         [&] {
             ours = std::make_unique<FakeDevice>(inner, kName, Silent);
             chmod(inner.c_str(), 0770);
         },
         [&] {
             chmod(inner.c_str(), 0700);
             ours.reset();
         },
         "may be written by other users (mode 0770)"},
        {"folder writable by anyone",
         [&] {
             ours = std::make_unique<FakeDevice>(inner, kName, Silent);
             // The last digit 3 is write plus search for others, with nothing for the group, so
             // the check must look at both sets of permissions.
             chmod(inner.c_str(), 0703);
         },
         [&] {
             chmod(inner.c_str(), 0700);
             ours.reset();
         },
         "may be written by other users (mode 0703)"},
        {"entry is a link out of the folder",
         [&] { std::filesystem::create_symlink(folder.path() + "/" + kName, socket); },
         [&] { std::filesystem::remove(socket); }, "NRVN_DEV_00000001 in the device folder"},
        {"entry is not a socket", [&] { std::ofstream(socket) << "x"; },
         [&] { std::filesystem::remove(socket); }, "is not a socket"},
        {"driver of another user", [&] { stranger = std::make_unique<StrangersDriver>(socket, kStranger); },
         [&] {
             stranger.reset();
             std::filesystem::remove(socket);
         },
         "runs as user 54321", true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && geteuid() != 0)
            continue; // only root can make a file or a process of another user
        c.spoil();
        // Set in a single case and cleared by its mend. If the other process did not get as far as
        // listening, the refusal below would prove nothing.
        if (stranger) {
            ASSERT_TRUE(stranger->ready()) << c.name;
        }
        const auto [error, said] = open();
        // The second attempt must be refused just the same but print nothing, so repeated opens do
        // not fill stderr.
        const auto [again, saidAgain] = open();
        // Run before the checks, so the folder is restored whatever they find.
        c.mend();
        if (!c.reason) {
            EXPECT_EQ(error, 0u) << c.name;
            EXPECT_EQ(said, "") << c.name;
            continue;
        }
        EXPECT_EQ(error, platform::ERROR_ACCESS_DENIED) << c.name;
        EXPECT_EQ(again, platform::ERROR_ACCESS_DENIED) << c.name;
        EXPECT_NE(said.find(c.reason), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find(inner), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(saidAgain, "") << c.name << ": said twice";
    }
    EXPECT_EQ(elsewhere.opens(), 0); // the link out of the folder was not followed
}

// A folder that is not there is an absent driver, not a refusal.
TEST_F(DeviceIoTrust, MissingFolderIsNoDriverNotARefusal)
{
    // The folder is still empty at this point, so a plain remove is enough. The empty text shows
    // that an absent driver is not reported on stderr.
    std::filesystem::remove(inner);
    EXPECT_EQ(open(), (std::pair<uint32_t, std::string>{platform::ERROR_FILE_NOT_FOUND, ""}));
}

// A null pointer leaves the variable unset, and an empty string sets it to nothing; both must give
// the same folder.
struct FolderCase {
    const char* deviceDir;
    const char* runtimeDir;
    std::string expected;
};

TEST(DeviceIoFolder, DeviceFolderFollowsTheVariables)
{
    // The last resort carries the user number, so two users of one machine do not share a folder
    // in /tmp.
    const std::string fallback = "/tmp/norvane-" + std::to_string(getuid());
    // The device variable wins and is used as it stands; the runtime folder comes next, with a
    // subfolder added; the one in /tmp is last.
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
