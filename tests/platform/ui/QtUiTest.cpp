/*
 * Runs the Qt implementation of the user interface services against real modal dialogs. Each
 * service call blocks in the dialog's exec(), so a test first schedules its action with WhenModal,
 * then makes the call; the action runs inside that call, reads or operates the dialog and ends it,
 * and the test checks the value returned. Message boxes, file dialogs and the colour dialog follow
 * this path. The pointer shape needs no dialog and is checked through Qt's override cursor.
 */
#include "platform/ui/QtUi.h"
#include "platform/ui/ActivationWatcher.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/platform/ui/ModalDriver.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testing_ui::WhenModal;
using ui::BoxAnswer;
using ui::Buttons;
using ui::IconKind;

// One row of the button table: the set shown, the button clicked and the answer the caller must
// get.
struct CasBouton {
    Buttons boutons;
    QMessageBox::StandardButton clic;
    BoxAnswer attendue;
};

// Google Test finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as CasBouton. A failing case then shows its numbers instead of raw bytes.
void PrintTo(const CasBouton& c, std::ostream* os)
{
    *os << "set " << static_cast<int>(c.boutons) << " answer " << static_cast<int>(c.attendue);
}

class QtUiMessageBox : public ::testing::TestWithParam<CasBouton> {};

TEST_P(QtUiMessageBox, EachButtonGivesItsAnswer)
{
    const CasBouton c = GetParam();
    ui::QtUi qt;
    // Filled from inside the dialog and checked after it closes, since the box can't be read once
    // the call has returned.
    QString texte, titre;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // ASSERT leaves only this lambda, not the test. A box left open that way is then ended by
        // WhenModal's clean-up, so the call still returns.
        ASSERT_NE(box, nullptr);
        texte = box->text();
        titre = box->windowTitle();
        icone = box->icon();
        // The services mark their own boxes, which is how an activation watcher can leave them out
        // of its count.
        EXPECT_TRUE(ui::isServiceDialog(box));
        // A click on the real button ends exec(), so the translation from Qt's button to BoxAnswer
        // is exercised too.
        box->button(c.clic)->click();
    });
    EXPECT_EQ(qt.MsgBox("Tavro Absent", c.boutons, IconKind::Exclamation, "Titre"), c.attendue);
    EXPECT_EQ(texte, "Tavro Absent");
    EXPECT_EQ(titre, "Titre");
    EXPECT_EQ(icone, QMessageBox::Warning);
}

using B = QMessageBox;
// Cancel, OK and Retry each appear in more than one set, so the table checks that their answer
// does not depend on the set.
INSTANTIATE_TEST_SUITE_P(
    Sets, QtUiMessageBox,
    ::testing::Values(CasBouton{Buttons::OK, B::Ok, BoxAnswer::OK},
                      CasBouton{Buttons::OKAnnuler, B::Ok, BoxAnswer::OK},
                      CasBouton{Buttons::OKAnnuler, B::Cancel, BoxAnswer::Annuler},
                      CasBouton{Buttons::AbandonReessayerIgnorer, B::Abort, BoxAnswer::Abandon},
                      CasBouton{Buttons::AbandonReessayerIgnorer, B::Retry, BoxAnswer::Reessayer},
                      CasBouton{Buttons::AbandonReessayerIgnorer, B::Ignore, BoxAnswer::Ignorer},
                      CasBouton{Buttons::OuiNonAnnuler, B::Yes, BoxAnswer::Oui},
                      CasBouton{Buttons::OuiNonAnnuler, B::No, BoxAnswer::Non},
                      CasBouton{Buttons::OuiNonAnnuler, B::Cancel, BoxAnswer::Annuler},
                      CasBouton{Buttons::OuiNon, B::No, BoxAnswer::Non},
                      CasBouton{Buttons::ReessayerAnnuler, B::Retry, BoxAnswer::Reessayer},
                      CasBouton{Buttons::ReessayerAnnuler, B::Cancel, BoxAnswer::Annuler}));

