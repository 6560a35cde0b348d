// The server through raw sockets, as the device I/O layer speaks to it.
#include "platform/deviceio/DriverProtocol.h"
#include "simulator/InProcessSimulator.h"
#include "simulator/model/Bytes.h"
#include "simulator/model/ExchangeLog.h"
#include "simulator/model/Record.h"
#include "simulator/server/DeviceFolder.h"
#include "simulator/server/DeviceServer.h"
#include "tests/simulator/RawClient.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace sim {
namespace {

using test::Client;
using test::kClockRequest;
using test::kIdentity;
using test::kIdentityReply;
using test::Op;

// Gives each test a simulator of its own with two loggers, so faults, logs and unplugged devices
// do not carry over. Tests reach it in two ways: through raw clients on its sockets, and directly
// through the simulator object, which sets faults and shows logs and state.
class ServerTest : public ::testing::Test {
protected:
    ServerTest()
    {
        // A period of 8 eighths over 3 seconds gives the first logger three records, at times
        // 1000, 1001 and 1002. The read-out tests count on these. The second logger has no
        // records.
        simulator.addScenarioText(R"(<scenario>
  <logger id="0x1A2B" type="1" versionHigh="20" versionLow="98" battery="135" memory="4">
    <records><curve start="1000" period="8" duration="3" noise="0"/></records>
  </logger>
  <logger id="0x3E4F" type="5"/>
</scenario>)");
    }

    // The client is built directly in the caller's variable, so its descriptor has one owner.
    Client control() { return Client(simulator.deviceDir(), driver::kControlDeviceName); }
    Client device(uint32_t id = 0x1A2B)
    {
        // The name carries eight hexadecimal digits: 0x1A2B becomes NRVN_DEV_00001A2B.
        return Client(simulator.deviceDir(), driver::kDevicePrefix + hexId(id));
    }

    // Asks for the count and then for each index in turn, over a fresh connection, so the result
    // shows the devices present at the time of the call.
    std::vector<uint32_t> listed()
    {
        Client c = control();
        c.open();
        const auto [status, count] = c.ioctl(driver::kIoctlDeviceCount, 0);
        EXPECT_EQ(status, 0u);
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < le(count.data(), 4); ++i)
            ids.push_back(le(c.ioctl(driver::kIoctlDeviceUniqueId, i).second.data(), 4));
        return ids;
    }

    // Clients in a test body are local variables and close before this member is destroyed.
    InProcessSimulator simulator;
};

TEST_F(ServerTest, ControlDeviceCountsAndIdentifiesTheLoggers)
{
    EXPECT_EQ(listed(), (std::vector<uint32_t>{0x1A2B, 0x3E4F}));
    Client c = control();
    EXPECT_EQ(c.open(), 0u);
    // Two loggers have the indexes 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(c.ioctl(driver::kIoctlDeviceUniqueId, 2).first, 87u); // index out of range
    EXPECT_EQ(c.ioctl(driver::kIoctlDeviceUniqueId, UINT32_MAX).first, 87u);
    EXPECT_EQ(c.ioctl(0x220008, 0).first, 1u);
    // The simulator publishes its folder in the environment of this process.
    EXPECT_STREQ(std::getenv("NORVANE_DEVICE_DIR"), simulator.deviceDir().c_str());
}

TEST_F(ServerTest, WriteOnOneHandleIsAnsweredOnTheOther)
{
    // The reply belongs to the logger, not to the connection that wrote the frame, so either
    // handle can fetch it.
    Client writer = device(), reader = device();
    ASSERT_EQ(writer.open(), 0u);
    ASSERT_EQ(reader.open(), 0u);
    writer.write(kIdentity);
    EXPECT_EQ(reader.read(9, 1000), kIdentityReply);
    // A read that comes first waits for the write.
    reader.requestRead(9, 2000, 2);
    writer.write(kIdentity);
    const auto reply = reader.receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->arg, 2u);
    EXPECT_EQ(reply->payload, kIdentityReply);
}

