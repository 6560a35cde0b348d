/*
 * Checks the About dialog as a user meets it: its texts, the ways it closes and what its System
 * Info button does. Each case builds a parent QWidget and the dialog on the stack, then reaches
 * the child widgets by object name through control<> to read, click or type. The parameterised
 * part passes the program to start through TAVRO_SYSINFO and reads message boxes back from
 * ScriptedUi, so both are set up before the click.
 */
#include "mainwindow/dialogs/frmAbout.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/platform/ui/QtPrinters.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::control;

TEST(FrmAbout, NamesTheProductAndTheProgramsVersion)
{
    QWidget principale;
    // The parent is declared before the dialog, so the dialog is destroyed first and never
    // outlives the widget it points to.
    mainwindow::frmAbout f(&principale, "K508FPT");
    EXPECT_EQ(f.windowTitle(), "About Norvane K508FPT");
    EXPECT_EQ(control<QLabel>(f, "lblTitle")->text(), "Norvane K508FPT");
    EXPECT_EQ(control<QLabel>(f, "lblVersion")->text(), "Version 4.0.12");
    EXPECT_TRUE(control<QLabel>(f, "lblDescription")->text().isEmpty());
    EXPECT_TRUE(control<QLabel>(f, "lblDisclaimer")->text().isEmpty());
    EXPECT_EQ(f.parentWidget(), &principale);
    EXPECT_EQ(control<QPushButton>(f, "cmdSysInfo")->text(), "&System Info...");
    EXPECT_TRUE(control<QPushButton>(f, "cmdOK")->isDefault());
    EXPECT_FALSE(control<QLabel>(f, "Image1")->pixmap().isNull());
}

TEST(FrmAbout, OkAndEscapeClose)
{
    QWidget principale;
    for (bool echap : {false, true}) {
        // A new dialog for each pass, because closing it one way leaves nothing visible for the
        // other way to close.
        mainwindow::frmAbout f(&principale, "Tavro");
        f.show();
        if (echap)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            control<QPushButton>(f, "cmdOK")->click();
        EXPECT_FALSE(f.isVisible()) << echap;
    }
}

struct CasSysInfo {
    const char* programme; // nullptr: setting absent
    bool message;
};

// GoogleTest finds this by argument type when it prints a parameter. The null check is needed
// because streaming a null const char* is undefined.
void PrintTo(const CasSysInfo& c, std::ostream* os)
{
    *os << (c.programme ? c.programme : "(none)");
}

class FrmAboutSysInfo : public ::testing::TestWithParam<CasSysInfo> {};

TEST_P(FrmAboutSysInfo, StartsTheToolOrSaysItIsUnavailable)
{
    const CasSysInfo c = GetParam();
    const testsupport::ScopedEnv env("TAVRO_SYSINFO", c.programme);
    ui::ScriptedUi scripte;
    QWidget principale;
    mainwindow::frmAbout f(&principale, "Tavro");
    f.show();
    control<QPushButton>(f, "cmdSysInfo")->click();
    if (c.message) {
        // ASSERT rather than EXPECT: the lines below index messages[0], which does not exist if no
        // box was recorded.
        ASSERT_EQ(scripte.messages.size(), 1u);
        EXPECT_EQ(scripte.messages[0].texte, "System Information Is Unavailable At This Time");
        EXPECT_EQ(scripte.messages[0].boutons, ui::Buttons::OK);
        EXPECT_TRUE(scripte.messages[0].titre.isEmpty()); // the program's title
    } else {
        EXPECT_TRUE(scripte.messages.empty());
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists("/tmp/tavro-sysinfo-injected"));
}

INSTANTIATE_TEST_SUITE_P(Programs, FrmAboutSysInfo,
                         ::testing::Values(CasSysInfo{nullptr, true}, CasSysInfo{"", true},
                                           CasSysInfo{"/nonexistent/sysinfo", true},
                                           CasSysInfo{"true", false},
                                           // A shell command line is a program name, never run by a shell.
                                           CasSysInfo{"true; touch /tmp/tavro-sysinfo-injected", true}));

} // namespace
