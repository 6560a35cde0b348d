// The read-out loop over a scripted link: requests, retries, abort, cancel and counts.
#include "service/readout/ReadoutLoop.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace service;

namespace {

constexpr uint32_t t = 0x655E3F80;

ReponseLecture Enregistrement(uint32_t temps, uint16_t echantillon)
{
    return {10,
            0,
            0,
            0,
            uint8_t(temps >> 24),
            uint8_t(temps >> 16),
            uint8_t(temps >> 8),
            uint8_t(temps),
            uint8_t(echantillon >> 8),
            uint8_t(echantillon)};
}
const ReponseLecture kFin = {10, 1};

// Answers from a script; an empty optional is a read that got nothing.
class LienScripte : public ReadoutLink {
public:
    std::optional<ReponseLecture> Echange(const loggerlink::TrameLecture& trame, bool montreErreur) override
    {
        journal.push_back(std::to_string(trame[0]) + "," + std::to_string(trame[1]) +
                          (montreErreur ? "!" : ""));
        if (reponses.empty())
            return kFin;
        const auto r = reponses.front();
        reponses.pop_front();
        return r;
    }
    void Reouvre() override { journal.push_back("reopen"); }

    std::deque<std::optional<ReponseLecture>> reponses;
    std::vector<std::string> journal;
};

class SuiviScripte : public ReadoutProgress {
public:
    void Avance() override { ++avances; }
    void Compte(int ecrits, int maximum) override
    {
        comptes.push_back(std::to_string(ecrits) + "/" + std::to_string(maximum));
    }
    bool Continue() override { return --passesAvantAnnulation != 0; }

    int avances = 0;
    std::vector<std::string> comptes;
    int passesAvantAnnulation = -1; // never
};

class LectureMesuresTest : public ::testing::Test {
protected:
    ReadoutEnd Lit(int maximum = 100)
    {
        ReadoutLoop lecture(
            lien, suivi,
            [this](const MeasurementLine& l) {
                if (static_cast<int>(lignes.size()) == lignesPossibles)
                    return false;
                lignes.push_back(l);
                return true;
            },
            maximum);
        const ReadoutEnd fin = lecture.Execute();
        ecrites = lecture.LignesEcrites();
        perdus = lecture.EnregistrementsPerdus();
        return fin;
    }

    LienScripte lien;
    SuiviScripte suivi;
    std::vector<MeasurementLine> lignes;
    int lignesPossibles = -1; // the disk takes every line
    int ecrites = 0;
    int perdus = 0;
};

using Journal = std::vector<std::string>;

TEST_F(LectureMesuresTest, EmptyLogger)
{
    EXPECT_EQ(Lit(), ReadoutEnd::FinDesDonnees);
    EXPECT_EQ(lien.journal, Journal({"10,1"}));
    EXPECT_TRUE(lignes.empty());
    EXPECT_EQ(suivi.avances, 1);
}

TEST_F(LectureMesuresTest, RecordsThenEndWithCounts)
{
    lien.reponses = {Enregistrement(t, 1), Enregistrement(t, 2), Enregistrement(t + 1, 3),
                     Enregistrement(t + 1, 4), kFin};
    EXPECT_EQ(Lit(2), ReadoutEnd::FinDesDonnees);
    EXPECT_EQ(lien.journal, Journal({"10,1", "10,0", "10,0", "10,0", "10,0"}));
    ASSERT_EQ(lignes.size(), 4u); // the last second waited in its group and is written at the end
    EXPECT_EQ(lignes[3].temps, t + 1);
    EXPECT_EQ(perdus, 0);
    EXPECT_EQ(ecrites, 4);
    // The label shows the count before each line while it has not passed the maximum.
    EXPECT_EQ(suivi.comptes, Journal({"0/2", "1/2", "2/2"}));
    EXPECT_EQ(suivi.avances, 5);
}

// [10, 1] goes out until a reply with its echo came back: nothing was decoded before it.
TEST_F(LectureMesuresTest, FirstRequestIsRepeatedUntilAnswered)
{
    ReponseLecture sansEcho = Enregistrement(t, 7);
    sansEcho[0] = 0xF5;
    lien.reponses = {std::nullopt, sansEcho, Enregistrement(t, 1), kFin};
    Lit();
    EXPECT_EQ(lien.journal, Journal({"10,1", "reopen", "10,1", "10,1", "10,0"}));
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].echantillon, 1);
}