TEST_F(ServerTest, ReadWithNothingWrittenTimesOutEmpty)
{
    Client d = device();
    d.open();
    // Empty bytes, not an empty optional: the driver did answer the read.
    EXPECT_EQ(d.read(9, 50), Bytes{});
    EXPECT_EQ(simulator.exchangeLog(0x1A2B), (std::vector<std::string>{"R 00001A2B -"}));
}

// A real driver cannot know that the logger stays silent: it completes the read at its
// bound. So do an unknown code and a noreply fault in its text form; the instant form
// and a rule built in code complete it at once.
TEST_F(ServerTest, SilentLoggerHoldsTheReadUntilItsBoundUnlessTheFaultIsInstant)
{
    struct Case {
        const char* fault; // none: a code the logger does not know
        bool held;
    };
    // With times=1 a fault is spent on one exchange, so the identity frame at the end of each
    // round gets its normal answer.
    const Case cases[] = {
        {nullptr, true}, {"kind=noreply times=1", true}, {"kind=noreply times=1 instant=1", false}};
    Client d = device();
    d.open();
    uint32_t sequence = 1;
    for (const Case& c : cases) {
        const std::string name = c.fault ? c.fault : "unknown code";
        if (c.fault)
            simulator.control(std::string("fault 1A2B ") + c.fault);
        d.write(c.fault ? kIdentity : Bytes{0x42, 0, 0, 0, 0, 0, 0, 0});
        // Taken after the write, so that it measures the read alone.
        const auto start = std::chrono::steady_clock::now();
        d.requestRead(8, 300, ++sequence);
        const auto reply = d.receive(2000);
        const auto waited = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->arg, sequence) << name;
        EXPECT_EQ(reply->payload, Bytes{}) << name;
        // The bound is 300 ms. A held read may come 10 ms early to allow for timer rounding, while
        // an instant one must arrive well before the bound.
        if (c.held)
            EXPECT_GE(waited, std::chrono::milliseconds(290)) << name;
        else
            EXPECT_LT(waited, std::chrono::milliseconds(200)) << name;
        // The logger answers the next frame as ever.
        d.write(kIdentity);
        EXPECT_EQ(d.read(9, 1000, ++sequence), kIdentityReply) << name;
    }
    // Entry 0 is the written frame and entry 1 its missing reply, logged as a dash.
    EXPECT_EQ(simulator.exchangeLog(0x1A2B)[1], "R 00001A2B -");
}

TEST_F(ServerTest, ReplyIsCutToTheCountAsked)
{
    Client d = device();
    d.open();
    d.write(kIdentity);
    EXPECT_EQ(d.read(4, 1000), (Bytes{9, 1, 20, 0}));
}

TEST_F(ServerTest, CancelDropsThePendingRead)
{
    Client d = device();
    d.open();
    // Sequence 5 must not turn up again. Had the cancel failed, the reply to 5 would come first,
    // and the read with sequence 6 would notice the wrong number.
    d.requestRead(9, 2000, 5);
    d.send(Op::Cancel, 0);
    d.write(kIdentity);
    // The reply stays queued for the next read; the cancelled one gets nothing.
    EXPECT_EQ(d.read(9, 1000, 6), kIdentityReply);
    EXPECT_FALSE(d.receive(50));
}

TEST_F(ServerTest, FirstPacketMustBeOpen)
{
    Client d = device();
    // No open() before this, on purpose.
    d.write(kIdentity);
    EXPECT_TRUE(d.hungUp());
}

TEST_F(ServerTest, EachFaultFormSpoilsItsExchange)
{
    struct Case {
        std::string fault;
        std::optional<Bytes> reply;
    };
    // The echo form inverts the first byte, 09 to F6, and leaves the rest of the reply as it was.
    const Case cases[] = {
        {"kind=noreply code=9 times=1 instant=1", Bytes{}},
        {"kind=short bytes=3 code=9 times=1", Bytes{9, 1, 20}},
        {"kind=echo code=9 times=1", Bytes{0xF6, 1, 20, 0, 98, 0, 135, 4, 0}},
    };
    Client d = device();
    d.open();
    for (const Case& c : cases) {
        simulator.control("fault 1A2B " + c.fault);
        d.write(kIdentity);
        EXPECT_EQ(d.read(9, 1000), c.reply) << c.fault;
        d.write(kIdentity);
        EXPECT_EQ(d.read(9, 1000), kIdentityReply) << "after " << c.fault;
    }
}

