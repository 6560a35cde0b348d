// The link against the simulator, through the real Ostrel library.
#include "LinkHarness.h"

#include "link/Session.h"
#include "link/protocol/TrameCommande.h"

namespace linktest {
namespace {

using Octets = std::vector<uint8_t>;

// Adds one request-and-reply helper to the shared fixture. The tests drive usb directly and judge
// it by three things: the two handles it exposes, etat.TimeOut, and the calls that acces recorded.
class Multiusb : public LinkTest {
protected:
    // Sends a bare header frame for code, then reads longueur bytes. It does not open the link, so
    // a test must do that first, by UsbOpen or a Session. "absent" is the text the link shows on a
    // miss when show is true.
    Octets echange(uint8_t code, int longueur, bool show = false)
    {
        usb.UsbWrite(loggerlink::TrameEntete(code));
        return usb.UsbRead(longueur, "absent", show);
    }
};

TEST_F(Multiusb, OpenTakesTwoHandlesOnTheDeviceWriteFirst)
{
    EXPECT_TRUE(usb.UsbOpen(etat.UsbID));
    EXPECT_GT(usb.HandleEcriture(), 0);
    EXPECT_GT(usb.HandleLecture(), 0);
    EXPECT_NE(usb.HandleEcriture(), usb.HandleLecture());
    EXPECT_EQ(acces.ouvertures, 2);

    // The reply starts with an echo of the command code, 9, followed by the device type, which
    // SetUp configured as 1.
    const Octets r = echange(loggerlink::CmdLitIdentite, 9);
    EXPECT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0], 9);
    EXPECT_EQ(r[1], 1);
    EXPECT_FALSE(etat.TimeOut);
    // Comparing the whole list checks two things at once: a single write was made, and it went to
    // the write handle.
    EXPECT_EQ(acces.ecrituresSur, std::vector<platform::Handle>{usb.HandleEcriture()});
}

TEST_F(Multiusb, OpenClosesThePreviousLinkFirst)
{
    usb.UsbOpen(etat.UsbID);
    const platform::Handle e = usb.HandleEcriture(), l = usb.HandleLecture();
    // Opening again without a close must release the old pair by itself.
    usb.UsbOpen(etat.UsbID);
    // Read handle cancelled and closed before the write handle.
    ASSERT_GE(acces.fermetures.size(), 2u);
    // The first open also cancelled and closed handle 0, so the lists hold {0, l} and {0, 0, l,
    // e}. The checks therefore look at their ends; the size assertion above keeps size() - 2 from
    // wrapping round.
    EXPECT_EQ(acces.annulations.back(), l);
    EXPECT_EQ(acces.fermetures[acces.fermetures.size() - 2], l);
    EXPECT_EQ(acces.fermetures.back(), e);
    EXPECT_EQ(echange(loggerlink::CmdLitIdentite, 9)[0], 9);
}

// Journal lines of the device calls, as AccesCompte writes them.
std::string Appel(const char* appel, platform::Handle h)
{
    // The parentheses build a std::string first, since two character pointers cannot be added. The
    // result must match the format of AccesCompte::note exactly.
    return appel + (" " + std::to_string(h));
}

TEST_F(Multiusb, OpenClosesWhatWasThereCancellingFirstThenOpensWriteBeforeRead)
{
    usb.UsbOpen(etat.UsbID);
    const platform::Handle e = usb.HandleEcriture(), l = usb.HandleLecture();
    // Both handles start at 0, and the open releases them without testing for that: one cancel and
    // two closes on handle 0 come before the two opens.
    EXPECT_EQ(acces.journal,
              (std::vector<std::string>{Appel("cancel", 0), Appel("close", 0), Appel("close", 0),
                                        Appel("open", e), Appel("open", l)}));
    // Dropping the first opening's lines leaves just what the second one does.
    acces.journal.clear();
    usb.UsbOpen(etat.UsbID);
    EXPECT_EQ(acces.journal, (std::vector<std::string>{Appel("cancel", l), Appel("close", l),
                                                       Appel("close", e), Appel("open", usb.HandleEcriture()),
                                                       Appel("open", usb.HandleLecture())}));
}

