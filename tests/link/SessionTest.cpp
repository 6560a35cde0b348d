// The link's sessions against the simulator: the failure state at the opening, the
// closing at the end of the scope, and whether every exchange was answered.
#include "LinkHarness.h"

#include "link/Session.h"
#include "link/protocol/TrameCommande.h"

namespace linktest {
namespace {

using loggerlink::Session;

class SessionTest : public LinkTest {
protected:
    // One identity exchange; shown: the link's message on a miss. True when answered.
    bool echange(bool shown = true)
    {
        usb.UsbWrite(loggerlink::TrameEntete(loggerlink::CmdLitIdentite));
        usb.UsbRead(loggerlink::LongueurReponse(loggerlink::CmdLitIdentite), "absent", shown);
        return !etat.TimeOut;
    }
    // The next n identity requests go unanswered.
    void silences(int n) { faute(sim::FaultKind::NoReply, loggerlink::CmdLitIdentite, 0, n); }
};

TEST_F(SessionTest, NewOperationForgetsAnEarlierFailureAStepKeepsIt)
{
    for (const auto debut : {Session::Opening::Nouvelle, Session::Opening::Suite}) {
        const bool nouvelle = debut == Session::Opening::Nouvelle;
        SCOPED_TRACE(nouvelle ? "new" : "step");
        etat.TimeOut = true;
        acces.lectures = 0;
        {
            const Session session(usb, debut);
            EXPECT_GT(usb.HandleLecture(), 0);
            EXPECT_EQ(echange(), nouvelle);
            EXPECT_EQ(acces.lectures, nouvelle ? 1 : 0); // kept: short-circuited, no read
        }
        EXPECT_EQ(usb.HandleEcriture(), 0);
        EXPECT_EQ(usb.HandleLecture(), 0);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SessionTest, SilentExchangeIsAdmittedAndTheLinkReopened)
{
    silences(1);
    Session session(usb);
    const int ouvertures = acces.ouvertures;
    EXPECT_FALSE(session.Silencieux([&] { return echange(false); }));
    EXPECT_FALSE(etat.TimeOut);
    EXPECT_EQ(acces.ouvertures, ouvertures + 2);
    EXPECT_TRUE(echange()); // the next step goes out on the new opening
    EXPECT_TRUE(session.ToutRepondu());
    EXPECT_FALSE(session.AbsenceSignalee());

    EXPECT_TRUE(session.Silencieux([&] { return echange(false); }));
    silences(1);
    EXPECT_FALSE(echange(false)); // not run as silent: a miss, even without a message
    EXPECT_FALSE(session.ToutRepondu());
    EXPECT_FALSE(session.AbsenceSignalee());
}

// What an operation calls after closing its own link (the read-back of a write) still
// counts for it, silences admitted in a nested session included.
TEST_F(SessionTest, ExchangesAfterTheCloseAndInNestedSessionsCount)
{
    Session operation(usb);
    EXPECT_TRUE(echange());
    operation.Ferme();
    EXPECT_EQ(usb.HandleLecture(), 0);
    {
        Session etape(usb);
        silences(1);
        EXPECT_FALSE(etape.Silencieux([&] { return echange(false); }));
        EXPECT_TRUE(echange());
    }
    EXPECT_TRUE(operation.ToutRepondu());
    {
        const Session etape(usb);
        silences(1);
        EXPECT_FALSE(echange());
        EXPECT_FALSE(etape.ToutRepondu());
    }
    EXPECT_FALSE(operation.ToutRepondu());
    EXPECT_TRUE(operation.AbsenceSignalee());
    EXPECT_EQ(ui.messages.size(), 1u);

    // A later session starts from what the link counted before it.
    const Session suivante(usb);
    EXPECT_TRUE(suivante.ToutRepondu());
    EXPECT_FALSE(suivante.AbsenceSignalee());
}

} // namespace
} // namespace linktest
