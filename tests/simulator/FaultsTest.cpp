/*
 * Checks fault injection at three levels: fields parsed into a rule, a plan that matches rules
 * against numbered exchanges, and a rack that applies the result to real reply frames. The rack
 * tests share a fixture with two loggers and a clock moved by hand, so a timed replug is stepped
 * through and not waited for. Exchanges count from 1, so the number and order of calls in a test
 * decide which rule fires. Later tests send the same rack text commands and read back the logger's
 * state.
 */
#include "simulator/model/Faults.h"
#include "simulator/model/ExchangeLog.h"
#include "simulator/model/Rack.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using Fields = std::map<std::string, std::string>;

TEST(FaultRules, ParseEachKindWithItsValue)
{
    // The kinds share one value field: bytes= fills it for short and ms= for latency, while code=
    // goes to command.
    EXPECT_EQ(parseFaultRule({{"kind", "short"}, {"bytes", "3"}, {"code", "9"}}).value, 3u);
    EXPECT_EQ(parseFaultRule({{"kind", "short"}, {"bytes", "3"}, {"code", "9"}}).command, 9);
    // Numbers may be written in hexadecimal: 0x10 is 16 ms.
    EXPECT_EQ(parseFaultRule({{"kind", "latency"}, {"ms", "0x10"}}).value, 16u);
    EXPECT_EQ(parseFaultRule({{"kind", "unplug"}, {"replug", "200"}, {"exchange", "4"}}).exchange, 4u);
    const FaultRule flip = parseFaultRule({{"kind", "flip"}, {"record", "12"}, {"byte", "3"}, {"bit", "7"}});
    EXPECT_EQ(flip.record, 12u);
    EXPECT_EQ(flip.byte, 3);
    EXPECT_EQ(flip.bit, 7);
    EXPECT_EQ(parseFaultRule({{"kind", "refuse"}, {"times", "2"}}).times, 2);
    // One exchange number fires once unless told otherwise.
    EXPECT_EQ(parseFaultRule({{"kind", "noreply"}, {"exchange", "5"}}).times, 1);
    // A rule on a code is not tied to one exchange, so it gets -1 in place of a count and is not
    // used up by its first match.
    EXPECT_EQ(parseFaultRule({{"kind", "noreply"}, {"code", "5"}}).times, -1);
}