TEST_F(Multiusb, CloseTwiceIsHarmless)
{
    usb.UsbOpen(etat.UsbID);
    usb.UsbClose();
    EXPECT_EQ(usb.HandleEcriture(), 0);
    EXPECT_EQ(usb.HandleLecture(), 0);
    // The second close finds both handles at 0. It must neither change them nor mark the link as
    // failed.
    usb.UsbClose();
    EXPECT_EQ(usb.HandleEcriture(), 0);
    EXPECT_EQ(usb.HandleLecture(), 0);
    EXPECT_FALSE(etat.TimeOut);
    // The device is free again for the next operation.
    EXPECT_TRUE(usb.UsbOpen(etat.UsbID));
}

TEST_F(Multiusb, ReadWhileTimedOutTouchesNothing)
{
    usb.UsbOpen(etat.UsbID);
    // Sets the failure by hand while the handles are still good, so the zeros returned below come
    // from the short-circuit and not from a device that failed.
    etat.TimeOut = true;
    const Octets r = usb.UsbRead(8, "absent", true);
    EXPECT_EQ(r, Octets(8, 0));
    EXPECT_EQ(acces.lectures, 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(etat.TimeOut);
    EXPECT_GT(usb.HandleLecture(), 0); // the link is left as it was
}

// The bytes that did not come would read as zeros: a part of a reply is no reply.
TEST_F(Multiusb, ShortReplyTakesTheFailedReadPath)
{
    // The Session below opens the link, so no UsbOpen is needed. It must exist before the exchange
    // for the miss to count in ToutRepondu.
    faute(sim::FaultKind::ShortReply, loggerlink::CmdLitIdentite, 3);
    const loggerlink::Session session(usb);
    EXPECT_EQ(echange(loggerlink::CmdLitIdentite, 9, true), Octets(9, 0));
    EXPECT_TRUE(etat.TimeOut);
    // A failed read closes the link, which puts the handle back to 0.
    EXPECT_EQ(usb.HandleLecture(), 0);
    EXPECT_FALSE(session.ToutRepondu());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].texte, "absent");
}

TEST_F(Multiusb, WholeReplyCountsAsAReply)
{
    usb.UsbOpen(etat.UsbID);
    const Octets r = echange(loggerlink::CmdLitIdentite, 9);
    EXPECT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0], loggerlink::CmdLitIdentite);
    EXPECT_FALSE(etat.TimeOut);
    EXPECT_GT(usb.HandleLecture(), 0);
}

TEST_F(Multiusb, EmptyReadFailsTheLinkAndShowsTheMessageOnlyWhenAsked)
{
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        // The fixture is shared by both rounds. Without this the first round's rule would still be
        // there when the second is added.
        simulateur.clearFaults(kId);
        faute(sim::FaultKind::NoReply, loggerlink::CmdLitIdentite);
        ui.messages.clear();
        acces.annulations.clear();
        // The previous round left the failure set, and a read would then return before reaching
        // the device, with no message to check.
        etat.TimeOut = false;
        usb.UsbOpen(etat.UsbID);
        const platform::Handle e = usb.HandleEcriture(), l = usb.HandleLecture();
        // The open above released the old handles and so filled these lists; emptied here, they
        // show what the failed read alone does.
        acces.annulations.clear();
        acces.fermetures.clear();

        EXPECT_EQ(echange(loggerlink::CmdLitIdentite, 9, show), Octets(9, 0));
        EXPECT_TRUE(etat.TimeOut);
        EXPECT_EQ(usb.HandleEcriture(), 0);
        EXPECT_EQ(usb.HandleLecture(), 0);
        EXPECT_EQ(acces.fermetures, (std::vector<platform::Handle>{l, e}));
        // Unlike UsbOpen, a failed read closes both handles without cancelling first.
        EXPECT_TRUE(acces.annulations.empty());
        if (show) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].texte, "absent");
            EXPECT_EQ(ui.messages[0].boutons, ui::Buttons::OK);
            EXPECT_EQ(ui.messages[0].icone, ui::IconKind::Aucune);
            EXPECT_TRUE(ui.messages[0].titre.isEmpty());
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

TEST_F(Multiusb, UnpluggedLoggerTakesTheFailedReadPath)
{
    usb.UsbOpen(etat.UsbID);
    // Pulled out after the open, so the handles were valid and the failure appears in the
    // exchange.
    simulateur.unplug(kId);
    EXPECT_EQ(echange(loggerlink::CmdLitIdentite, 9, true), Octets(9, 0));
    EXPECT_TRUE(etat.TimeOut);
    EXPECT_EQ(ui.messages.size(), 1u);
    simulateur.replug(kId);
}

