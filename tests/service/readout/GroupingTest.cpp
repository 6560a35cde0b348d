// Pressure records grouped by second, pulse rates, and what the end of data writes.
#include "service/readout/Grouping.h"

#include <gtest/gtest.h>
#include <vector>

using namespace service;

namespace {

// The tests build their times as offsets from this second, so one that closes a group needs only t
// + 1 and no calendar arithmetic.
constexpr uint32_t t = 0x655E3F80;

// A first field of 0 marks a pressure record; it carries no position within the second, so the
// expected milliseconds come from the record's place in its group.
Mesure Pression(uint32_t temps, uint16_t echantillon, bool parite = true)
{
    return Mesure{0, temps, echantillon, parite};
}

// The low byte 1 marks a pulse and the high byte holds the eighth of a second: eighth 2 gives
// 0x0201 and is expected at 250 ms. The shift is done in int, so no bit of the eighth is lost
// before the cast.
Mesure Impulsion(uint32_t temps, uint8_t huitieme, uint16_t echantillon, bool parite = true)
{
    return Mesure{static_cast<uint16_t>(huitieme << 8 | 1), temps, echantillon, parite};
}

// The last two fields have defaults so that a row for a good pressure line can stop after its
// sample. The rate is compared for pulse lines only.
struct Attendu {
    MeasurementLine::Kind genre;
    int64_t temps;
    int ms;
    uint16_t echantillon;
    bool correct = true;
    double debit = 0;
};
constexpr auto P = MeasurementLine::Kind::Pression;
constexpr auto I = MeasurementLine::Kind::Impulsion;

class RegroupementTest : public ::testing::Test {
protected:
    // With termine false the last group stays waiting, which shows that a group's lines come out
    // because a later second arrived and not because the data ended.
    void Lit(const std::vector<Mesure>& mesures, bool termine = true)
    {
        for (const Mesure& m : mesures)
            groupe.Ajoute(m);
        if (termine)
            groupe.Termine();
    }
    void Verifie(const std::vector<Attendu>& attendu) const
    {
        // A fatal failure leaves this function only, which keeps the loop from indexing past the
        // lines; the calling test still goes on.
        ASSERT_EQ(lignes.size(), attendu.size());
        for (std::size_t i = 0; i < attendu.size(); ++i) {
            const MeasurementLine& l = lignes[i];
            const Attendu& a = attendu[i];
            EXPECT_EQ(l.genre, a.genre) << "line " << i;
            EXPECT_EQ(l.temps, a.temps) << "line " << i;
            EXPECT_EQ(l.millisecondes, a.ms) << "line " << i;
            EXPECT_EQ(l.echantillon, a.echantillon) << "line " << i;
            EXPECT_EQ(l.valide, a.correct) << "line " << i;
            if (a.genre == I) {
                EXPECT_DOUBLE_EQ(l.debit, a.debit) << "line " << i;
            }
        }
    }