TEST_F(ServerTest, FaultByExchangeNumberHitsThatExchangeOnly)
{
    // Exchanges count from 1, so the second of the three identity frames stays unanswered.
    simulator.addFault(0x1A2B, FaultRule{.kind = FaultKind::NoReply, .exchange = 2});
    Client d = device();
    d.open();
    for (const bool answered : {true, false, true}) {
        d.write(kIdentity);
        EXPECT_EQ(d.read(9, 1000), answered ? kIdentityReply : Bytes{});
    }
}

TEST_F(ServerTest, LatencyHoldsTheReplyBack)
{
    simulator.control("fault 1A2B kind=latency ms=300 times=1");
    Client d = device();
    d.open();
    d.write(kIdentity);
    // The read ends after 20 ms, long before the 300 ms are over. The reply is kept and goes to
    // the second read, because the handle stays open.
    EXPECT_EQ(d.read(9, 20, 1), Bytes{}); // gave up before the reply came
    EXPECT_EQ(d.read(9, 3000, 2), kIdentityReply);
}

TEST_F(ServerTest, LateReplyIsLostWhenTheLastHandleCloses)
{
    simulator.control("fault 1A2B kind=latency ms=300 times=1");
    {
        // The inner block closes this client, the only handle, while the reply is still on its
        // way.
        Client d = device();
        d.open();
        d.write(kIdentity);
        EXPECT_EQ(d.read(9, 20, 1), Bytes{});
    }
    // The link closes both handles after a silent read; its next exchange must get its
    // own reply, not the late one.
    Client d = device();
    d.open();
    d.write(kClockRequest);
    const std::optional<Bytes> reply = d.read(8, 3000, 2);
    ASSERT_TRUE(reply && !reply->empty());
    // A reply begins with the code of its request: 8 is the clock frame's, while the late identity
    // reply would start with 9.
    EXPECT_EQ(reply->front(), 8);
}

// The read-out after an empty read: the link closes both handles, opens two new ones and
// sends [10, 0]. It gets the record after the one whose reply was lost, never that one
// again, and never an answer meant for an earlier frame.
TEST_F(ServerTest, ReadOutGoesOnWithTheNextRecordAfterALostReplyAndReopen)
{
    // Hits the second frame of code 10, the one that would have brought the record of time 1001.
    simulator.control("fault 1A2B kind=noreply code=10 exchange=2 instant=1");
    std::vector<std::optional<uint32_t>> times; // record times; none: an empty read, 0: the end
    // A void lambda, as ASSERT needs one. The writer sends and the reader fetches, like the two
    // handles of the link.
    const auto exchange = [&](Client& writer, Client& reader, const Bytes& frame) {
        writer.write(frame);
        const std::optional<Bytes> reply = reader.read(10, 1000);
        ASSERT_TRUE(reply);
        if (reply->empty()) {
            times.push_back(std::nullopt);
            return;
        }
        ASSERT_EQ(reply->size(), 10u);
        EXPECT_EQ((*reply)[0], 10);
        // Byte 1 is set to 1 at the end of the read-out. Otherwise the record starts at byte 2 and
        // its time, after two pulse bytes, at byte 4.
        times.push_back((*reply)[1] == 1 ? 0 : be32(reply->data() + 4));
    };
    {
        Client writer = device(), reader = device();
        ASSERT_EQ(writer.open(), 0u);
        ASSERT_EQ(reader.open(), 0u);
        exchange(writer, reader, {10, 1});
        exchange(writer, reader, {10, 0});
    }
    Client writer = device(), reader = device();
    ASSERT_EQ(writer.open(), 0u);
    ASSERT_EQ(reader.open(), 0u);
    exchange(writer, reader, {10, 0});
    exchange(writer, reader, {10, 0});
    // 1001 is missing for good: the logger had already moved past it when its reply was lost.
    EXPECT_EQ(times, (std::vector<std::optional<uint32_t>>{1000, std::nullopt, 1002, 0}));
}