TEST_F(Multiusb, ReplyLaterThanTheReadBoundTakesTheFailedReadPath)
{
    // A delay of 600 against the 150 that DelaiLectureCourt sets as the read bound, applied to one
    // exchange.
    faute(sim::FaultKind::Latency, loggerlink::CmdLitIdentite, 600, 1);
    usb.UsbOpen(etat.UsbID);
    EXPECT_EQ(echange(loggerlink::CmdLitIdentite, 9, true), Octets(9, 0));
    EXPECT_TRUE(etat.TimeOut);
    EXPECT_EQ(usb.HandleLecture(), 0);
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(Multiusb, AbsentDeviceOpensInvalidHandlesAndFailsAtTheFirstRead)
{
    // No logger was added under this id. The handles become kInvalidHandle, not the 0 of a closed
    // link, and the exchange below turns that into TimeOut.
    EXPECT_FALSE(usb.UsbOpen(0x0BAD));
    EXPECT_EQ(usb.HandleEcriture(), platform::kInvalidHandle);
    EXPECT_EQ(usb.HandleLecture(), platform::kInvalidHandle);
    EXPECT_EQ(echange(loggerlink::CmdLitIdentite, 9), Octets(9, 0));
    EXPECT_TRUE(etat.TimeOut);
}

TEST_F(Multiusb, WriteGivesUpAfterThreeAttempts)
{
    usb.UsbOpen(etat.UsbID);
    // AccesCompte records a write before refusing it, so the list length is the number of
    // attempts.
    acces.refuseEcritures = true;
    usb.UsbWrite(loggerlink::TrameEntete(loggerlink::CmdLitIdentite));
    EXPECT_EQ(acces.ecrituresSur.size(), 3u);
    EXPECT_TRUE(usb.DerniereErreur().startsWith("UsbWrite: ")) << usb.DerniereErreur().toStdString();

    acces.ecrituresSur.clear();
    acces.refuseEcritures = false;
    usb.UsbWrite(loggerlink::TrameEntete(loggerlink::CmdLitIdentite));
    // A write that succeeds at once is not repeated.
    EXPECT_EQ(acces.ecrituresSur.size(), 1u);
}

TEST_F(Multiusb, AfterAFailedReadWritesGoToHandleZeroThreeTimes)
{
    // The rule covers one exchange. The later writes therefore fail because the link is closed,
    // not because the logger is still silent.
    faute(sim::FaultKind::NoReply, loggerlink::CmdLitIdentite, 0, 1);
    usb.UsbOpen(etat.UsbID);
    echange(loggerlink::CmdLitIdentite, 9);
    ASSERT_TRUE(etat.TimeOut);
    acces.ecrituresSur.clear();
    usb.UsbWrite(loggerlink::TrameEntete(loggerlink::CmdLitIdentite));
    // The failed read reset the write handle to 0, and UsbWrite still makes its three attempts on
    // it.
    EXPECT_EQ(acces.ecrituresSur, (std::vector<platform::Handle>{0, 0, 0}));
    // Nothing reached the logger after the failed exchange.
    const auto w = Ecritures(simulateur.exchangeLog(kId));
    // The one frame in the log is the request that got no answer.
    EXPECT_EQ(w.size(), 1u);
}

TEST_F(Multiusb, SystemTextLosesItsLineEnd)
{
    // Three shapes of text: one with a line end, an empty one, and one that is nothing but a line
    // end. The last two must give an empty string without trimming past the start.
    acces.textes[1] = "A\r\n";
    acces.textes[2] = "";
    acces.textes[3] = "\r\n";
    EXPECT_EQ(usb.TexteErreurSysteme(1), "A");
    EXPECT_EQ(usb.TexteErreurSysteme(2), "");
    EXPECT_EQ(usb.TexteErreurSysteme(3), "");
    // Through the real layer.
    EXPECT_FALSE(usb.TexteErreurSysteme(platform::ERROR_INVALID_HANDLE).endsWith('\n'));
}

} // namespace
} // namespace linktest