// The sixth read after five empty ones asks for the message; a reply there shows none.
TEST_F(LectureMesuresTest, FiveEmptyReadsAreRetriedSilently)
{
    lien.reponses = {Enregistrement(t, 1)};
    for (int i = 0; i < 5; ++i)
        lien.reponses.push_back(std::nullopt);
    lien.reponses.push_back(Enregistrement(t, 2));
    EXPECT_EQ(Lit(), ReadoutEnd::FinDesDonnees);
    EXPECT_EQ(lien.journal, Journal({"10,1", "10,0", "reopen", "10,0", "reopen", "10,0", "reopen", "10,0",
                                     "reopen", "10,0", "reopen", "10,0!", "10,0"}));
    EXPECT_EQ(lignes.size(), 2u);
}

TEST_F(LectureMesuresTest, SixthEmptyReadShowsTheMessageAndAborts)
{
    lien.reponses = {Enregistrement(t, 1)};
    for (int i = 0; i < 6; ++i)
        lien.reponses.push_back(std::nullopt);
    EXPECT_EQ(Lit(), ReadoutEnd::Abandon);
    EXPECT_EQ(lien.journal, Journal({"10,1", "10,0", "reopen", "10,0", "reopen", "10,0", "reopen", "10,0",
                                     "reopen", "10,0", "reopen", "10,0!"}));
    EXPECT_TRUE(lignes.empty()); // an abort writes no waiting group
    EXPECT_EQ(perdus, 0);        // the silence ends the recording, it makes no hole
}

TEST_F(LectureMesuresTest, GoodReadResetsTheFailureCount)
{
    for (int tour = 0; tour < 3; ++tour) {
        for (int i = 0; i < 5; ++i)
            lien.reponses.push_back(std::nullopt);
        lien.reponses.push_back(Enregistrement(t + tour, 1));
    }
    EXPECT_EQ(Lit(), ReadoutEnd::FinDesDonnees);
    EXPECT_EQ(std::count_if(lien.journal.begin(), lien.journal.end(),
                            [](const std::string& l) { return l.back() == '!'; }),
              3);
    EXPECT_EQ(lignes.size(), 3u);
}

TEST_F(LectureMesuresTest, CancelEndsAfterDecodingTheReplyInHand)
{
    for (uint16_t s = 0; s < 10; ++s)
        lien.reponses.push_back(Enregistrement(t + s / 4, s));
    suivi.passesAvantAnnulation = 3;
    EXPECT_EQ(Lit(), ReadoutEnd::Annulee);
    EXPECT_EQ(lien.journal.size(), 3u);
    // The three samples of second t were waiting: written with their second.
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignes[2].echantillon, 2);
    EXPECT_EQ(lignes[2].temps, t);
    EXPECT_EQ(lignes[2].millisecondes, 667);
}

TEST_F(LectureMesuresTest, OtherRepliesArePassedOver)
{
    ReponseLecture autre = Enregistrement(t, 9);
    autre[0] = 9;
    lien.reponses = {Enregistrement(t, 1), autre, Enregistrement(t + 1, 2), kFin};
    Lit();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[1].echantillon, 2);
}

// After the first record, every exchange without a usable reply is a record the logger
// went past; before it, [10, 1] restarts the stream and nothing is lost.
TEST_F(LectureMesuresTest, RecordsWithoutAUsableReplyAreCounted)
{
    ReponseLecture sansEcho = Enregistrement(t + 1, 7);
    sansEcho[0] = 0xF5;
    lien.reponses = {std::nullopt, Enregistrement(t, 1),     std::nullopt, std::nullopt, Enregistrement(t, 2),
                     sansEcho,     Enregistrement(t + 2, 3), kFin};
    EXPECT_EQ(Lit(), ReadoutEnd::FinDesDonnees);
    EXPECT_EQ(perdus, 3);
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignes[2].echantillon, 3);
}

// A line the disk refused ends the read-out there: no further request goes out.
TEST_F(LectureMesuresTest, FailedWriteStopsTheReadOut)
{
    for (uint16_t s = 0; s < 10; ++s)
        lien.reponses.push_back(Enregistrement(t + s, s));
    lignesPossibles = 3;
    EXPECT_EQ(Lit(), ReadoutEnd::EcritureImpossible);
    EXPECT_EQ(lignes.size(), 3u);
    EXPECT_EQ(ecrites, 3);
    EXPECT_EQ(lien.journal.size(), 5u); // the fifth record closed the fourth second
}

// The group waiting at the end of the data can fail too.
TEST_F(LectureMesuresTest, FailedWriteAtTheEndIsReported)
{
    lien.reponses = {Enregistrement(t, 1), Enregistrement(t, 2), kFin};
    lignesPossibles = 1;
    EXPECT_EQ(Lit(), ReadoutEnd::EcritureImpossible);
    EXPECT_EQ(ecrites, 1);
}

} // namespace
