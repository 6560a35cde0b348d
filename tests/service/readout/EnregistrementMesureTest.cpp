// The stored measurement record: its parity check and its fields.
#include "service/readout/EnregistrementMesure.h"

#include <gtest/gtest.h>

using namespace service;

namespace {

// A present-day pressure record with parity present and correct, sample 528.
constexpr EnregistrementMesure kPression = {0x00, 0x00, 0x65, 0x5E, 0x3F, 0x80, 0xAA, 0x10};

std::array<uint8_t, 10> BoxAnswer(const EnregistrementMesure& e)
{
    std::array<uint8_t, 10> r{10, 0};
    std::copy(e.begin(), e.end(), r.begin() + 2);
    return r;
}

TEST(EnregistrementMesure, PariteCountsSetBits)
{
    const std::pair<uint8_t, uint8_t> cases[] = {{0x00, 0}, {0xFF, 0}, {0x01, 1},
                                                 {0x07, 1}, {0x80, 1}, {0x03, 0}};
    for (const auto& [octet, parite] : cases)
        EXPECT_EQ(Parite(octet), parite) << int(octet);
    EXPECT_TRUE(BitsEgaux(0, 0));
    EXPECT_TRUE(BitsEgaux(0x40, 1));
    EXPECT_FALSE(BitsEgaux(0, 0x04));
}

TEST(EnregistrementMesure, RecordDecodes)
{
    const Mesure m = DecodeMesure(kPression);
    EXPECT_FALSE(m.EstImpulsion());
    EXPECT_EQ(m.temps, 0x655E3F80u);
    EXPECT_EQ(m.echantillon, 528);
    EXPECT_TRUE(m.valide);
    EXPECT_TRUE(VerifieParite(0, BoxAnswer(kPression)));

    EnregistrementMesure impulsion = kPression;
    impulsion[0] = 3;
    impulsion[1] = 1;
    const Mesure p = DecodeMesure(impulsion);
    EXPECT_TRUE(p.EstImpulsion());
    EXPECT_EQ(p.MillisecondesImpulsion(), 375);
}

// Every bit of the time bytes and bits 0 to 6 of the flag byte are covered; bytes 0, 1
// and 7 are not.
TEST(EnregistrementMesure, EveryCoveredBitIsChecked)
{
    for (std::size_t octet = 0; octet < 8; ++octet) {
        for (int bit = 0; bit < 8; ++bit) {
            EnregistrementMesure e = kPression;
            e[octet] ^= static_cast<uint8_t>(1 << bit);
            const bool couvert = (octet >= 2 && octet <= 5) || (octet == 6 && bit < 7);
            const bool attendu = !couvert; // bit 7 of byte 6 cleared: unchecked, passes
            EXPECT_EQ(VerifieParite(0, BoxAnswer(e)), attendu) << "byte " << octet << " bit " << bit;
            // From bit 3 on, byte 0 names no eighth of a second: the pulse record is invalid.
            const bool huitieme = octet != 0 || bit < 3;
            EXPECT_EQ(DecodeMesure(e).valide, attendu && huitieme) << "byte " << octet << " bit " << bit;
        }
    }
}

// A pulse's byte 0 above 7 is not trusted: its time stays within its second, its line goes
// to the parity-error file.
TEST(EnregistrementMesure, PulseEighthIsByteZeroAndSeven)
{
    const struct {
        uint8_t octet0;
        int ms;
        bool valide;
    } cas[] = {{0, 0, true}, {7, 875, true}, {8, 0, false}, {0x0A, 250, false}, {0xFF, 875, false}};
    for (const auto& c : cas) {
        EnregistrementMesure e = kPression;
        e[0] = c.octet0;
        e[1] = 1;
        const Mesure m = DecodeMesure(e);
        EXPECT_EQ(m.MillisecondesImpulsion(), c.ms) << int(c.octet0);
        EXPECT_EQ(m.valide, c.valide) << int(c.octet0);
    }
}

TEST(EnregistrementMesure, WithoutParityFlagAnyRecordPasses)
{
    EnregistrementMesure e = kPression;
    e[6] = 0x2A;
    EXPECT_TRUE(VerifieParite(0, BoxAnswer(e)));
    for (uint8_t flags = 0; flags < 0x80; flags = static_cast<uint8_t>(flags + 4)) {
        e[6] = flags;
        e[3] ^= 0x10;
        EXPECT_TRUE(VerifieParite(0, BoxAnswer(e))) << int(flags);
    }
}

TEST(EnregistrementMesure, VerifieParitePassesItsStart)
{
    std::array<uint8_t, 13> octets{};
    const auto r = BoxAnswer(kPression);
    std::copy(r.begin(), r.end(), octets.begin() + 3);
    octets[3 + 2 + 6] ^= 0x40; // spoil the flag byte at start 3
    EXPECT_FALSE(VerifieParite(3, octets));
    EXPECT_FALSE(VerifieParite(4, octets)); // too short for a record from there
}

} // namespace
