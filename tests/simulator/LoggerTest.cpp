/*
 * Sends request frames to a simulated logger and compares its replies octet by octet, together
 * with the state and EEPROM context behind them. The fixture builds the model at the first
 * request, so a test edits the config first and resets the model when it wants a changed config
 * taken up. Settings go in with one command and are read back with another, which makes the order
 * of frames part of each scenario. Time comes from a clock moved by hand, so clock and measurement
 * dates can be checked exactly.
 */
#include "simulator/model/Logger.h"
#include "simulator/model/Eeprom.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sim {
namespace {

using namespace std::chrono_literals;

class LoggerTest : public ::testing::Test {
protected:
    LoggerTest()
    {
        config.uniqueId = 0x1A2B;
        config.deviceType = 1;
        config.versionHigh = 20;
        config.versionLow = 98;
        config.serial = 300;
        config.battery = 135;
        config.memoryCode = 4;
        config.clock = 1'000'000;
        config.sensorRaw = 480;
        config.sensorDetection = 0x1234;
        // Both the second and the third argument differ from record to record, so a reply that
        // serves the wrong record cannot match by chance.
        for (uint32_t i = 0; i < 3; ++i)
            config.records.push_back(encodeRecord(0, 2'000 + i, static_cast<uint16_t>(100 + i)));
    }

    Logger& logger()
    {
        // Built on first use, which leaves a test free to change the config after the fixture's
        // constructor has run. After model.reset() the next call builds a new logger from the
        // config as it then stands.
        if (!model)
            model = std::make_unique<Logger>(config, [this] { return now; });
        return *model;
    }

    Bytes ask(const Bytes& frame)
    {
        // A missing reply is recorded as a failure and becomes an empty result. Frames that should
        // go unanswered therefore call handle directly. The frame needs at least its code, which
        // the failure message prints.
        const auto reply = logger().handle(frame);
        EXPECT_TRUE(reply.has_value()) << "no reply to code " << int{frame[0]};
        return reply.value_or(Bytes{});
    }

    // A request of eight octets padded with zeros. The zeros matter for code 29, where such a
    // frame asks for the self-test and not for a read.
    static Bytes header(uint8_t code, uint8_t parameter = 0) { return {code, parameter, 0, 0, 0, 0, 0, 0}; }

    LoggerConfig config;
    std::chrono::steady_clock::time_point now{};
    std::unique_ptr<Logger> model;
};

TEST_F(LoggerTest, EveryCommandAnswersWithTheLengthOfTheTable)
{
    struct Case {
        Bytes frame;
        std::size_t length;
    };
    // One logger serves the whole table, so later rows meet the state left by earlier ones; only
    // lengths are checked here. Code 20 appears as a flash read and as a flow test, and both give
    // eight octets.
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 0, 8, 0}, 8},
        {header(2), 8},
        {{3, 0, 0, 0, 0, 0, 0x10, 0}, 8},
        {header(4), 8},
        {{5, 0, 0, 1, 2, 0x20, 0x20, 0x20}, 8},
        {header(6), 8},
        {{7, 0, 0, 0, 1, 0, 8, 0x20}, 8},
        {header(8), 8},
        {header(9), 9},
        {{10, 1}, 10},
        {{11, 'A', 'B', 'C', 'D', 'E', 'F', 'G'}, 8},
        {{12, 'H', ' ', ' ', ' ', ' ', ' ', ' '}, 8},
        {header(13), 8},
        {header(14), 8},
        {header(17), 8},
        {{18, 1, 2, 3, 4, 5, 6, 7}, 1},
        {{19, 0, 5, 0, 0, 0x20, 0x20, 0x20}, 1},
        {{20, 0, 5, 0, 0, 0x20, 0x20, 0x20}, 8},
        {{20, 1, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, 8},
        {header(21), 8},
        {header(22), 8},
        {{24, 1, 0, 1, 0, 0, 0, 0}, 8},
        {header(25), 8},
        {header(26, 1), 8},
        {{27, 0, 0, 0, 1, 0x10, 0, 0}, 8},
        {header(28), 8},
        {{29, 0, 112, 0x20, 0x20, 0x20, 0x20, 0x20}, 8},
        {header(29), 8},
        {{30, 0, 116, 1, 0x20, 0x20, 0x20, 0x20}, 4},
        {{31, 7, 0, 0, 0, 0, 0, 0}, 1},
        {header(32), 4},
        {{99, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, 1},
        {header(15), 1},
        {{0xF0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 6},
    };
    for (const Case& c : cases) {
        const auto reply = logger().handle(c.frame);
        // Stops the test on a missing reply, because the next line dereferences it.
        ASSERT_TRUE(reply) << "code " << int{c.frame[0]};
        EXPECT_EQ(reply->size(), c.length) << "code " << int{c.frame[0]};
    }
}

TEST_F(LoggerTest, CodesOutsideTheTableGetNoReply)
{
    // Most of these sit right beside codes that do answer: 16 between 15 and 17, 23 between 22 and
    // 24, 33 after 32, and 98 and 100 around 99.
    for (uint8_t code : {0, 16, 23, 33, 98, 100, 255})
        EXPECT_FALSE(logger().handle(header(code))) << int{code};
    EXPECT_FALSE(logger().handle(Bytes{}));
}

TEST_F(LoggerTest, IdentityCarriesTypeVersionBatteryAndMemoryCode)
{
    // After the echo come type 1, version 20 and 98, battery 135 and memory code 4, with zeros in
    // between.
    EXPECT_EQ(ask(header(9)), (Bytes{9, 1, 20, 0, 98, 0, 135, 4, 0}));
    // Serial 300 is 0x012C, stored high octet first in octets 3 to 6.
    EXPECT_EQ(ask(header(6)), (Bytes{6, 0, 0, 0, 0, 1, 0x2C, 0}));
}

TEST_F(LoggerTest, OnlyLoggersEchoTheIdentityRequest)
{
    struct Case {
        uint8_t type;
        uint8_t echo;
    };
    // Types 1, 19 and 20 echo the code; the others put 0 in the first octet and leave the rest of
    // the reply as it is.
    for (const Case& c : {Case{1, 9}, Case{19, 9}, Case{20, 9}, Case{5, 0}, Case{0, 0}, Case{2, 0}}) {
        config.deviceType = c.type;
        model.reset();
        EXPECT_EQ(ask(header(9)), (Bytes{c.echo, c.type, 20, 0, 98, 0, 135, 4, 0})) << int{c.type};
        EXPECT_EQ(ask(header(6))[0], 6) << int{c.type}; // the other commands echo as usual
    }
}

TEST_F(LoggerTest, SettingsWrittenAreReadBack)
{
    ask({1, 0x6B, 0x22, 0x45, 0x00, 0x00, 0x40, 0}); // start, period 64 eighths
    ask({3, 0x9E, 0x01, 0x2C, 0x03, 0x84, 0x29, 1}); // mode, thresholds 300 and 900, scale 0x29, fast charge
    ask({11, 'A', 'B', 'C', 'D', 'E', 'F', 'G'});
    ask({12, 'H', 'I', 'J', ' ', ' ', ' ', ' '});
    ask({7, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x20}); // clock 0x100000, trigger 16

    EXPECT_EQ(ask(header(17)), (Bytes{17, 0x6B, 0x22, 0x45, 0x00, 0, 0, 0}));
    const Bytes period = ask(header(2));
    EXPECT_EQ(period[0], 2);
    EXPECT_EQ(be32(&period[1]), 0x6B224500u); // the programmed start is still ahead
    EXPECT_EQ(be16(&period[5]), 64);
    EXPECT_EQ(ask(header(4)), (Bytes{4, 0x9E, 0x01, 0x2C, 0x03, 0x84, 0x29, 1}));
    // The 0x20 sent in the last octet does not come back: in the reply that place is the SD card
    // flag, 0 here.
    EXPECT_EQ(ask(header(8)), (Bytes{8, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0}));
    EXPECT_EQ(ask(header(13)), (Bytes{13, 'A', 'B', 'C', 'D', 'E', 'F', 'G'}));
    EXPECT_EQ(ask(header(14)), (Bytes{14, 'H', 'I', 'J', ' ', ' ', ' ', ' '}));

    // The logger saves them into its context as well.
    const Eeprom& e = logger().eeprom();
    EXPECT_EQ(e.byte(cell::Mode), 0x9E);
    EXPECT_EQ(e.number(cell::Threshold2, 2), 900u);
    EXPECT_EQ(e.number(cell::StorageInterval, 2), 64u);
    // Code 11 carries the first seven characters of the comment and code 12 goes on from the
    // eighth, so the two writes form one run of cells.
    EXPECT_EQ(e.byte(cell::Comment + 7), 'H');
}

TEST_F(LoggerTest, ClockRunsWithTimeFromItsLastSetting)
{
    EXPECT_EQ(be32(&ask(header(8))[1]), 1'000'000u);
    now += 2500ms;
    // The clock shows whole seconds: 2.5 s after the start it has moved on by 2.
    EXPECT_EQ(be32(&ask(header(8))[1]), 1'000'002u);
    // Setting the clock starts a new count from 50. The 2.5 s that passed before no longer matter,
    // so one second later it reads 51.
    ask({7, 0, 0, 0, 50, 0, 8, 0x20});
    now += 1s;
    EXPECT_EQ(be32(&ask(header(8))[1]), 51u);
    // With the start behind the clock, the next measurement follows the clock.
    EXPECT_EQ(be32(&ask(header(2))[1]), 52u);
}

TEST_F(LoggerTest, SdCardFlagIsByteSevenOfTheClockReply)
{
    config.sdCard = true;
    EXPECT_EQ(ask(header(8))[7], 1);
}

TEST_F(LoggerTest, SerialWriteClearAndInhibition)
{
    ask({5, 0x7F, 0xFF, 0xFF, 0xFF, 0x20, 0x20, 0x20});
    EXPECT_EQ(be32(&ask(header(6))[3]), 2147483647u);
    // Code 15 clears the serial in the live state and in the EEPROM, and leaves the logger
    // inhibited until code 5 writes a serial again.
    EXPECT_EQ(ask(header(15)), (Bytes{15}));
    EXPECT_EQ(be32(&ask(header(6))[3]), 0u);
    EXPECT_TRUE(logger().state().inhibited);
    EXPECT_EQ(logger().eeprom().number(cell::Serial, 4), 0u);
    ask({5, 0, 0, 1, 2, 0x20, 0x20, 0x20});
    EXPECT_FALSE(logger().state().inhibited);
    EXPECT_EQ(logger().state().serial, 258u);
}

TEST_F(LoggerTest, CalibrationModeFromEntryToExit)
{
    // A measured value is the reference plus this error: 900 + 4 = 904, or 0x0388 in the reply to
    // code 26.
    config.sensorError = 4;
    // Octet 5 of this reply is the calibration mode: 0 outside calibration, otherwise the number
    // of the point entered with code 24.
    EXPECT_EQ(ask(header(26, 1))[5], 0);
    ask({24, 0x03, 0x84, 2, 0, 0, 0, 0});                                        // point 2, reference 900
    EXPECT_EQ(ask(header(26, 2)), (Bytes{26, 0x03, 0x84, 0x03, 0x88, 2, 0, 0})); // measured 904
    EXPECT_EQ(ask(header(26, 1))[5], 2); // every point reports the mode
    ask({27, 0x6B, 0x22, 0x45, 0x00, 0x29, 0, 0});
    EXPECT_EQ(ask(header(28)), (Bytes{28, 0x6B, 0x22, 0x45, 0x00, 0x29, 0, 0}));
    ask(header(25));
    EXPECT_EQ(ask(header(26, 2))[5], 0);
    // Leaving the mode with code 25 keeps the point. The array starts at 0, so point 2 is at index
    // 1.
    EXPECT_EQ(logger().state().calibration.points[1].reference, 900);
}

// The program takes two points whose measured values are equal for no second point at
// all, so the two measurements must follow the pressures applied.
TEST_F(LoggerTest, EachCalibrationPointMeasuresItsOwnReferenceWithTheSensorError)
{
    struct Case {
        int16_t error;
        uint16_t low, high;                 // references of points 1 and 2
        uint16_t measuredLow, measuredHigh; // what 26 reads back
    };
    // Measured values stay within 0 to 1023: 2 - 5 gives 0 and 1020 + 5 gives 1023.
    for (const Case& c : {Case{0, 100, 900, 100, 900}, Case{-3, 100, 900, 97, 897},
                          Case{-5, 2, 1020, 0, 1015}, Case{5, 2, 1020, 7, 1023}}) {
        config.sensorError = c.error;
        model.reset();
        for (const auto& [point, reference] : {std::pair{1, c.low}, std::pair{2, c.high}}) {
            ask({24, static_cast<uint8_t>(reference >> 8), static_cast<uint8_t>(reference),
                 static_cast<uint8_t>(point), 0x20, 0x20, 0x20,
                 0x20}); // bytes 4-7 hold whatever the sender had
            // Leaves the mode before the next point is entered, so both measurements must outlast
            // the exit to be read back below.
            ask(header(25));
        }
        EXPECT_EQ(be16(&ask(header(26, 1))[3]), c.measuredLow) << "error " << c.error;
        EXPECT_EQ(be16(&ask(header(26, 2))[3]), c.measuredHigh) << "error " << c.error;
        // The reference itself comes back in octets 1 and 2 without the error.
        EXPECT_EQ(be16(&ask(header(26, 2))[1]), c.high);
    }
}

TEST_F(LoggerTest, PointZeroIsTheSinglePointOfAOnePointLogger)
{
    config.calibration.points = {CalibrationPoint{512, 500}, CalibrationPoint{900, 880}};
    // Asking for point 0 gives the very reply of point 1, while point 2 keeps its own values.
    EXPECT_EQ(ask(header(26, 0)), ask(header(26, 1)));
    EXPECT_EQ(be16(&ask(header(26, 2))[3]), 880);
}

TEST_F(LoggerTest, EepromReadWriteAndSelfTestShareCode29)
{
    // The address takes octets 1 and 2, high one first, and the reply repeats it before the value.
    EXPECT_EQ(ask({30, 0, 200, 0x5A, 0x20, 0x20, 0x20, 0x20}), (Bytes{30, 0, 200, 0x5A}));
    const Bytes block = ask({29, 0, 200, 0x20, 0x20, 0x20, 0x20, 0x20});
    // Unlike the write, this reply has no echo: it is the eight cells from the address on, so cell
    // 200 is octet 0.
    EXPECT_EQ(block[0], 0x5A);
    // Cells of the context the program keeps there.
    const Bytes weight = ask({29, 0, 112, 0x20, 0x20, 0x20, 0x20, 0x20});
    float w;
    // Copies the four octets into the float, which avoids an unaligned or aliased access. The
    // cells must hold them in the host's own order.
    std::memcpy(&w, weight.data(), 4);
    EXPECT_EQ(w, 1.0f);
    // Past the end reads as erased; writes there are dropped.
    EXPECT_EQ(ask({29, 0x03, 0xFC, 0x20, 0x20, 0x20, 0x20, 0x20})[4], 0xFF);
    EXPECT_EQ(ask({30, 0x04, 0x00, 1, 0x20, 0x20, 0x20, 0x20})[3], 0xFF);
    // The all-zero header frame is the self-test: code 2 and the sensor's measurement.
    EXPECT_EQ(ask(header(29)), (Bytes{29, 2, 0x01, 0xE0, 0, 0, 0, 0}));
    config.selfTestCode = 1;
    model.reset();
    // With self-test code 1 the measurement is left at zero, where the reply above carried 480 as
    // 0x01E0.
    EXPECT_EQ(ask(header(29)), (Bytes{29, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LoggerTest, ContextHoldsTheNextMeasurementOfReplyTwo)
{
    struct Case {
        uint32_t start;
        // In eighths of a second: 8 is 1 s and 80 is 10 s. A period of 1 still moves the next
        // measurement on by a whole second.
        uint16_t period;
        uint32_t next;
    };
    // Clock 1'000'000: a start ahead is the next measurement, else the clock plus one
    // period in whole seconds.
    for (const Case& c : {Case{2'000'000, 8, 2'000'000}, Case{0, 8, 1'000'001}, Case{0, 80, 1'000'010},
                          Case{0, 1, 1'000'001}}) {
        ask({1, static_cast<uint8_t>(c.start >> 24), static_cast<uint8_t>(c.start >> 16),
             static_cast<uint8_t>(c.start >> 8), static_cast<uint8_t>(c.start),
             static_cast<uint8_t>(c.period >> 8), static_cast<uint8_t>(c.period), 0});
        EXPECT_EQ(be32(&ask(header(2))[1]), c.next) << c.start << " " << c.period;
        // Reply 2 and the context cells must name the same moment, whichever of the two is read.
        EXPECT_EQ(logger().eeprom().number(cell::MeasurementDate, 4), c.next) << c.start << " " << c.period;
    }
}

TEST_F(LoggerTest, ContextReadShowsTheClockAsItRuns)
{
    // Builds the logger before the time moves. Built by the request below instead, it would start
    // its clock after the 90 s and never show them.
    logger();
    now += 90s;
    const Bytes block = ask({29, 0, cell::CurrentDate, 0x20, 0x20, 0x20, 0x20, 0x20});
    EXPECT_EQ(le(block.data(), 4), 1'000'090u);
    EXPECT_EQ(le(block.data() + 4, 4), 1'000'091u); // the next measurement, at cell 27
}

TEST_F(LoggerTest, ClockCorrectionGoesIntoItsCells)
{
    // This number travels low octet first, unlike the serial: F7 FF FF FF is 0xFFFFFFF7, which is
    // -9. The cells from 95 on keep the same order.
    ask({31, 0xF7, 0xFF, 0xFF, 0xFF, 0, 0, 0}); // -9
    EXPECT_EQ(ask({29, 0, 95, 0x20, 0x20, 0x20, 0x20, 0x20}), (Bytes{0xF7, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(logger().state().clockCorrection, -9);
}

TEST_F(LoggerTest, ForceContextTakesSettingsBackFromTheEeprom)
{
    ask({30, 0, cell::Mode, 0x08, 0x20, 0x20, 0x20, 0x20});
    EXPECT_EQ(ask(header(4))[1], 0); // written to the context only
    // Code 99 loads the settings from the context, so the mode written to its cell now becomes the
    // live one.
    ask({99, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20});
    EXPECT_EQ(ask(header(4))[1], 0x08);
}

TEST_F(LoggerTest, ScenarioEepromBytesAreTheContextAtPowerUp)
{
    // The bytes reach the live settings as well as the cells: code 13 already answers with them,
    // without a code 99 first.
    config.eeprom.push_back({cell::Comment, {'Z', 'Y'}});
    EXPECT_EQ(ask(header(13))[1], 'Z');
}

Bytes recordReply(uint8_t end, const Record& r)
{
    // Builds the expected reply to code 10: the echo, the end flag and the record. Where the flag
    // is 1, the tests pass an all-zero record.
    Bytes reply{10, end};
    reply.insert(reply.end(), r.begin(), r.end());
    return reply;
}

TEST_F(LoggerTest, ReadOutStreamsRecordsThenEndsAndRestarts)
{
    // A 1 in octet 1 starts the stream at the first record and a 0 asks for the next. Past the
    // last record the end reply repeats until a new start.
    EXPECT_EQ(ask({10, 1}), recordReply(0, config.records[0]));
    EXPECT_EQ(ask({10, 0}), recordReply(0, config.records[1]));
    EXPECT_EQ(ask({10, 0}), recordReply(0, config.records[2]));
    EXPECT_EQ(ask({10, 0}), recordReply(1, Record{}));
    EXPECT_EQ(ask({10, 0}), recordReply(1, Record{}));
    EXPECT_EQ(ask({10, 1}), recordReply(0, config.records[0]));
}

TEST_F(LoggerTest, EmptyLoggerEndsAtOnceAndReportsEmptyMemory)
{
    config.records.clear();
    EXPECT_EQ(ask({10, 1}), recordReply(1, Record{}));
    EXPECT_EQ(ask(header(21)), (Bytes{21, 0, 0, 0, 0, 0, 0, 0}));
    // Octet 5 is 1 for an empty memory. It is needed because the pointers also coincide when the
    // memory is full.
    EXPECT_EQ(ask(header(22)), (Bytes{22, 0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(LoggerTest, PointersFollowTheRecordsPageByPage)
{
    struct Case {
        uint8_t memoryCode;
        uint32_t records;
        // The place after the last record. A page takes 33 records of eight octets with code 1 and
        // 66 with the other codes here: 40 records leave 7 on page 1, offset 56, and 70 leave 4,
        // offset 32.
        uint16_t page, offset;
    };
    for (const Case& c : {Case{4, 3, 0, 24}, Case{4, 66, 1, 0}, Case{4, 70, 1, 32}, Case{2, 70, 1, 32},
                          Case{1, 40, 1, 56}, Case{3, 70, 1, 32}}) {
        config.memoryCode = c.memoryCode;
        config.records.assign(c.records, encodeRecord(0, 1, 1));
        model.reset();
        EXPECT_EQ(ask(header(21)),
                  (Bytes{21, 0, static_cast<uint8_t>(c.page), static_cast<uint8_t>(c.offset >> 8),
                         static_cast<uint8_t>(c.offset), 0, 0, 0}))
            << "code " << int{c.memoryCode} << ", " << c.records << " records";
        EXPECT_EQ(ask(header(22)), (Bytes{22, 0, 0, 0, 0, 0, 0, 0}));
    }
}

// A full memory has no slot after its last record: the write pointer has come round to
// the read pointer and r5 of 22 is 0 (full, not empty). Every record is still served.
TEST_F(LoggerTest, FullMemoryWrapsTheWritePointerOntoTheReadPointer)
{
    struct Case {
        uint8_t memoryCode, versionLow;
        uint32_t records;
        // The page where records begin. The row with low version 90 starts at page 1, since older
        // firmware keeps its reset counter at the start of flash, and so it has room for 8190
        // pages, not 8191.
        uint8_t firstPage;
    };
    for (const Case& c : {Case{1, 98, 4095 * 33, 0}, Case{2, 98, 4095 * 66, 0}, Case{4, 98, 8191 * 66, 0},
                          Case{4, 90, 8190 * 66, 1}}) {
        config.memoryCode = c.memoryCode;
        config.versionLow = c.versionLow;
        config.records.assign(c.records, encodeRecord(0, 1, 1));
        // Unlike all the others, so the stream check at the end can tell that the last record was
        // really reached.
        config.records.back() = encodeRecord(0, 9, 7);
        model.reset();
        const std::string name = "code " + std::to_string(c.memoryCode) + ", " + std::to_string(c.records);
        EXPECT_EQ(ask(header(21)), (Bytes{21, 0, c.firstPage, 0, 0, 0, 0, 0})) << name;
        EXPECT_EQ(ask(header(22)), (Bytes{22, 0, c.firstPage, 0, 0, 0, 0, 0})) << name;
        EXPECT_EQ(logger().state().writePointer.page, c.firstPage) << name;
        // The context's pointer cells agree.
        EXPECT_EQ(logger().eeprom().number(cell::WritePage, 2), c.firstPage) << name;
    }
    // The read-out stream serves the last record, then ends.
    logger().handle(Bytes{10, 1});
    // The start request served the first record and this loop takes all the others but one, which
    // leaves the last for the check below. The logger is the one from the final row of the table.
    for (uint32_t n = 1; n + 1 < config.records.size(); ++n)
        logger().handle(Bytes{10, 0});
    EXPECT_EQ(ask({10, 0}), recordReply(0, encodeRecord(0, 9, 7)));
    EXPECT_EQ(ask({10, 0})[1], 1);
}

TEST_F(LoggerTest, RecordsThatDoNotFitTheMemoryAreRefused)
{
    config.memoryCode = 1;
    // One more than fits: 4095 pages of 33 records make 135135.
    config.records.assign(135136, encodeRecord(0, 1, 1));
    EXPECT_THROW(
        {
            try {
                Logger l(config);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(
                    e.what(),
                    "logger 00001A2B: 135136 records do not fit memory-size code 1 (135135 records)");
                // Thrown again so that EXPECT_THROW still sees it; the inner catch is there only
                // to check the message.
                throw;
            }
        },
        std::invalid_argument);
}

TEST_F(LoggerTest, FlashReadsRecordsAtPageAndOffsetWithoutEcho)
{
    // Page 0, offset 8 is the second record. The reply has no echo, so it equals the stored octets
    // directly.
    const Bytes second = ask({20, 0, 0, 0, 8, 0x20, 0x20, 0x20});
    EXPECT_EQ(second, Bytes(config.records[1].begin(), config.records[1].end()));
    EXPECT_EQ(ask({20, 0x03, 0xE8, 0x01, 0x08, 0x20, 0x20, 0x20}), Bytes(8, 0xFF)); // erased
    EXPECT_EQ(ask({20, 0x7F, 0xFF, 0, 0, 0x20, 0x20, 0x20}), Bytes(8, 0xFF));       // past the last page
}

TEST_F(LoggerTest, FlashWriteTakesDataThenAddressAndKeepsTheEighthByte)
{
    // Code 18 only hands over seven data octets; they reach the flash when code 19 names the page
    // and offset.
    ask({18, 1, 2, 3, 4, 5, 6, 7});
    ask({19, 0, 3, 0, 16, 0x20, 0x20, 0x20});
    EXPECT_EQ(ask({20, 0, 3, 0, 16, 0x20, 0x20, 0x20}), (Bytes{1, 2, 3, 4, 5, 6, 7, 0xFF}));
    // Over a stored record, the read-out serves what the flash now holds.
    ask({18, 0, 0, 0, 0, 0x0B, 0xB8, 0x00});
    ask({19, 0, 0, 0, 8, 0x20, 0x20, 0x20});
    ask({10, 1});
    // The request before this one restarted the stream at the first record, so this reply holds
    // the second, the one just overwritten.
    const Bytes r = ask({10, 0});
    EXPECT_EQ(be32(&r[4]), 3000u);
    // The record starts at octet 2 of the reply, so this is its eighth octet. Code 18 carries only
    // seven, and the old value stays.
    EXPECT_EQ(r[9], config.records[1][7]);
}

TEST_F(LoggerTest, FlowTestIsCodeTwentyWithBlankFiller)
{
    ask({20, 1, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20});
    EXPECT_TRUE(logger().state().flowTest);
    // Byte 2 not blank: a flash read of page 1, which leaves the flow test alone.
    EXPECT_EQ(ask({20, 0, 1, 0, 0, 0x20, 0x20, 0x20}), Bytes(8, 0xFF));
    EXPECT_TRUE(logger().state().flowTest);
    // Octet 1 switches the flow test on or off. The blank 0x20 in octet 2 is what tells it from a
    // flash read, where that octet belongs to the page.
    ask({20, 0, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20});
    EXPECT_FALSE(logger().state().flowTest);
}

TEST_F(LoggerTest, OlderFirmwareKeepsTheResetCounterAtTheStartOfFlash)
{
    config.versionHigh = 20;
    config.versionLow = 95;
    config.context.resetCount = 3;
    config.context.lastReset = 0x655E3F80;
    // The date of the last reset comes first, low octet first, then the count 3 in two octets; the
    // last two are still erased.
    EXPECT_EQ(ask({20, 0, 0, 0, 0, 0x20, 0x20, 0x20}), (Bytes{0x80, 0x3F, 0x5E, 0x65, 3, 0, 0xFF, 0xFF}));
    // The read pointer starts at page 1, so the counter on page 0 is never served as a record.
    EXPECT_EQ(ask(header(22)), (Bytes{22, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ask({10, 1}), recordReply(0, config.records[0]));
    // From 2.096 on it sits in the EEPROM.
    EXPECT_EQ(logger().eeprom().number(cell::ResetCount, 2), 3u);
}

TEST_F(LoggerTest, FlippedBitSpoilsTheParityOfOneStoredRecord)
{
    ASSERT_TRUE(logger().flipRecordBit(1, 5, 0));
    ask({10, 1});
    const Bytes r = ask({10, 0});
    Record stored;
    // Drops the echo and the end flag, because the parity is held over the eight record octets
    // alone.
    std::copy(r.begin() + 2, r.end(), stored.begin());
    EXPECT_FALSE(parityHolds(stored));
    // One past the end in each direction is refused: index 3 of three records, and below it octet
    // 8 of eight.
    EXPECT_FALSE(logger().flipRecordBit(3, 5, 0));
    EXPECT_FALSE(logger().flipRecordBit(0, 8, 0));
}

TEST_F(LoggerTest, SensorDetectionIsLittleEndian)
{
    // 0x1234 goes out as 34 12, and the reply has no echo in front of it.
    EXPECT_EQ(ask(header(32)), (Bytes{0x34, 0x12, 0, 0}));
}

} // namespace
} // namespace sim