TEST_F(ServerTest, OpenRefusedAnswersAccessDenied)
{
    // The refusal is spent on the first open request, so the second client gets in although it was
    // connected at the same time.
    simulator.control("fault 1A2B kind=refuse times=1");
    Client first = device(), second = device();
    EXPECT_EQ(first.open(), 5u);
    EXPECT_TRUE(first.hungUp());
    EXPECT_EQ(second.open(), 0u);
}

TEST_F(ServerTest, UnplugRemovesTheDeviceUntilReplug)
{
    Client d = device();
    d.open();
    simulator.unplug(0x1A2B);
    EXPECT_TRUE(d.hungUp());
    // The socket file has to go as well, since its presence is what shows a device in the folder.
    EXPECT_FALSE(std::filesystem::exists(simulator.deviceDir() + "/NRVN_DEV_00001A2B"));
    EXPECT_EQ(listed(), (std::vector<uint32_t>{0x3E4F}));
    EXPECT_FALSE(device().connected());
    simulator.replug(0x1A2B);
    // The logger returns to its old place in the list, ahead of 3E4F.
    EXPECT_EQ(listed(), (std::vector<uint32_t>{0x1A2B, 0x3E4F}));
    // The old handle was hung up and stays dead; a new connection is needed after a replug.
    Client again = device();
    ASSERT_EQ(again.open(), 0u);
    again.write(kIdentity);
    EXPECT_EQ(again.read(9, 1000), kIdentityReply);
}

TEST_F(ServerTest, UnplugFaultPullsTheCableAtThatFrameAndReplugsLater)
{
    simulator.control("fault 1A2B kind=unplug replug=100 code=10 times=1");
    Client d = device();
    d.open();
    // The frame with code 10 triggers the fault, so a hang-up comes instead of a reply.
    d.write({10, 1});
    EXPECT_TRUE(d.hungUp());
    bool back = false;
    for (int i = 0; i < 100 && !back; ++i) { // bounded: about two seconds
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // A temporary client tries the connection and closes it again at once.
        back = device().connected();
    }
    EXPECT_TRUE(back);
    EXPECT_TRUE(simulator.state(0x1A2B).plugged);
}

TEST_F(ServerTest, FlippedRecordFailsParityInTheReadOut)
{
    // Records count from 0, so this is the second one. Byte 4 belongs to the time, which parity
    // covers.
    simulator.control("fault 1A2B kind=flip record=1 byte=4 bit=2");
    Client d = device();
    d.open();
    std::vector<bool> parity;
    // {10, 1} starts the read-out at the first record and {10, 0} asks for the next one.
    for (Bytes frame = {10, 1};; frame = {10, 0}) {
        d.write(frame);
        const auto reply = d.read(10, 1000);
        ASSERT_TRUE(reply && reply->size() == 10);
        if ((*reply)[1] == 1)
            break;
        Record r;
        std::copy(reply->begin() + 2, reply->end(), r.begin());
        parity.push_back(parityHolds(r));
        // Ends the test if the end mark does not come, which would otherwise keep the loop
        // running.
        ASSERT_LT(parity.size(), 10u);
    }
    EXPECT_EQ(parity, (std::vector<bool>{true, false, true}));
}

TEST_F(ServerTest, ControlRequestRunsTextCommands)
{
    Client c = control();
    c.open();
    EXPECT_EQ(c.control("list"),
              (std::pair<uint32_t, std::string>{0, "00001A2B plugged\n00003E4F plugged\n"}));
    // Identifiers in commands are hexadecimal without a prefix.
    EXPECT_EQ(c.control("unplug 3E4F").first, 0u);
    EXPECT_EQ(listed(), (std::vector<uint32_t>{0x1A2B}));
    // An unknown fault kind is answered with status 1, and the connection stays usable.
    EXPECT_EQ(c.control("fault 3E4F kind=melt").first, 1u);
    // Control requests belong to the control device.
    Client d = device();
    d.open();
    EXPECT_EQ(d.control("list").first, 1u);
}

