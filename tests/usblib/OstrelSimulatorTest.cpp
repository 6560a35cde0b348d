// Ostrel through the real library against the simulated driver.
#include "platform/deviceio/DeviceIo.h"
#include "simulator/InProcessSimulator.h"
#include "tests/platform/deviceio/FakeDevice.h"
#include "tests/support/ScopedEnv.h"
#include "usblib/Ostrel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Exercises the library's count, identify and open calls against an in-process simulator, checking
// the identifiers, handles and replies that come back. The fixture attaches two loggers before
// each test body runs; a test then alters the simulator by unplugging a logger or adding a fault.
// Comparing the client descriptor count around a call shows whether it left a handle open.
class OstrelSimulatorTest : public ::testing::Test {
protected:
    OstrelSimulatorTest()
    {
        // 0xFFFFFFFF reaches the caller as int32_t -1, the same value as the failure result, so
        // the tests cover an identifier that looks like an error.
        for (const uint32_t id : {0x1A2Bu, 0xFFFFFFFFu}) {
            sim::LoggerConfig logger;
            logger.uniqueId = id;
            simulator.addLogger(logger);
        }
    }
    // Members are built in declaration order, so the variable is set before the simulator is
    // constructed.
    testsupport::ScopedEnv readTimeout{driver::kReadTimeoutVariable, "500"};
    sim::InProcessSimulator simulator;
};

TEST_F(OstrelSimulatorTest, ListsTheAttachedLoggers)
{
    ASSERT_EQ(USB_GetDeviceCount(), 2);
    // Sorting frees the test from the order of enumeration; as signed values, -1 comes before
    // 0x1A2B.
    std::array<int32_t, 2> ids = {USB_GetDeviceUniqueID(0), USB_GetDeviceUniqueID(1)};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::array<int32_t, 2>{-1, 0x1A2B}));
    // Index 2 is past the end, so this -1 means failure; only the count tells it from the logger
    // whose identifier is -1.
    EXPECT_EQ(USB_GetDeviceUniqueID(2), -1);
}

TEST_F(OstrelSimulatorTest, OpensByIdentifierAndLeavesOnlyThatHandleOpen)
{
    for (const int32_t id : {0x1A2B, -1}) {
        const int before = test::ClientDescriptorCount();
        const platform::Handle handle = USB_OpenDevice(id);
        ASSERT_NE(handle, platform::kInvalidHandle) << id;
        // USB_OpenDevice opens the control device too; a rise of exactly one shows it was closed
        // again.
        EXPECT_EQ(test::ClientDescriptorCount(), before + 1) << id;
        EXPECT_TRUE(platform::CloseHandle(handle));
        EXPECT_EQ(test::ClientDescriptorCount(), before) << id;
    }
    const int before = test::ClientDescriptorCount();
    EXPECT_EQ(USB_OpenDevice(0x1A2C), platform::kInvalidHandle);
    simulator.unplug(0x1A2B);
    EXPECT_EQ(USB_OpenDevice(0x1A2B), platform::kInvalidHandle);
    EXPECT_EQ(test::ClientDescriptorCount(), before);
}

// The link's pattern: a frame written on one handle is answered on the other.
TEST_F(OstrelSimulatorTest, TwoOpensOfOneDeviceShareItsReplies)
{
    const platform::Handle writing = USB_OpenDevice(0x1A2B);
    const platform::Handle reading = USB_OpenDevice(0x1A2B);
    ASSERT_NE(writing, platform::kInvalidHandle);
    ASSERT_NE(reading, platform::kInvalidHandle);
    EXPECT_NE(writing, reading);
    const uint8_t identity[8] = {9, 0, 0, 0, 0, 0, 0, 0};
    uint32_t count = 0;
    ASSERT_TRUE(platform::WriteFile(writing, identity, 8, &count));
    uint8_t reply[10] = {};
    EXPECT_TRUE(platform::ReadFile(reading, reply, 10, &count));
    EXPECT_GT(count, 0u);
    EXPECT_EQ(reply[0], 9);
    platform::CloseHandle(reading);
    platform::CloseHandle(writing);
}

TEST_F(OstrelSimulatorTest, RefusedOpenGivesNoHandle)
{
    sim::FaultRule refuse;
    refuse.kind = sim::FaultKind::RefuseOpen;
    simulator.addFault(0x1A2B, refuse);
    const int before = test::ClientDescriptorCount();
    EXPECT_EQ(USB_OpenDevice(0x1A2B), platform::kInvalidHandle);
    EXPECT_EQ(test::ClientDescriptorCount(), before);
}

} // namespace
