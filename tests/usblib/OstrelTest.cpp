// Ostrel against a scripted driver, which can also refuse what the simulator never does.
#include "usblib/Ostrel.h"
#include "platform/deviceio/DeviceIo.h"
#include "tests/platform/deviceio/FakeDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

using test::FakeDevice;
using test::Packet;

// Checks the library against a control device scripted by the fixture and, where a test needs
// them, device objects in the same temporary folder. Serve starts the control device and Answer
// handles its requests; the device objects use this handler, which sends nothing back, because the
// tests only open and close them. Serve must run before any call that is expected to succeed,
// since each library call opens the control device first.
std::vector<Packet> Silent(const Packet&)
{
    return {};
}

// A control device that knows `ids`; a request it is told to refuse gets ERROR_GEN_FAILURE.
class OstrelTest : public ::testing::Test {
protected:
    // The handler captures this and reads the members at each request, so a test may set
    // refuseCount_ after calling Serve.
    void Serve(std::vector<int32_t> ids)
    {
        ids_ = std::move(ids);
        control_ = std::make_unique<FakeDevice>(folder_.path(), "NORVNUSBCTRL",
                                                [this](const Packet& packet) { return Answer(packet); });
    }

    std::vector<Packet> Answer(const Packet& packet)
    {
        if (packet.op != driver::Op::Ioctl || packet.payload.size() != 4)
            return {};
        // With refuseCount_ set, a count request matches neither this test nor the next and ends
        // at ERROR_GEN_FAILURE.
        if (packet.arg == 0x220000 && !refuseCount_)
            return {test::IoctlAnswer(0, test::LittleEndian(static_cast<int32_t>(ids_.size())))};
        int32_t index;
        std::memcpy(&index, packet.payload.data(), 4);
        // With one identifier listed, index 0 is answered, while 1 and -1 fall through to the
        // failure status.
        if (packet.arg == 0x220004 && index >= 0 && static_cast<std::size_t>(index) < ids_.size())
            return {test::IoctlAnswer(0, test::LittleEndian(ids_[static_cast<std::size_t>(index)]))};
        return {test::IoctlAnswer(platform::ERROR_GEN_FAILURE)};
    }

    test::TemporaryDeviceFolder folder_;
    std::vector<int32_t> ids_;
    bool refuseCount_ = false;
    // Declared last, so it is destroyed first, while the folder and the list its handler reads
    // still exist.
    std::unique_ptr<FakeDevice> control_;
};

TEST_F(OstrelTest, CountAndIdentifiersComeFromTheControlDevice)
{
    // The -1 in the middle must pass through as a normal answer, without cutting the list short.
    Serve({0x1A2B, -1, 7});
    EXPECT_EQ(USB_GetDeviceCount(), 3);
    EXPECT_EQ(USB_GetDeviceUniqueID(0), 0x1A2B);
    EXPECT_EQ(USB_GetDeviceUniqueID(1), -1);
    EXPECT_EQ(USB_GetDeviceUniqueID(2), 7);
    // Four calls give four requests, one each; the last is the identifier query for index 2, sent
    // as the bytes 02 00 00 00.
    const std::vector<Packet> seen = control_->received(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].arg, 0x220000u);
    EXPECT_EQ(seen[3].arg, 0x220004u);
    EXPECT_EQ(seen[3].payload, test::LittleEndian(2));
}

TEST_F(OstrelTest, RefusedRequestsGiveTheFailureResults)
{
    Serve({0x1A2B});
    refuseCount_ = true;
    EXPECT_EQ(USB_GetDeviceCount(), 0);
    EXPECT_EQ(USB_GetDeviceUniqueID(1), -1);
    EXPECT_EQ(USB_GetDeviceUniqueID(-1), -1);
}

TEST_F(OstrelTest, AbsentOrRefusingDriverReadsAsNoDriver)
{
    // The device object is there, but without a control device it is never tried.
    FakeDevice device(folder_.path(), "NRVN_DEV_00001A2B", Silent);
    // Run twice: first with no control device at all, then with one that refuses to be opened.
    // Both must look the same to the caller.
    const auto expectNoDriver = [&] {
        EXPECT_EQ(USB_GetDeviceCount(), 0);
        EXPECT_EQ(USB_GetDeviceUniqueID(0), -1);
        EXPECT_EQ(USB_OpenControlFile(), platform::kInvalidHandle);
        EXPECT_EQ(USB_OpenDevice(0x1A2B), platform::kInvalidHandle);
        EXPECT_EQ(device.opens(), 0);
    };
    expectNoDriver();
    Serve({0x1A2B});
    control_->setOpenStatus(platform::ERROR_SHARING_VIOLATION);
    expectNoDriver();
}