    std::vector<MeasurementLine> lignes;
    // The callback writes into lignes through this, so lignes is declared first and outlives
    // groupe. Returning true reports the line as written.
    Grouping groupe{[this](const MeasurementLine& l) {
        lignes.push_back(l);
        return true;
    }};
};

TEST_F(RegroupementTest, RecordsOfOneSecondCarryThatSecond)
{
    // The record of t + 1 closes the group of three, whose lines fall at 0, 1000/3 = 333 and
    // 2000/3 = 667 ms. Sample 4 is still waiting and must not appear.
    Lit({Pression(t, 1), Pression(t, 2), Pression(t, 3), Pression(t + 1, 4)}, false);
    Verifie({{P, t, 0, 1}, {P, t, 333, 2}, {P, t, 667, 3}});
}

// Every line keeps the second its record was measured in, also after a pause (threshold
// and trigger modes record in bursts).
TEST_F(RegroupementTest, EachSampleKeepsItsOwnSecond)
{
    Lit({Pression(t, 1), Pression(t + 1, 2), Pression(t + 2, 3), Pression(t + 5, 4), Pression(t + 5, 5)});
    Verifie({{P, t, 0, 1}, {P, t + 1, 0, 2}, {P, t + 2, 0, 3}, {P, t + 5, 0, 4}, {P, t + 5, 500, 5}});
}

TEST_F(RegroupementTest, EightSamplesPerSecondSpreadOverTheirSecond)
{
    std::vector<Mesure> m;
    for (uint32_t s = 0; s < 3; ++s)
        for (uint16_t k = 0; k < 8; ++k)
            m.push_back(Pression(t + s, static_cast<uint16_t>(s * 8 + k)));
    // Closes the third second and stays waiting itself, hence 24 lines and not 25.
    m.push_back(Pression(t + 3, 99));
    Lit(m, false);
    ASSERT_EQ(lignes.size(), 3u * 8u);
    for (int j = 0; j < 24; ++j) {
        EXPECT_EQ(lignes[j].temps, t + j / 8);
        EXPECT_EQ(lignes[j].millisecondes, j % 8 * 125);
        EXPECT_EQ(lignes[j].echantillon, j);
    }
}

// A pulse line takes its own sample; the waiting group keeps all of its samples.
TEST_F(RegroupementTest, PulseLeavesTheWaitingGroupAlone)
{
    Lit({Pression(t, 11), Impulsion(t, 2, 22), Pression(t, 33), Pression(t + 1, 44)}, false);
    // The pulse comes out at once, ahead of sample 11 that arrived before it. The two pressure
    // samples still count as a group of two, at 0 and 500 ms.
    Verifie({{I, t, 250, 22, true, 0}, {P, t, 0, 11}, {P, t, 500, 33}});
}

// The last second's samples keep their second, even the last second a logger can count.
TEST_F(RegroupementTest, WaitingSamplesAreWrittenAtTheEndWithTheirSecond)
{
    Lit({Pression(t, 1), Pression(t + 1, 2), Pression(t + 1, 3), Pression(t + 1, 4)});
    Verifie({{P, t, 0, 1}, {P, t + 1, 0, 2}, {P, t + 1, 333, 3}, {P, t + 1, 667, 4}});
    lignes.clear();
    Grouping fin([this](const MeasurementLine& l) {
        lignes.push_back(l);
        return true;
    });
    // No later 32-bit second exists to close this group, so Termine has to write it.
    fin.Ajoute(Pression(0xFFFFFFFF, 5));
    fin.Termine();
    Verifie({{P, 0xFFFFFFFF, 0, 5}});
}

TEST_F(RegroupementTest, OneRecordGivesOneLine)
{
    Lit({Pression(t, 528)});
    Verifie({{P, t, 0, 528}});
    lignes.clear();
    Grouping vide([this](const MeasurementLine& l) {
        lignes.push_back(l);
        return true;
    });
    vide.Termine();
    EXPECT_TRUE(lignes.empty());
}

TEST_F(RegroupementTest, LargeGroupKeepsEverySample)
{
    std::vector<Mesure> m;
    for (uint16_t k = 0; k < 17; ++k)
        m.push_back(Pression(t, k));
    m.push_back(Pression(t + 1, 17));
    Lit(m, false);
    ASSERT_EQ(lignes.size(), 17u);
    for (int j = 0; j < 17; ++j) {
        EXPECT_EQ(lignes[j].echantillon, j);
        EXPECT_EQ(lignes[j].millisecondes, Grouping::MillisecondesDans(j, 17));
    }
    // The last of 17 samples falls at 16 * 1000 / 17 = 941.18 ms.
    EXPECT_EQ(lignes[16].millisecondes, 941);
    EXPECT_EQ(Grouping::MillisecondesDans(1, 16), 62); // 62.5, halves to even
}

// The group goes to the parity-error file when any of its records failed.
TEST_F(RegroupementTest, ParityFailureSendsItsWholeGroupAway)
{
    Lit({Pression(t, 1), Pression(t + 1, 2, false), Pression(t + 2, 3), Pression(t + 2, 4, false),
         Pression(t + 3, 5), Pression(t + 4, 6)},
        false);
    // Sample 3 passed its own parity check but shares second t + 2 with sample 4, so both are
    // marked bad. The neighbouring seconds stay good.
    Verifie({{P, t, 0, 1, true},
             {P, t + 1, 0, 2, false},
             {P, t + 2, 0, 3, false},
             {P, t + 2, 500, 4, false},
             {P, t + 3, 0, 5, true}});
}

// A line that could not be written stops the group: the lines after it are not offered.
TEST_F(RegroupementTest, FailedWriteStopsAtOnce)
{
    int offertes = 0;
    // Accepts the first line and refuses from the second on. The first three records only gather,
    // so they return true; the fourth closes their group, and the third line is never offered.
    Grouping groupe2([&](const MeasurementLine&) { return ++offertes < 2; });
    EXPECT_TRUE(groupe2.Ajoute(Pression(t, 1)));
    EXPECT_TRUE(groupe2.Ajoute(Pression(t, 2)));
    EXPECT_TRUE(groupe2.Ajoute(Pression(t, 3)));
    EXPECT_FALSE(groupe2.Ajoute(Pression(t + 1, 4)));
    EXPECT_EQ(offertes, 2);
    EXPECT_FALSE(groupe2.Ajoute(Impulsion(t + 1, 0, 5)));
}

TEST_F(RegroupementTest, PulseRates)
{
    Lit({Impulsion(t, 0, 1), Impulsion(t, 4, 2), Impulsion(t + 3, 4, 3), Impulsion(t + 3, 4, 4),
         Impulsion(t + 35, 4, 5), Impulsion(t + 35, 5, 6, false)});
    // The rate is 1000 divided by the milliseconds since the previous pulse, to four decimals: 500
    // ms gives 2, 3000 ms gives 0.3333, 125 ms gives 8. The first pulse has no predecessor and
    // gets 0; the bad-parity pulse still gets its rate.
    Verifie({{I, t, 0, 1, true, 0},
             {I, t, 500, 2, true, 2},
             {I, t + 3, 500, 3, true, 0.3333},
             {I, t + 3, 500, 4, true, 1}, // same eighth of a second
             {I, t + 35, 500, 5, true, 0.0313},
             {I, t + 35, 625, 6, false, 8}});
}

TEST(DebitImpulsions, HalvesRoundAwayFromZero)
{
    EXPECT_DOUBLE_EQ(DebitImpulsions(0, 32000), 0.0313);    // 0.03125
    EXPECT_DOUBLE_EQ(DebitImpulsions(0, 20000000), 0.0001); // 0.00005
    // A previous time of -1 means no earlier pulse and gives 0. The factor is a double because the
    // product in milliseconds would overflow 32 bits.
    EXPECT_DOUBLE_EQ(DebitImpulsions(-1, t * 1000.0), 0);
    // Equal times give 1 instead of a division by zero.
    EXPECT_DOUBLE_EQ(DebitImpulsions(1000, 1000), 1);
}

} // namespace