TEST(FaultRules, RefuseWhatTheyCannotMeanWithTheKeyNamed)
{
    struct Case {
        Fields fields;
        std::string message;
    };
    // A key that suits one kind can be refused for another: code= is fine for short but not for
    // flip or clearserial. Range errors name the limits, 0 to 255 for a code and 0 to 7 for a bit.
    const Case cases[] = {
        {{}, "fault: kind= is missing"},
        {{{"kind", "melt"}}, "fault: unknown kind 'melt'"},
        {{{"kind", "short"}}, "fault short: bytes= is missing"},
        {{{"kind", "latency"}}, "fault latency: ms= is missing"},
        {{{"kind", "short"}, {"bytes", "x"}}, "fault: bytes=x is not a whole number"},
        {{{"kind", "echo"}, {"code", "256"}}, "fault: code=256 is not a whole number from 0 to 255"},
        {{{"kind", "flip"}, {"bit", "8"}}, "fault: bit=8 is not a whole number from 0 to 7"},
        {{{"kind", "flip"}, {"code", "9"}}, "fault flip: unexpected key 'code'"},
        {{{"kind", "refuse"}, {"exchange", "1"}}, "fault refuse: unexpected key 'exchange'"},
        {{{"kind", "clearserial"}, {"code", "5"}}, "fault clearserial: unexpected key 'code'"},
        {{{"kind", "noreply"}, {"ms", "1"}}, "fault noreply: unexpected key 'ms'"},
    };
    for (const Case& c : cases) {
        try {
            // Returning at all is the failure here; the expected message then serves as the label
            // of the case.
            parseFaultRule(c.fields);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& e) {
            // Only the start is compared, so a message may go on with more detail.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
}

TEST(FaultPlan, RulesMatchByCodeOrExchangeAndWearOut)
{
    FaultPlan plan;
    // Matches by code on whatever exchange carries it. Only matching exchanges use up the count,
    // so the two times go to exchanges 1 and 5.
    plan.add({.kind = FaultKind::NoReply, .command = 9, .times = 2});
    plan.add({.kind = FaultKind::ShortReply, .exchange = 3, .value = 3, .times = 1});
    // With no code, exchange or count it matches throughout, alongside other rules: its 20 ms
    // still show on exchange 7.
    plan.add({.kind = FaultKind::Latency, .value = 20});
    EXPECT_TRUE(plan.onExchange(1, 9).noReply);
    // Kept in a variable because asking is not a plain query: each match uses up one of a rule's
    // times.
    const ExchangeFaults second = plan.onExchange(2, 4);
    EXPECT_FALSE(second.noReply);
    EXPECT_EQ(second.latencyMs, 20u);
    EXPECT_EQ(plan.onExchange(3, 4).shortLength, 3u);
    EXPECT_FALSE(plan.onExchange(4, 4).shortLength);
    EXPECT_TRUE(plan.onExchange(5, 9).noReply);
    EXPECT_FALSE(plan.onExchange(6, 9).noReply); // worn out after two
    EXPECT_EQ(plan.onExchange(7, 9).latencyMs, 20u);
}

TEST(FaultPlan, OpenRefusalCountsOnlyOpens)
{
    FaultPlan plan;
    plan.add({.kind = FaultKind::RefuseOpen, .times = 1});
    // An exchange neither triggers the open refusal nor uses up its single count, so the first
    // open after it is still refused.
    EXPECT_FALSE(plan.onExchange(1, 9).noReply);
    EXPECT_TRUE(plan.refuseOpen());
    EXPECT_FALSE(plan.refuseOpen());
}

class RackTest : public ::testing::Test {
protected:
    RackTest()
    {
        LoggerConfig c;
        c.uniqueId = 0x1A2B;
        // Four records make 0 to 3 the valid indexes, which is why record=4 is refused in the
        // command table below.
        c.records.assign(4, encodeRecord(0, 100, 5));
        rack.add(c);
        // The config object is reused, so the second logger differs only in what is changed here:
        // its identifier and its empty memory.
        c.uniqueId = 0x3E4F;
        c.records.clear();
        rack.add(c);
        rack.keepLog(true);
    }
    // Declared before rack, whose clock callback reads it: members are built in declaration order,
    // so the time is set before the rack can ask for it.
    std::chrono::steady_clock::time_point now{};
    Rack rack{[this] { return now; }};
};

TEST_F(RackTest, ExchangeAppliesFaultsToTheReply)
{
    const Bytes identity{9, 0, 0, 0, 0, 0, 0, 0};
    // Each rule is tied to one exchange number, so the same request sent five times meets four
    // different faults and then none.
    rack.addFault(0x1A2B, {.kind = FaultKind::WrongEcho, .exchange = 1});
    rack.addFault(0x1A2B, {.kind = FaultKind::ShortReply, .exchange = 2, .value = 3, .times = 1});
    rack.addFault(0x1A2B, {.kind = FaultKind::NoReply, .exchange = 3, .times = 1});
    rack.addFault(0x1A2B, {.kind = FaultKind::Latency, .exchange = 4, .value = 30, .times = 1});
    // 0xF6 is the request code with its bits inverted: 0x09 ^ 0xFF.
    EXPECT_EQ(rack.exchange(0x1A2B, identity).reply->at(0), 0xF6);
    EXPECT_EQ(rack.exchange(0x1A2B, identity).reply, (Bytes{9, 1, 20}));
    EXPECT_FALSE(rack.exchange(0x1A2B, identity).reply);
    EXPECT_EQ(rack.exchange(0x1A2B, identity).latencyMs, 30u);
    EXPECT_EQ(rack.exchange(0x1A2B, identity).reply->size(), 9u);
}

TEST_F(RackTest, UnplugDropsTheFrameAndReplugsOnTime)
{
    // For an unplug, value is the delay in milliseconds before the logger comes back.
    rack.addFault(0x1A2B, {.kind = FaultKind::Unplug, .command = 10, .value = 500, .times = 1});
    EXPECT_FALSE(rack.exchange(0x1A2B, Bytes{10, 1}).reply);
    EXPECT_EQ(rack.plugged(), (std::vector<uint32_t>{0x3E4F}));
    now += std::chrono::milliseconds(499);
    // True means that a replug is still outstanding, not that its time has come. At 499 of 500 ms
    // the logger is still away; one more millisecond brings it back.
    EXPECT_TRUE(rack.replugDue());
    now += std::chrono::milliseconds(1);
    EXPECT_FALSE(rack.replugDue());
    EXPECT_EQ(rack.plugged(), (std::vector<uint32_t>{0x1A2B, 0x3E4F}));
    // The frame was lost with the cable: the stream has not moved.
    EXPECT_EQ(rack.exchange(0x1A2B, Bytes{10, 0}).reply->at(1), 0);
}

TEST_F(RackTest, LogHasOneLinePerWriteAndRead)
{
    rack.exchange(0x1A2B, Bytes{9, 0, 0, 0, 0, 0, 0, 0});
    // An exchange logs only its W line. The R line comes from noteRead and shows the octets passed
    // to it, here five, whatever the length of the reply.
    rack.noteRead(0x1A2B, Bytes{9, 1, 0x14, 0, 0x62});
    rack.exchange(0x1A2B, Bytes{0x42});
    rack.noteRead(0x1A2B, std::nullopt);
    EXPECT_EQ(rack.log(0x1A2B),
              (std::vector<std::string>{"W 00001A2B 09 00 00 00 00 00 00 00", "R 00001A2B 09 01 14 00 62",
                                        "W 00001A2B 42", "R 00001A2B -"}));
}

TEST_F(RackTest, UnknownCodesAreNotedForTheOperator)
{
    std::vector<std::string> notes;
    rack.setNoteSink([&](const std::string& n) { notes.push_back(n); });
    rack.exchange(0x1A2B, Bytes{0x42});
    EXPECT_EQ(notes, (std::vector<std::string>{"logger 00001A2B: no answer to command code 66"}));
}

TEST_F(RackTest, ControlCommandsAndTheirRefusals)
{
    struct Case {
        std::string command;
        bool ok;
        std::string text; // start of the answer
    };
    // The rows run in order on one rack and build on each other: the second list shows 3E4F
    // unplugged because of the row before it. Identifiers are hexadecimal in either case, with or
    // without 0x and leading zeros.
    const Case cases[] = {
        {"list", true, "00001A2B plugged\n00003E4F plugged\n"},
        {"fault 1a2b kind=noreply code=9 times=1", true, "ok"},
        {"fault 0x00001A2B kind=flip record=2", true, "ok"},
        {"fault 1A2B kind=flip record=4", false, "fault flip: logger 00001A2B has no record 4 (it holds 4)"},
        {"fault 1A2B kind=short", false, "fault short: bytes= is missing"},
        {"fault 1A2B short", false, "'short' is not key=value"},
        {"fault 9999 kind=echo", false, "no logger 00009999"},
        {"fault zz kind=echo", false, "'zz' is not a logger identifier"},
        {"state", false, "state: the logger identifier is missing"},
        {"unplug 3E4F", true, "ok"},
        {"list", true, "00001A2B plugged\n00003E4F unplugged\n"},
        {"replug 3E4F", true, "ok"},
        {"unplug 3E4F replug=20 now=1", false, "unplug: only replug=MS may follow"},
        {"clear 1A2B", true, "ok"},
        {"firmware 1A2B high=2 low=300", false, "firmware: low= takes 0 to 255"},
        {"firmware 1A2B high=2", false, "unknown or malformed command"},
        {"explode 1A2B", false, "unknown or malformed command 'explode 1A2B'"},
        {"", true, "commands:"},
    };
    for (const Case& c : cases) {
        const ControlAnswer a = rack.control(c.command);
        EXPECT_EQ(a.ok, c.ok) << c.command;
        EXPECT_EQ(a.text.substr(0, c.text.size()), c.text) << c.command;
    }
    // The flip changed the stored record at once, without waiting for an exchange, so the later
    // clear did not undo it.
    EXPECT_FALSE(parityHolds(rack.state(0x1A2B).records[2]));
    EXPECT_TRUE(rack.exchange(0x1A2B, Bytes{9}).reply); // the rule was cleared
}

TEST_F(RackTest, FirmwareCommandGivesTheVersionAndClearsTheSerialOnlyAcross2098)
{
    // Code 5 carries the serial in four octets, high one first: 0, 0, 1, 2 is 256 + 2 = 258.
    rack.exchange(0x1A2B, Bytes{5, 0, 0, 1, 2, 0x20, 0x20, 0x20});
    ASSERT_EQ(rack.state(0x1A2B).serial, 258u);
    ASSERT_TRUE(rack.control("firmware 1A2B high=2 low=112").ok);
    const auto identity = rack.exchange(0x1A2B, Bytes{9, 0, 0, 0, 0, 0, 0, 0}).reply;
    ASSERT_TRUE(identity);
    EXPECT_EQ((*identity)[2], 2);
    EXPECT_EQ((*identity)[4], 112);

    // Each case on a logger of its own at 2.096 or 2.098, serial 258.
    const struct {
        uint8_t low; // r4 with r2 = 20
        // Both high=20 low=98 and high=2 low=112 count as 2.098 or later, so from low 96 either
        // one crosses the boundary and clears the serial.
        const char* firmware;
        // Null adds no rule. A clearserial rule clears the serial even where the versions alone
        // would keep it.
        const char* fault;
        uint32_t serial;
    } cases[] = {
        {98, "high=2 low=112", nullptr, 258},          // already at 2.098
        {96, "high=20 low=97", nullptr, 258},          // stays below
        {96, "high=20 low=98", nullptr, 0},            // crosses
        {96, "high=2 low=112", nullptr, 0},            // crosses
        {98, "high=2 low=112", "clearserial", 0},      // gone wrong
        {96, "high=20 low=97", "clearserial", 0},      // gone wrong
        {98, "high=2 low=112", "noreply code=5", 258}, // exchanges only
    };
    // Incremented before use, so the first logger is 5001. A new logger for each case keeps
    // serials and unused rules from reaching the next.
    uint32_t id = 0x5000;
    for (const auto& c : cases) {
        const std::string where = std::to_string(c.low) + " " + c.firmware + " " + (c.fault ? c.fault : "");
        rack.add(LoggerConfig{.uniqueId = ++id, .versionHigh = 20, .versionLow = c.low, .serial = 258});
        if (c.fault) {
            ASSERT_TRUE(rack.control("fault " + hexId(id) + " kind=" + c.fault).ok) << where;
        }
        ASSERT_TRUE(rack.control("firmware " + hexId(id) + " " + c.firmware).ok) << where;
        EXPECT_EQ(rack.state(id).serial, c.serial) << where;
        // Only the lowest octet is compared: 258 & 0xFF is 2, and a cleared serial gives 0.
        EXPECT_EQ(rack.state(id).eeprom[1], c.serial & 0xFF) << where; // the context cell follows
    }

    // A clearserial rule wears out like any other.
    ASSERT_TRUE(rack.control("fault 1A2B kind=clearserial times=1").ok);
    ASSERT_TRUE(rack.control("firmware 1A2B high=2 low=112").ok);
    EXPECT_EQ(rack.state(0x1A2B).serial, 0u);
    // The serial is set again so that the second update can show it survives: the rule is spent,
    // and the version no longer crosses the boundary.
    rack.exchange(0x1A2B, Bytes{5, 0, 0, 1, 2, 0x20, 0x20, 0x20});
    ASSERT_TRUE(rack.control("firmware 1A2B high=2 low=112").ok);
    EXPECT_EQ(rack.state(0x1A2B).serial, 258u);
}

TEST_F(RackTest, StateReportsPlugAndExchangeCount)
{
    rack.exchange(0x1A2B, Bytes{9});
    rack.unplug(0x1A2B);
    const LoggerState s = rack.state(0x1A2B);
    EXPECT_FALSE(s.plugged);
    EXPECT_EQ(s.exchanges, 1u);
    EXPECT_NE(rack.control("state 1A2B").text.find("records=4\n"), std::string::npos);
    // Identifiers are unique in the rack, and an unplugged logger still holds its own.
    EXPECT_THROW(rack.add(LoggerConfig{.uniqueId = 0x1A2B}), std::invalid_argument);
}

} // namespace
} // namespace sim