TEST(QtUi, EmptyTitleStandsForTheProgramsTitleAndEnterPressesTheFirstButton)
{
    // The display name belongs to the whole application and remains set after this test.
    QGuiApplication::setApplicationDisplayName("Tavro");
    ui::QtUi qt;
    QString titre;
    WhenModal([&](QWidget* w) {
        titre = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Return);
    });
    // No default button is named here, so Enter falls on the first of the set, "Yes".
    EXPECT_EQ(qt.MsgBox("?", Buttons::OuiNon, IconKind::Question, QString()), BoxAnswer::Oui);
    EXPECT_EQ(titre, "Tavro");
}

// Enter presses the default button the caller names, on screen and in the scripted form
// alike; a place the set lacks stands for its first button.
TEST(QtUi, EnterPressesTheNamedDefaultButton)
{
    using ui::DefaultButton;
    // OuiNon has two buttons, so Troisieme falls back to Oui; OK has a single one, so Deuxieme
    // gives OK. In OuiNonAnnuler the third place exists and gives Annuler.
    const struct {
        Buttons boutons;
        DefaultButton defaut;
        BoxAnswer attendue;
    } cas[] = {{Buttons::OuiNon, DefaultButton::Deuxieme, BoxAnswer::Non},
               {Buttons::OuiNonAnnuler, DefaultButton::Deuxieme, BoxAnswer::Non},
               {Buttons::OuiNonAnnuler, DefaultButton::Troisieme, BoxAnswer::Annuler},
               {Buttons::OKAnnuler, DefaultButton::Deuxieme, BoxAnswer::Annuler},
               {Buttons::OuiNon, DefaultButton::Troisieme, BoxAnswer::Oui},
               {Buttons::OK, DefaultButton::Deuxieme, BoxAnswer::OK}};
    ui::QtUi qt;
    for (const auto& c : cas) {
        // The loop runs several cases through the same checks; the trace tells which one failed.
        SCOPED_TRACE(testing::Message()
                     << "set " << static_cast<int>(c.boutons) << " default " << static_cast<int>(c.defaut));
        WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        EXPECT_EQ(qt.MsgBox("?", c.boutons, IconKind::Question, "t", c.defaut), c.attendue);
        // A new one for each case, so its answer queue is empty and its message list holds just
        // this call.
        ui::ScriptedUi scripte;
        EXPECT_EQ(scripte.MsgBox("?", c.boutons, IconKind::Question, "t", c.defaut), c.attendue);
        ASSERT_EQ(scripte.messages.size(), 1u);
        // The record keeps the default as the caller named it, even where the set lacks that
        // place.
        EXPECT_EQ(scripte.messages[0].defaut, c.defaut);
    }
}

TEST(QtUi, EscapeCancelsOrAnswersNo)
{
    ui::QtUi qt;
    const auto echap = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
    WhenModal(echap);
    // A Yes/No box has no Cancel button; Escape counts as "No" there, and in a box with a lone OK
    // button it counts as OK.
    EXPECT_EQ(qt.MsgBox("?", Buttons::OuiNon, IconKind::Aucune, "t"), BoxAnswer::Non);
    WhenModal(echap);
    EXPECT_EQ(qt.MsgBox("?", Buttons::OKAnnuler, IconKind::Aucune, "t"), BoxAnswer::Annuler);
    WhenModal(echap);
    EXPECT_EQ(qt.MsgBox("?", Buttons::OK, IconKind::Aucune, "t"), BoxAnswer::OK);
}

class QtUiFiles : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test before its body runs, so the tests can rely on the folder and
    // both files being there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* n : {"a.txt", "b.txt"}) {
            // Opening for writing is enough to create an empty file, which is closed when f goes
            // out of scope.
            QFile f(dir.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QTemporaryDir dir;
    ui::QtUi qt;
};

