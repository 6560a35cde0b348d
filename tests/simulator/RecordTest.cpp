/*
 * Pins down the eight-byte record and the generators that append such records to a vector. Bytes 0
 * and 1 hold the pulse field, 2 to 5 the time, high byte first, and byte 6 the parity bits above
 * the top two bits of the ten-bit sample, whose rest is byte 7. The first tests encode fixed
 * values and take the bytes apart by hand. The later ones let curves and pulses share a vector,
 * where a pulse may take its sample from pressure records already there, so the curve must be
 * appended first.
 */
#include "simulator/model/Record.h"
#include "simulator/model/RecordSource.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

const Record kKnown{0x00, 0x00, 0x65, 0x5E, 0x3F, 0x80, 0xAA, 0x10};

TEST(RecordEncoding, MatchesTheKnownRecordByteForByte)
{
    // 528 is 2 * 256 + 16: the 2 ends up in the low bits of 0xAA, the 16 is the last byte, 0x10.
    EXPECT_EQ(encodeRecord(0, 0x655E3F80, 528), kKnown);
    EXPECT_TRUE(parityHolds(kKnown));
}

TEST(RecordEncoding, ParityCoversTimeBytesAndByteSixOnly)
{
    for (int byte = 0; byte < 8; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            Record r = kKnown;
            r[byte] ^= static_cast<uint8_t>(1 << bit);
            // Damage to the pulse field or the low sample byte goes unnoticed. Clearing bit 7 of
            // byte 6 leaves a record that counts as having no parity, and such a record passes.
            const bool covered = (byte >= 2 && byte <= 5) || (byte == 6 && bit != 7);
            EXPECT_EQ(parityHolds(r), !covered) << "byte " << byte << " bit " << bit;
        }
    }
}

TEST(RecordEncoding, EveryEncodedRecordPassesWhateverItsValues)
{
    struct Case {
        uint16_t pulse;
        uint32_t time;
        uint16_t sample;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 0xFFFFFFFF, 1023}, Case{0x0701, 1797408000, 612},
                          Case{0, 0x80000001, 0x3FF}}) {
        const Record r = encodeRecord(c.pulse, c.time, c.sample);
        EXPECT_TRUE(parityHolds(r)) << c.time;
        EXPECT_EQ(recordTime(r), c.time);
        EXPECT_EQ((r[6] & 3) * 256 + r[7], c.sample);
        EXPECT_EQ(r[0] * 256 + r[1], c.pulse);
    }
}

TEST(RecordEncoding, SampleIsCutToTenBitsAndRecordsWithoutParityAlwaysPass)
{
    // 0xFFFF is cut to 0x3FF, so byte 6 holds just the two sample bits, 3, and byte 7 holds FF.
    const Record r = encodeRecord(0, 5, 0xFFFF, false);
    EXPECT_EQ(r[6], 0x03);
    EXPECT_EQ(r[7], 0xFF);
    Record spoiled = r;
    spoiled[3] ^= 1;
    EXPECT_TRUE(parityHolds(spoiled));
}

TEST(PulseRecords, CarryTheEighthAndNeverReadAsPressure)
{
    const Record r = encodePulseRecord(1000, 0, 300);
    // A pulse field of zero marks a pressure record, so even eighth 0 must leave something in it.
    EXPECT_NE(r[0] * 256 + r[1], 0);
    EXPECT_EQ(encodePulseRecord(1000, 3, 300)[0], 3);
}

TEST(RecordSources, CurveGivesOneRecordPerPeriodWithinRange)
{
    std::vector<Record> out;
    // The period counts eighths of a second: 8 / 4 * 10 s gives 20 records. Noise of 50 around
    // 1000 could pass 1023, the ten-bit limit checked below.
    appendCurve({.start = 100, .period = 4, .duration = 10, .base = 1000, .swing = 0, .noise = 50}, out);
    ASSERT_EQ(out.size(), 20u); // two per second
    EXPECT_EQ(recordTime(out[0]), 100u);
    EXPECT_EQ(recordTime(out[1]), 100u);
    EXPECT_EQ(recordTime(out[19]), 109u);
    for (const Record& r : out) {
        EXPECT_LE((r[6] & 3) * 256 + r[7], 1023);
        EXPECT_TRUE(parityHolds(r));
    }
}

TEST(RecordSources, CurveIsTheSameForTheSameSeed)
{
    std::vector<Record> a, b, c;
    const PressureCurve curve{.start = 0, .period = 8, .duration = 50, .noise = 5, .seed = 1};
    appendCurve(curve, a);
    appendCurve(curve, b);
    appendCurve({.start = 0, .period = 8, .duration = 50, .noise = 5, .seed = 2}, c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(RecordSources, PulsesInterleaveWithPressureInTimeOrder)
{
    std::vector<Record> out;
    appendCurve({.start = 10, .period = 8, .duration = 3, .noise = 0}, out);
    appendPulses({.start = 10, .interval = 12, .count = 2, .sample = 7}, out);
    // Records of the same second must keep the order in which they were appended; the checks on
    // out[1] rely on it.
    sortByTime(out);
    ASSERT_EQ(out.size(), 5u);
    std::vector<uint32_t> times;
    for (const Record& r : out)
        times.push_back(recordTime(r));
    EXPECT_EQ(times, (std::vector<uint32_t>{10, 10, 11, 11, 12}));
    EXPECT_EQ(out[1][1], 1); // pulse 1, eighth 0 of second 10, after the pressure record given first
    EXPECT_EQ(out[1][0], 0);
    EXPECT_EQ(out[3][0], 4); // pulse 2: 12 eighths later, eighth 4 of second 11
}

TEST(PulseRecords, WithoutASampleCarryThePressureOfTheirSecond)
{
    // Deliberately out of order, so the lookup has to go by time and not by position.
    std::vector<Record> out{encodeRecord(0, 20, 700), encodeRecord(0, 10, 600), encodeRecord(0, 11, 610),
                            encodePulseRecord(10, 4, 999)}; // an earlier pulse is no pressure
    appendPulses({.start = 9, .interval = 8, .count = 4, .sample = std::nullopt}, out);
    ASSERT_EQ(out.size(), 8u);
    std::vector<uint16_t> samples;
    // The four records put in by hand come first; the appended pulses start at index 4.
    for (std::size_t i = 4; i < out.size(); ++i) {
        EXPECT_FALSE(isPressureRecord(out[i]));
        EXPECT_TRUE(parityHolds(out[i]));
        samples.push_back(recordSample(out[i]));
    }
    // Seconds 9 (before any pressure), 10, 11 and 12 (the last one before it is 11's).
    EXPECT_EQ(samples, (std::vector<uint16_t>{0, 600, 610, 610}));
    // A given sample wins over the lookup, which would find the 700 of second 20.
    appendPulses({.start = 30, .count = 1, .sample = 5}, out);
    EXPECT_EQ(recordSample(out.back()), 5);
}

} // namespace
} // namespace sim
