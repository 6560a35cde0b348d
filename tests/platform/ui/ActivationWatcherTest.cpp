/*
 * Counts how often an activation watcher reports its window as newly active, and checks which
 * detours through other widgets make the return count. The fixture ties a watcher to principale
 * and lets its callback raise activations; the tests send activations in a chosen order through
 * Active, then compare the count. The last test follows the same path with shown windows and modal
 * dialogs, each driven from inside its own exec().
 */
#include "platform/ui/ActivationWatcher.h"
#include "platform/ui/QtUi.h"
#include "tests/platform/ui/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

void Active(QWidget* w)
{
    // sendEvent delivers before it returns, so the event can live on the stack and the count can
    // be checked on the next line.
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &e);
}

class ActivationWatcherTest : public ::testing::Test {
protected:
    // The watcher takes this widget's address and its callback writes to activations, so both are
    // declared before it: they are built first and destroyed last.
    QWidget principale;
    int activations = 0;
    ui::ActivationWatcher watcher{&principale, [this] { ++activations; }};
};

TEST_F(ActivationWatcherTest, FirstActivationCountsAndComingBackFromElsewhereDoesNot)
{
    Active(&principale);
    EXPECT_EQ(activations, 1);
    Active(&principale); // back from another application: the program's active window did not change
    EXPECT_EQ(activations, 1);
}

TEST_F(ActivationWatcherTest, ServiceDialogsAndTheirOwnSubDialogsDoNotCount)
{
    Active(&principale);
    QWidget boite;
    ui::markServiceDialog(&boite);
    // Qt::Dialog makes this a window of its own although it has a parent. It carries no service
    // mark itself; only its parent does.
    QWidget sousDialogue(&boite, Qt::Dialog);
    Active(&boite);
    Active(&principale);
    Active(&sousDialogue);
    Active(&principale);
    EXPECT_EQ(activations, 1);
}

TEST_F(ActivationWatcherTest, AnotherWindowOfTheProgramCountsAlsoWhenItIsGoneMeanwhile)
{
    Active(&principale);
    QWidget graphique;
    Active(&graphique);
    Active(&principale);
    EXPECT_EQ(activations, 2);
    {
        // The window is destroyed before principale comes back, so the return has to count (2
        // becomes 3) without the other window still being there.
        auto dialogue = std::make_unique<QWidget>();
        Active(dialogue.get());
    }
    Active(&principale);
    EXPECT_EQ(activations, 3);
}

TEST_F(ActivationWatcherTest, ChildWidgetsAreNotWindows)
{
    // Without a window flag, a widget with a parent is part of its parent's window.
    QWidget enfant(&principale);
    Active(&principale);
    Active(&enfant);
    Active(&principale);
    EXPECT_EQ(activations, 1);
}

// The same through the platform: a real message box over the shown window, then a dialog.
TEST_F(ActivationWatcherTest, RealMessageBoxDoesNotCountARealDialogDoes)
{
    principale.show();
    principale.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principale, 2000));
    // The platform decides how many activations showing the window takes, so later checks are
    // relative to this count.
    const int avant = activations;
    ASSERT_GE(avant, 1);

    ui::QtUi qt;
    qt.ChangeProprietaire(&principale);
    testing_ui::WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    qt.MsgBox("?", ui::Buttons::OK, ui::IconKind::Aucune, "t");
    principale.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principale, 2000));
    // Lets activation events still in the queue arrive before the count is read.
    QTest::qWait(20);
    EXPECT_EQ(activations, avant);

    // Owned by principale but not marked as a service dialog, so coming back from it adds exactly
    // one.
    QDialog dialogue(&principale);
    testing_ui::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    dialogue.exec();
    principale.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principale, 2000));
    QTest::qWait(20);
    EXPECT_EQ(activations, avant + 1);
}

} // namespace
