/*
 * Checks that the splash window shows its picture and closes on a timer tick, a key or a click.
 * The fixture shows a new splash for each test and holds it through a QPointer, which turns null
 * when the splash deletes itself; Ferme reads that as closed.
 */
#include "mainwindow/dialogs/frmSplash.h"

#include "tests/support/Controls.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::control;

// The splash deletes itself when it closes.
bool Ferme(QPointer<mainwindow::frmSplash>& s)
{
    // A deferred delete waits for an event loop, and these tests return to none, so it is
    // delivered by hand before the pointer is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return s.isNull();
}

class FrmSplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        splash = new mainwindow::frmSplash;
        splash->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splash.data(), 2000));
    }
    // Deleting null does nothing, so this also suits a splash that has already deleted itself.
    void TearDown() override { delete splash.data(); }
    QPointer<mainwindow::frmSplash> splash;
};

TEST_F(FrmSplashTest, ShowsThePictureAndWaitsForItsTimerToBeStarted)
{
    EXPECT_FALSE(control<QLabel>(*splash, "Image1")->pixmap().isNull());
    EXPECT_EQ(splash->size(), control<QLabel>(*splash, "Image1")->pixmap().size());
    EXPECT_FALSE(control<QTimer>(*splash, "Timer1")->isActive());
    QTest::qWait(30);
    EXPECT_FALSE(Ferme(splash));
}

TEST_F(FrmSplashTest, ClosesAtTheFirstTickOfItsTimer)
{
    control<QTimer>(*splash, "Timer1")->setInterval(10);
    control<QTimer>(*splash, "Timer1")->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ferme(splash); }, 2000));
}

TEST_F(FrmSplashTest, ClosesOnAKeyPress)
{
    QTest::keyClick(splash.data(), Qt::Key_Space);
    EXPECT_TRUE(Ferme(splash));
}

TEST_F(FrmSplashTest, ClosesOnAClickOnThePicture)
{
    QTest::mouseClick(control<QLabel>(*splash, "Image1"), Qt::LeftButton, {},
                      control<QLabel>(*splash, "Image1")->rect().center());
    EXPECT_TRUE(Ferme(splash));
}

} // namespace