struct PathCase {
    int32_t id;
    const char* name;
};

TEST_F(OstrelTest, DeviceNameIsTheIdentifierInEightUpperCaseHexDigits)
{
    // An empty list is enough, because USB_OpenDevice only needs the control device to open and
    // never asks it about the identifier.
    Serve({});
    // The identifier is formatted as unsigned, so -1 becomes FFFFFFFF and INT32_MIN becomes
    // 80000000; 0x0ABCDEF0 checks the leading zero and the upper case.
    const PathCase cases[] = {{0x1A2B, "NRVN_DEV_00001A2B"},
                              {-1, "NRVN_DEV_FFFFFFFF"},
                              {0, "NRVN_DEV_00000000"},
                              {INT32_MIN, "NRVN_DEV_80000000"},
                              {0x0ABCDEF0, "NRVN_DEV_0ABCDEF0"}};
    for (const PathCase& c : cases) {
        // Each case has its own device object, destroyed at the end of the pass, so a wrongly
        // formed name finds nothing to open.
        FakeDevice device(folder_.path(), c.name, Silent);
        const platform::Handle handle = USB_OpenDevice(c.id);
        EXPECT_NE(handle, platform::kInvalidHandle) << c.name;
        EXPECT_EQ(device.opens(), 1) << c.name;
        platform::CloseHandle(handle);
    }
    EXPECT_EQ(USB_OpenDevice(0x1A2C), platform::kInvalidHandle);
}

TEST_F(OstrelTest, EveryEntryPointLeavesOpenOnlyTheHandleItReturns)
{
    Serve({0x1A2B});
    FakeDevice device(folder_.path(), "NRVN_DEV_00001A2B", Silent);
    const int before = test::ClientDescriptorCount();
    EXPECT_EQ(USB_GetDeviceCount(), 1);
    EXPECT_EQ(USB_GetDeviceUniqueID(0), 0x1A2B);
    EXPECT_EQ(USB_GetDeviceUniqueID(5), -1);
    // Here the control device opens but the device does not; the control handle must still be
    // closed on that path.
    EXPECT_EQ(USB_OpenDevice(0x5555), platform::kInvalidHandle);
    EXPECT_EQ(test::ClientDescriptorCount(), before);

    const platform::Handle first = USB_OpenDevice(0x1A2B);
    const platform::Handle second = USB_OpenDevice(0x1A2B);
    const platform::Handle control = USB_OpenControlFile();
    for (const platform::Handle handle : {first, second, control})
        EXPECT_NE(handle, platform::kInvalidHandle);
    EXPECT_NE(first, second);
    EXPECT_EQ(device.opens(), 2);
    // Two device handles and one control handle remain; the control handles that USB_OpenDevice
    // opened for itself are not among them.
    EXPECT_EQ(test::ClientDescriptorCount(), before + 3);
    for (const platform::Handle handle : {first, second, control})
        EXPECT_TRUE(platform::CloseHandle(handle));
    EXPECT_EQ(test::ClientDescriptorCount(), before);
}

// A folder that others may write into is no driver of ours: the list stays empty and no
// handle is given, whatever the sockets in it would answer.
TEST_F(OstrelTest, UntrustedFolderReadsAsAnAbsentDriver)
{
    Serve({0x1A2B});
    FakeDevice device(folder_.path(), "NRVN_DEV_00001A2B", Silent);
    // Shows that the setup answers before the mode changes, so the failures below come from the
    // folder's permissions alone.
    ASSERT_EQ(USB_GetDeviceCount(), 1);
    ASSERT_EQ(chmod(folder_.path().c_str(), 0777), 0);
    EXPECT_EQ(USB_GetDeviceCount(), 0);
    EXPECT_EQ(USB_GetDeviceUniqueID(0), -1);
    EXPECT_EQ(USB_OpenDevice(0x1A2B), platform::kInvalidHandle);
    EXPECT_EQ(USB_OpenControlFile(), platform::kInvalidHandle);
    EXPECT_EQ(device.opens(), 0);
    chmod(folder_.path().c_str(), 0700);
}

} // namespace