TEST_F(QtUiFiles, OpenReturnsEveryChosenFileAsAFullPath)
{
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // Asking for several files must put the dialog in the mode that accepts more than one
        // existing file.
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(d->windowTitle(), "Ouvrir");
        // Several names go into the name field each in double quotes, separated by a space.
        d->selectFile("\"a.txt\" \"b.txt\"");
        // accept is protected in QFileDialog but public in QDialog. The call through the base is
        // allowed and, being virtual, still runs QFileDialog's version.
        static_cast<QDialog*>(d)->accept();
    });
    const QStringList choisis = qt.FichiersAOuvrir({"Ouvrir", dir.path(), "", "txt (*.txt)"}, true);
    EXPECT_EQ(choisis, QStringList({dir.filePath("a.txt"), dir.filePath("b.txt")}));
}

TEST_F(QtUiFiles, OpenCancelledGivesNothing)
{
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // Even with a.txt proposed and present in the folder, cancelling gives an empty list rather
    // than the proposal.
    EXPECT_TRUE(qt.FichiersAOuvrir({"", dir.path(), "a.txt", "txt (*.txt)"}, false).isEmpty());
}

// An existing file is replaced only after a "Yes"; "No" leaves the dialog open for
// another name. A file that is appended to is no question.
TEST_F(QtUiFiles, SaveAsksBeforeReplacingAnExistingFileAndAddsTheDefaultExtension)
{
    struct Cas {
        ui::FileFilter filtre;
        QMessageBox::StandardButton reponse; // to the replace question, if one comes
        // Whether the replace question must appear at all.
        bool question;
        // Empty where the dialog ends without a file.
        QString choisi;
    };
    const ui::FileFilter existant{"", dir.path(), "a.txt", "txt (*.txt)"};
    ui::FileFilter ajout = existant;
    ajout.ajout = true;
    // The same existing a.txt is tried with "Yes", with "No" and as a file to append to. The last
    // row has no such file and a name without extension: "rapport" with default "LOG" gives
    // rapport.LOG.
    const Cas cas[] = {{existant, QMessageBox::Yes, true, dir.filePath("a.txt")},
                       {existant, QMessageBox::No, true, QString()},
                       {ajout, QMessageBox::No, false, dir.filePath("a.txt")},
                       {{"", dir.path(), "rapport", "Log Files (*.LOG)", "LOG"},
                        QMessageBox::No,
                        false,
                        dir.filePath("rapport.LOG")}};
    for (const Cas& c : cas) {
        QString question;
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            // Runs inside the question's own event loop, if the dialog asks one.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    question = box->text();
                    box->button(c.reponse)->click();
                }
            });
            static_cast<QDialog*>(d)->accept(); // QFileDialog::accept, which asks
            // After "No" the file dialog is still on screen; rejecting it ends the call with an
            // empty name.
            if (d->isVisible())
                d->reject();
        });
        EXPECT_EQ(qt.FichierAEnregistrer(c.filtre), c.choisi) << c.filtre.nom.toStdString();
        // The text stays empty when no question came, so this one check covers both outcomes.
        EXPECT_EQ(question.contains("a.txt"), c.question) << question.toStdString();
        // Agreeing to replace only returns the name: the dialog itself does not remove the file.
        EXPECT_TRUE(QFile::exists(dir.filePath("a.txt")));
    }
}

TEST(QtUi, ColourChosenOrCancelled)
{
    ui::QtUi qt;
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(d, nullptr);
        // Differs from the red passed in, so the result must come from the dialog and not from the
        // starting colour.
        d->setCurrentColor(Qt::green);
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(qt.Colour(Qt::red), QColor(Qt::green));
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // Cancelling gives no value at all, which a caller can tell from choosing the starting colour
    // again.
    EXPECT_FALSE(qt.Colour(Qt::red).has_value());
}

// Qt keeps override cursors on a stack, so pushing one per call would need as many restores. Two
// hourglass requests must be undone by a single return to the default.
TEST(QtUi, HourglassIsAStateNotAStack)
{
    ui::QtUi qt;
    qt.ChangePointeur(ui::PointerShape::Sablier);
    qt.ChangePointeur(ui::PointerShape::Sablier);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    qt.ChangePointeur(ui::PointerShape::Defaut);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    qt.ChangePointeur(ui::PointerShape::Defaut); // must not pop a cursor someone else set
    EXPECT_EQ(qt.PointeurActuel(), ui::PointerShape::Defaut);
}

} // namespace
