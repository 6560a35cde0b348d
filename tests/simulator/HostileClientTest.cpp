// Clients that misbehave, by mistake or on purpose: the driver drops them, bounds what
// they can make it hold, and keeps serving a well-behaved client with its own replies.
#include "platform/deviceio/DriverProtocol.h"
#include "simulator/InProcessSimulator.h"
#include "simulator/model/ExchangeLog.h"
#include "simulator/server/DeviceServer.h"
#include "tests/simulator/RawClient.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace sim {
namespace {

using test::Client;
using test::kClockRequest;
using test::kIdentity;
using test::kIdentityReply;
using test::Op;
const std::string kDevice = std::string(driver::kDevicePrefix) + "00001A2B";

class HostileClientTest : public ::testing::Test {
protected:
    HostileClientTest() { simulator.addScenarioText(R"(<scenario><logger id="0x1A2B"/></scenario>)"); }

    Client device() { return Client(simulator.deviceDir(), kDevice); }

    // The program's pattern: a write handle and a read handle, one identity exchange.
    void expectWellServed(const std::string& after)
    {
        Client writer = device(), reader = device();
        ASSERT_EQ(writer.open(), 0u) << after;
        ASSERT_EQ(reader.open(), 0u) << after;
        writer.write(kIdentity);
        EXPECT_EQ(reader.read(9, 1000), kIdentityReply) << after;
    }

    InProcessSimulator simulator;
};

// The driver closes a connection whose first packet is not Open, or that sends a packet
// shorter than a header, longer than the largest message or of no known op.
TEST_F(HostileClientTest, MalformedPacketsCloseTheirConnectionOnly)
{
    struct Case {
        const char* name;
        bool openFirst;
        std::vector<uint8_t> packet;
    };
    std::vector<uint8_t> oversized(sizeof(driver::Header) + driver::kMaxPayload + 1, 0);
    oversized[0] = static_cast<uint8_t>(Op::Write);
    const std::vector<uint8_t> readHeader{static_cast<uint8_t>(Op::Read), 0, 0, 0, 1, 0, 0, 0};
    const Case cases[] = {
        {"truncated header", true, {5, 0, 0}},
        {"empty packet", true, {}},
        {"oversized write", true, oversized},
        {"read before open", false, readHeader},
        {"unknown op", true, {0x77, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Client hostile = device();
        if (c.openFirst) {
            ASSERT_EQ(hostile.open(), 0u) << c.name;
        }
        hostile.sendRaw(c.packet);
        EXPECT_TRUE(hostile.hungUp()) << c.name;
        expectWellServed(c.name);
    }
}

TEST_F(HostileClientTest, ConnectionsThatNeverOpenAreClosedAtTheReadBound)
{
    const testsupport::ScopedEnv bound(driver::kReadTimeoutVariable, "200");
    Client idle = device();
    ASSERT_TRUE(idle.connected());
    EXPECT_TRUE(idle.hungUp(3000));
    expectWellServed("an idle connection");
}

TEST_F(HostileClientTest, ConnectionsPerDeviceAreCapped)
{
    std::vector<std::unique_ptr<Client>> many;
    int opened = 0, refused = 0;
    for (int i = 0; i < 70; ++i) {
        many.push_back(std::make_unique<Client>(simulator.deviceDir(), kDevice));
        // A connection beyond the cap may be closed before its Open goes out, so the send
        // itself may fail; the reply tells.
        const driver::Header open{Op::Open, 0};
        const auto* octets = reinterpret_cast<const uint8_t*>(&open);
        many.back()->sendRaw(sim::Bytes(octets, octets + sizeof open));
        const auto reply = many.back()->receive(1000);
        (reply && reply->op == Op::OpenReply && reply->arg == 0 ? opened : refused)++;
    }
    EXPECT_EQ(opened, 64);
    EXPECT_EQ(refused, 6);
    many.clear();
    expectWellServed("the connections closed");
}

// A device's buffer is small: unread replies beyond it lose the oldest, and a
// connection's reads beyond its bound lose the oldest too. (One connection, so that the
// driver takes the packets in the order sent.)
TEST_F(HostileClientTest, ReplyQueueAndPendingReadsAreBounded)
{
    Client reader = device();
    ASSERT_EQ(reader.open(), 0u);
    for (int i = 0; i < 100; ++i)
        reader.write(kClockRequest);
    for (uint32_t i = 0; i < 16; ++i) {
        const auto reply = reader.read(8, 1000, i + 1);
        ASSERT_TRUE(reply && !reply->empty()) << i;
        EXPECT_EQ(reply->front(), 8) << i;
    }
    EXPECT_EQ(reader.read(8, 50, 17), Bytes{});

    for (uint32_t sequence = 100; sequence < 120; ++sequence)
        reader.requestRead(9, 5000, sequence);
    reader.write(kIdentity);
    const auto reply = reader.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->arg, 104u); // 100 to 103 were dropped
    EXPECT_EQ(reply->payload, kIdentityReply);
    reader.send(Op::Cancel, 0);
    EXPECT_FALSE(reader.receive(100));
}

// Another program (a stale instance, a hostile process) shares the device but not its
// replies: its pending read takes nothing of ours, its flood of unread writes fills only
// its own queue.
TEST_F(HostileClientTest, ReplyGoesToTheProcessThatAsked)
{
    int go[2], ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    if (other == 0) {
        char byte;
        if (read(go[0], &byte, 1) != 1)
            _exit(3);
        Client thief(simulator.deviceDir(), kDevice);
        thief.send(Op::Open, 0);
        if (!thief.receive())
            _exit(2);
        for (int i = 0; i < 5000; ++i)
            thief.write(kClockRequest);
        thief.requestRead(9, 3000, 77);
        const auto first = thief.receive(); // its own clock reply
        (void)!write(ready[1], "r", 1);
        const auto stolen = thief.receive(1000);
        _exit(first && !first->payload.empty() && first->payload[0] == 8 && !stolen ? 0 : 1);
    }
    ASSERT_GT(other, 0);
    (void)!write(go[1], "g", 1);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    expectWellServed("another process");
    int status = -1;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const int fd : {go[0], go[1], ready[0], ready[1]})
        close(fd);
}

// Whatever the umask and the folder's mode, only the owner may connect: another user
// could otherwise unplug loggers through the control device.
TEST(DeviceServerSockets, AreOwnerOnlyWhateverTheUmask)
{
    const std::string dir =
        std::filesystem::temp_directory_path() / ("tavro-sim-umask-" + std::to_string(getpid()));
    std::filesystem::create_directory(dir);
    chmod(dir.c_str(), 0755);
    Rack rack;
    LoggerConfig logger;
    logger.uniqueId = 0x1A2B;
    rack.add(logger);
    const mode_t previous = umask(0);
    {
        DeviceServer server(dir, rack);
        umask(previous);
        for (const std::string& name : {std::string(driver::kControlDeviceName), kDevice}) {
            struct stat st {};
            ASSERT_EQ(lstat((dir + "/" + name).c_str(), &st), 0) << name;
            EXPECT_TRUE(S_ISSOCK(st.st_mode)) << name;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
        }
    }
    umask(previous);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace sim
