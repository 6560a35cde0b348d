/*
 * Turns scenario XML into logger configurations and checks the values, the defaults and the exact
 * error texts. Strings go through parseScenario(), files through loadScenarioFile(), and both
 * report trouble as a ScenarioError whose text starts with the source name. The last tests load
 * the scenario files kept in TAVRO_SCENARIO_DIR, a string literal supplied by the build, and build
 * Logger objects from them. Those tests depend on the contents of the files, so a change to a
 * scenario can break them without any change to the code.
 */
#include "simulator/model/Scenario.h"
#include "simulator/model/Logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace sim {
namespace {

TEST(Scenario, ReadsEveryPartOfALogger)
{
    // The XML declaration has to be the very first text, so the raw string starts right after its
    // opening bracket. Numbers appear in decimal and in hexadecimal, and the records are out of
    // time order on purpose.
    const auto loggers = parseScenario(R"(<?xml version="1.0" encoding="UTF-8"?>
<scenario>
  <logger id="0x1A2B" type="20" versionHigh="2" versionLow="120" serial="4294967295" battery="142"
          memory="2" clock="1000" sdCard="1">
    <settings start="900" period="4" mode="0x9E" threshold1="300" threshold2="900" scale="0x29"
              fastCharge="1" trigger="16" count="5" comment="Réseau Nord"/>
    <calibration date="77" scale="0x18">
      <point number="1" reference="100" measured="110"/>
      <point number="2" reference="900" measured="880"/>
    </calibration>
    <sensor raw="480" error="-3" detection="4660" selfTest="1"/>
    <context clock24h="0" pulseWeight="2.5" pulseUnit="m3" flowTimeBase="60" clockCorrection="-9"
             resets="3" lastReset="55"/>
    <eeprom address="200" bytes="01 ff 3C"/>
    <records>
      <record time="20" sample="5"/>
      <record bytes="00 00 65 5E 3F 80 AA 10"/>
      <record time="10" sample="6" pulse="0x0301"/>
    </records>
    <fault kind="short" bytes="3" code="9" times="1"/>
  </logger>
  <logger id="7"/>
</scenario>)");
    // Stops the test here if the count is wrong, since the lines below index into the vector.
    ASSERT_EQ(loggers.size(), 2u);
    const LoggerConfig& c = loggers[0];
    EXPECT_EQ(c.uniqueId, 0x1A2Bu);
    EXPECT_EQ(c.deviceType, 20);
    EXPECT_EQ(c.versionLow, 120);
    // The largest 32-bit value, which a signed conversion would spoil.
    EXPECT_EQ(c.serial, 4294967295u);
    EXPECT_EQ(c.memoryCode, 2);
    EXPECT_TRUE(c.sdCard);
    EXPECT_EQ(c.settings.mode, 0x9E);
    EXPECT_EQ(c.settings.triggerPeriod, 16);
    // The two UTF-8 bytes of é become the single byte E9, and the 11 characters are padded with
    // spaces to 14.
    EXPECT_EQ(std::string(c.settings.comment.begin(), c.settings.comment.end()), "R\xE9seau Nord   ");
    EXPECT_EQ(c.calibration.points[1].measured, 880);
    EXPECT_EQ(c.selfTestCode, 1);
    EXPECT_EQ(c.sensorError, -3);
    EXPECT_FALSE(c.context.clock24h);
    // 2.5 has an exact float value, so a plain comparison will do.
    EXPECT_EQ(c.context.pulseWeight, 2.5f);
    EXPECT_EQ(c.context.clockCorrection, -9);
    ASSERT_EQ(c.eeprom.size(), 1u);
    EXPECT_EQ(c.eeprom[0].bytes, (Bytes{0x01, 0xFF, 0x3C}));
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_EQ(recordTime(c.records[0]), 10u); // kept in time order
    // The pulse attribute 0x0301 fills the first two bytes, high byte first. This record was given
    // last and has moved to the front.
    EXPECT_EQ(c.records[0][0], 3);
    EXPECT_EQ(c.records[2], (Record{0x00, 0x00, 0x65, 0x5E, 0x3F, 0x80, 0xAA, 0x10}));
    ASSERT_EQ(c.faults.size(), 1u);
    EXPECT_EQ(c.faults[0].kind, FaultKind::ShortReply);
    // Defaults for what a scenario leaves out.
    EXPECT_EQ(loggers[1].deviceType, 1);
    EXPECT_EQ(loggers[1].memoryCode, 4);
    EXPECT_TRUE(loggers[1].records.empty());
}

TEST(Scenario, ErrorsNameTheLineAndWhatIsWrong)
{
    // The message is compared as a prefix, so a case may leave out the tail, such as the details
    // after "not well-formed XML".
    struct Case {
        std::string xml;
        std::string message;
    };
    // Many cases sit just past a limit: two bytes at EEPROM address 1023 would end at 1025, and
    // identifiers 1 and 0x1 are the same number. Fault records count from 0, so a logger with one
    // record has no record 1. Code 4 holds 8191 * 66 = 540606 records, but 540540 with versionLow
    // 90; there 540000 from the curve and 541 pulses make 540541, one too many. In the last two
    // cases C3 is not followed by a continuation byte, and ED A0 80 encodes a surrogate, which
    // UTF-8 forbids even inside a comment.
    const Case cases[] = {
        {"<scenario><logger id=\"1\"", "test:1: not well-formed XML"},
        {"<loggers/>", "test: the root element must be <scenario>, not <loggers>"},
        {"<scenario>\n<logger/></scenario>", "test:2: <logger>: attribute id is missing"},
        {"<scenario>\n<logger id=\"1\" type=\"300\"/></scenario>",
         "test:2: <logger>: attribute type=\"300\" is not a whole number from 0 to 255"},
        {"<scenario>\n<logger id=\"1\" colour=\"red\"/></scenario>",
         "test:2: <logger>: unknown attribute colour"},
        {"<scenario><logger id=\"1\"/>\n\n<logger id=\"0x1\"/></scenario>",
         "test:3: <logger>: identifier 00000001 is used twice"},
        {"<scenario><logger id=\"1\">\n<wheels/></logger></scenario>", "test:2: <wheels>: unknown element"},
        {"<scenario><logger id=\"1\"><settings comment=\"fifteen letters!\"/></logger></scenario>",
         "test:1: <settings>: comment \"fifteen letters!\" is longer than 14 characters"},
        {"<scenario><logger id=\"1\"><settings comment=\"€\"/></logger></scenario>",
         "test:1: <settings>: \"€\" holds a character that has no single-byte code"},
        {"<scenario><logger id=\"1\"><calibration><point number=\"0\"/></calibration></logger></scenario>",
         "test:1: <point>: attribute number must be 1 or 2"},
        {"<scenario><logger id=\"1\"><eeprom address=\"1023\" bytes=\"01 02\"/></logger></scenario>",
         "test:1: <eeprom>: the bytes run past the end of the 1024-byte EEPROM"},
        {"<scenario><logger id=\"1\"><eeprom address=\"1\" bytes=\"0G\"/></logger></scenario>",
         "test:1: <eeprom>: attribute bytes=\"0x0G\" is not a whole number"},
        {"<scenario><logger id=\"1\"><records><record bytes=\"00 01\"/></records></logger></scenario>",
         "test:1: <record>: bytes must hold exactly 8 bytes"},
        {"<scenario><logger id=\"1\"><records><record sample=\"1\"/></records></logger></scenario>",
         "test:1: <record>: attribute time is missing"},
        {"<scenario><logger id=\"1\"><records><curve period=\"0\"/></records></logger></scenario>",
         "test:1: <curve>: period must be at least 1"},
        {"<scenario><logger id=\"1\"><context pulseWeight=\"heavy\"/></logger></scenario>",
         "test:1: <context>: attribute pulseWeight=\"heavy\" is not a number"},
        {"<scenario><logger id=\"1\"><context clockCorrection=\"3000000000\"/></logger></scenario>",
         "test:1: <context>: clockCorrection=\"3000000000\" is not a signed 32-bit whole number"},
        {"<scenario><logger id=\"1\"><sensor error=\"40000\"/></logger></scenario>",
         "test:1: <sensor>: error=\"40000\" is not a signed 16-bit whole number"},
        {"<scenario><logger id=\"1\"><fault kind=\"short\"/></logger></scenario>",
         "test:1: <fault>: fault short: bytes= is missing"},
        // Counts are weighed against the memory before anything is made.
        {"<scenario><logger id=\"1\"><records>\n<curve "
         "duration=\"4294967295\"/></records></logger></scenario>",
         "test:2: <curve>: 4294967295 records do not fit memory-size code 4 (540606 records)"},
        {"<scenario><logger id=\"1\" memory=\"1\"><records>\n<pulses "
         "count=\"4294967295\"/></records></logger></scenario>",
         "test:2: <pulses>: 4294967295 records do not fit memory-size code 1 (135135 records)"},
        {"<scenario><logger id=\"1\" versionLow=\"90\"><records><curve duration=\"540000\"/>\n<pulses "
         "count=\"541\"/></records></logger></scenario>",
         "test:2: <pulses>: 540541 records do not fit memory-size code 4 (540540 records)"},
        {"<scenario><logger id=\"1\"><records><record time=\"1\"/></records>\n<fault kind=\"flip\" "
         "record=\"1\"/></logger></scenario>",
         "test:2: <fault>: flip: there is no record 1 (the logger holds 1)"},
        {"<scenario>\n<logger id=\"1\" id=\"2\"/></scenario>",
         "test:2: <logger>: attribute id is given twice"},
        {"<scenario><logger id=\"1\"><fault kind=\"noreply\"\n code=\"9\" code=\"8\"/></logger></scenario>",
         "test:1: <fault>: attribute code is given twice"},
        {"<scenario>\n<logger id=\"1\"><settings comment=\"\xC3\x28\"/></logger></scenario>",
         "test:2: not UTF-8 text"},
        {"<scenario>\n\n<!-- \xED\xA0\x80 -->\n</scenario>", "test:3: not UTF-8 text"},
    };
    for (const Case& c : cases) {
        try {
            // The second argument takes the place of the file name in the messages.
            parseScenario(c.xml, "test");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.xml;
        }
    }
}

TEST(Scenario, MissingFileSaysSo)
{
    // The inner handler checks the text and throws again, so that EXPECT_THROW can check the type.
    // Nothing was read, hence no line number in the message.
    EXPECT_THROW(
        {
            try {
                loadScenarioFile("/nonexistent/demo.xml");
            } catch (const ScenarioError& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/demo.xml: cannot be read");
                throw;
            }
        },
        ScenarioError);
}

// Only a regular file of sane size is read: a link to a device that never ends is not.
TEST(Scenario, FilesThatAreNoScenarioAreRefusedUnread)
{
    // The process number keeps test programs that run at the same time out of each other's folder.
    const std::string base =
        std::filesystem::temp_directory_path() / ("tavro-scenario-" + std::to_string(getpid()));
    std::filesystem::create_directory(base);
    // The link is followed to a character device; reading it to its end would never finish.
    std::filesystem::create_symlink("/dev/zero", base + "/zero.xml");
    // The temporary stream closes the file at the end of the statement, before its size is
    // changed.
    std::ofstream(base + "/huge.xml") << "<scenario>";
    // 64 MiB is 67108864 bytes; one more makes the file too large.
    std::filesystem::resize_file(base + "/huge.xml", (64u << 20) + 1); // sparse: nothing is written
    // The folder itself is a case too: it exists, but it is not a regular file.
    const std::pair<std::string, std::string> cases[] = {
        {base + "/zero.xml", base + "/zero.xml: not a regular file"},
        {base, base + ": not a regular file"},
        {base + "/huge.xml", base + "/huge.xml: larger than 64 MiB"},
    };
    for (const auto& [path, message] : cases) {
        try {
            loadScenarioFile(path);
            ADD_FAILURE() << "accepted: " << path;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // Removes the link itself, not the device it points to.
    std::filesystem::remove_all(base);
}

// The largest logger, full, for the read-out benchmark: it loads and every record fits.
TEST(Scenario, FullMemoryScenarioFillsTheLargestLogger)
{
    const auto loggers = loadScenarioFile(TAVRO_SCENARIO_DIR "/full-memory.xml");
    ASSERT_EQ(loggers.size(), 1u);
    EXPECT_EQ(loggers[0].memoryCode, 4);
    // 540606 records, the very limit that the error cases above give for memory code 4.
    EXPECT_EQ(loggers[0].records.size(), 8191u * 66u);
    Logger logger(loggers[0]);
    // handle() takes the frame directly, with no server or socket in between.
    EXPECT_EQ(logger.handle(Bytes{21, 0, 0, 0, 0, 0, 0, 0}), (Bytes{21, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(logger.handle(Bytes{22, 0, 0, 0, 0, 0, 0, 0}), (Bytes{22, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Scenario, DemoHoldsTheThreeDevices)
{
    const auto loggers = loadScenarioFile(TAVRO_SCENARIO_DIR "/demo.xml");
    ASSERT_EQ(loggers.size(), 3u);
    EXPECT_EQ(loggers[0].deviceType, 1);
    EXPECT_EQ(loggers[0].versionHigh, 20);
    EXPECT_EQ(loggers[0].versionLow, 98);
    // 2 * 86400 seconds. The first and last record are one second less apart, because 172800
    // records have 172799 gaps.
    EXPECT_EQ(loggers[0].records.size(), 172800u); // two days at 1 s
    EXPECT_EQ(recordTime(loggers[0].records.back()) - recordTime(loggers[0].records.front()), 172799u);
    EXPECT_EQ(loggers[1].deviceType, 20);
    // A pulse record has something other than zero in its first two bytes; both kinds must occur
    // in this logger.
    const auto pulses = std::count_if(loggers[1].records.begin(), loggers[1].records.end(),
                                      [](const Record& r) { return r[0] != 0 || r[1] != 0; });
    EXPECT_GT(pulses, 0);
    EXPECT_LT(pulses, static_cast<long>(loggers[1].records.size()));
    EXPECT_EQ(loggers[2].deviceType, 5);
    for (const LoggerConfig& c : loggers)
        EXPECT_NO_THROW(Logger{c});
}

TEST(Scenario, DemoLoggersAreConsistentAsTheProgramReadsThem)
{
    const auto loggers = loadScenarioFile(TAVRO_SCENARIO_DIR "/demo.xml");
    ASSERT_EQ(loggers.size(), 3u);
    // The high four bits of the two scale bytes have to agree. The pair 0x29 and 0x18 from the
    // first test would fail here, with 2 against 1. The third logger is left out of these checks.
    for (const LoggerConfig& c : {loggers[0], loggers[1]}) {
        // Calibrated on the scale it records with, so a parameter write passes the check.
        EXPECT_EQ(c.settings.scale >> 4, c.calibration.scale >> 4) << c.uniqueId;
        // Recorded before the clock, oldest first.
        EXPECT_LT(recordTime(c.records.back()), c.clock) << c.uniqueId;
        // Equal times are accepted, which matters because a pulse shares its second with a
        // pressure record.
        EXPECT_TRUE(std::is_sorted(c.records.begin(), c.records.end(), [](const Record& a, const Record& b) {
            return recordTime(a) < recordTime(b);
        }));
    }
    // Each pulse carries the pressure the logger measured in its second: no spikes in the
    // pressure curve.
    std::map<uint32_t, uint16_t> pressure;
    // The pressures are gathered in a pass of their own, so the check does not depend on whether a
    // pulse stands before or after the pressure record of its second. If a second has several, the
    // last one counts.
    for (const Record& r : loggers[1].records)
        if (isPressureRecord(r))
            pressure[recordTime(r)] = recordSample(r);
    for (const Record& r : loggers[1].records) {
        if (!isPressureRecord(r)) {
            // at() throws if a second has a pulse but no pressure record, and that fails the test
            // too.
            ASSERT_EQ(recordSample(r), pressure.at(recordTime(r))) << recordTime(r);
        }
    }
}

} // namespace
} // namespace sim