TEST_F(ServerTest, ExchangeLogHasTheFixedFormat)
{
    Client d = device();
    d.open();
    d.write(kIdentity);
    d.read(9, 1000);
    // A one-byte frame is logged as sent, not filled up to eight bytes.
    d.write({0x42});
    d.read(8, 1000);
    EXPECT_EQ(
        simulator.exchangeLog(0x1A2B),
        (std::vector<std::string>{"W 00001A2B 09 00 00 00 00 00 00 00",
                                  "R 00001A2B 09 01 14 00 62 00 87 04 00", "W 00001A2B 42", "R 00001A2B -"}));
}

TEST_F(ServerTest, StateFollowsWhatTheFramesDid)
{
    Client d = device();
    d.open();
    // Bytes 1 to 4 hold the serial number, high byte first: 0, 0, 1, 2 gives 256 + 2 = 258.
    d.write({5, 0, 0, 1, 2, 0x20, 0x20, 0x20});
    // Waiting for the reply makes sure that the frame has been handled before the state is looked
    // at.
    d.read(8, 1000);
    EXPECT_EQ(simulator.state(0x1A2B).serial, 258u);
    uint32_t records = 0;
    // The count is copied out inside the callback, the one place where the test has the logger at
    // hand.
    simulator.withLogger(0x1A2B, [&](Logger& l) { records = l.recordCount(); });
    EXPECT_EQ(records, 3u);
    EXPECT_THROW(simulator.state(0x9999), std::out_of_range);
}

TEST(DeviceFolder, ResolvesInTheDocumentedOrder)
{
    // Both variables are set or cleared here, so the environment of the machine cannot decide the
    // result.
    testsupport::ScopedEnv dir("NORVANE_DEVICE_DIR", "/from/env"), runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(resolveDeviceDir("/given"), "/given");
    EXPECT_EQ(resolveDeviceDir(std::nullopt), "/from/env");
    // An empty argument counts as none given.
    EXPECT_EQ(resolveDeviceDir(""), "/from/env");
    dir.set(nullptr);
    runtime.set("/run/user/7");
    // The runtime folder gets a subfolder, while NORVANE_DEVICE_DIR above is used as it stands.
    EXPECT_EQ(resolveDeviceDir(std::nullopt), "/run/user/7/norvane");
    runtime.set(nullptr);
    // The user number keeps the folders of different users in /tmp apart.
    EXPECT_EQ(resolveDeviceDir(std::nullopt), "/tmp/norvane-" + std::to_string(getuid()));
}

TEST(DeviceFolder, IsCreatedPrivateAndRefusedWhenOthersMayWrite)
{
    const std::string base =
        std::filesystem::temp_directory_path() / ("tavro-sim-folder-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process number may have left behind.
    std::filesystem::remove_all(base);
    prepareDeviceDir(base);
    struct stat st {};
    ASSERT_EQ(stat(base.c_str(), &st), 0);
    // The mask strips the file type and leaves the permissions: access for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // An existing folder that others may write to is refused, not repaired.
    chmod(base.c_str(), 0777);
    EXPECT_THROW(prepareDeviceDir(base), std::runtime_error);
    std::filesystem::remove_all(base);
    std::ofstream(base) << "not a folder";
    EXPECT_THROW(prepareDeviceDir(base), std::runtime_error);
    std::filesystem::remove(base);
    // The link leads to a real folder and is refused all the same, because the path itself must be
    // the folder.
    std::filesystem::create_directory_symlink("/tmp", base);
    EXPECT_THROW(prepareDeviceDir(base), std::runtime_error);
    std::filesystem::remove(base);
}

TEST(DeviceServerStart, RefusesAFolderAnotherDriverServes)
{
    InProcessSimulator first(false);
    Rack rack;
    // The constructor has to throw before it touches the sockets in the folder, or the client
    // below could no longer reach the first server.
    EXPECT_THROW(DeviceServer(first.deviceDir(), rack), std::runtime_error);
    // The first one still serves.
    Client c(first.deviceDir(), driver::kControlDeviceName);
    EXPECT_EQ(c.open(), 0u);
}

} // namespace
} // namespace sim
