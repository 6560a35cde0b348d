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
using ui::Boutons;
using ui::Icone;
using ui::Reponse;

struct CasBouton {
    Boutons boutons;
    QMessageBox::StandardButton clic;
    Reponse attendue;
};

void PrintTo(const CasBouton& c, std::ostream* os)
{
    *os << "set " << static_cast<int>(c.boutons) << " answer " << static_cast<int>(c.attendue);
}

class QtUiMessageBox : public ::testing::TestWithParam<CasBouton> {};

TEST_P(QtUiMessageBox, EachButtonGivesItsAnswer)
{
    const CasBouton c = GetParam();
    ui::QtUi qt;
    QString texte, titre;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        texte = box->text();
        titre = box->windowTitle();
        icone = box->icon();
        EXPECT_TRUE(ui::isServiceDialog(box));
        box->button(c.clic)->click();
    });
    EXPECT_EQ(qt.MsgBox("Tavro Absent", c.boutons, Icone::Exclamation, "Titre"), c.attendue);
    EXPECT_EQ(texte, "Tavro Absent");
    EXPECT_EQ(titre, "Titre");
    EXPECT_EQ(icone, QMessageBox::Warning);
}

using B = QMessageBox;
INSTANTIATE_TEST_SUITE_P(
    Sets, QtUiMessageBox,
    ::testing::Values(CasBouton{Boutons::OK, B::Ok, Reponse::OK},
                      CasBouton{Boutons::OKAnnuler, B::Ok, Reponse::OK},
                      CasBouton{Boutons::OKAnnuler, B::Cancel, Reponse::Annuler},
                      CasBouton{Boutons::AbandonReessayerIgnorer, B::Abort, Reponse::Abandon},
                      CasBouton{Boutons::AbandonReessayerIgnorer, B::Retry, Reponse::Reessayer},
                      CasBouton{Boutons::AbandonReessayerIgnorer, B::Ignore, Reponse::Ignorer},
                      CasBouton{Boutons::OuiNonAnnuler, B::Yes, Reponse::Oui},
                      CasBouton{Boutons::OuiNonAnnuler, B::No, Reponse::Non},
                      CasBouton{Boutons::OuiNonAnnuler, B::Cancel, Reponse::Annuler},
                      CasBouton{Boutons::OuiNon, B::No, Reponse::Non},
                      CasBouton{Boutons::ReessayerAnnuler, B::Retry, Reponse::Reessayer},
                      CasBouton{Boutons::ReessayerAnnuler, B::Cancel, Reponse::Annuler}));

TEST(QtUi, EmptyTitleStandsForTheProgramsTitleAndEnterPressesTheFirstButton)
{
    QGuiApplication::setApplicationDisplayName("Tavro");
    ui::QtUi qt;
    QString titre;
    WhenModal([&](QWidget* w) {
        titre = w->windowTitle();
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_EQ(qt.MsgBox("?", Boutons::OuiNon, Icone::Question, QString()), Reponse::Oui);
    EXPECT_EQ(titre, "Tavro");
}

// Enter presses the default button the caller names, on screen and in the scripted form
// alike; a place the set lacks stands for its first button.
TEST(QtUi, EnterPressesTheNamedDefaultButton)
{
    using ui::BoutonDefaut;
    const struct {
        Boutons boutons;
        BoutonDefaut defaut;
        Reponse attendue;
    } cas[] = {{Boutons::OuiNon, BoutonDefaut::Deuxieme, Reponse::Non},
               {Boutons::OuiNonAnnuler, BoutonDefaut::Deuxieme, Reponse::Non},
               {Boutons::OuiNonAnnuler, BoutonDefaut::Troisieme, Reponse::Annuler},
               {Boutons::OKAnnuler, BoutonDefaut::Deuxieme, Reponse::Annuler},
               {Boutons::OuiNon, BoutonDefaut::Troisieme, Reponse::Oui},
               {Boutons::OK, BoutonDefaut::Deuxieme, Reponse::OK}};
    ui::QtUi qt;
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << "set " << static_cast<int>(c.boutons) << " default " << static_cast<int>(c.defaut));
        WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        EXPECT_EQ(qt.MsgBox("?", c.boutons, Icone::Question, "t", c.defaut), c.attendue);
        ui::ScriptedUi scripte;
        EXPECT_EQ(scripte.MsgBox("?", c.boutons, Icone::Question, "t", c.defaut), c.attendue);
        ASSERT_EQ(scripte.messages.size(), 1u);
        EXPECT_EQ(scripte.messages[0].defaut, c.defaut);
    }
}

TEST(QtUi, EscapeCancelsOrAnswersNo)
{
    ui::QtUi qt;
    const auto echap = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); };
    WhenModal(echap);
    EXPECT_EQ(qt.MsgBox("?", Boutons::OuiNon, Icone::Aucune, "t"), Reponse::Non);
    WhenModal(echap);
    EXPECT_EQ(qt.MsgBox("?", Boutons::OKAnnuler, Icone::Aucune, "t"), Reponse::Annuler);
    WhenModal(echap);
    EXPECT_EQ(qt.MsgBox("?", Boutons::OK, Icone::Aucune, "t"), Reponse::OK);
}

class QtUiFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* n : {"a.txt", "b.txt"}) {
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
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(d->windowTitle(), "Ouvrir");
        d->selectFile("\"a.txt\" \"b.txt\"");
        static_cast<QDialog*>(d)->accept();
    });
    const QStringList choisis = qt.FichiersAOuvrir({"Ouvrir", dir.path(), "", "txt (*.txt)"}, true);
    EXPECT_EQ(choisis, QStringList({dir.filePath("a.txt"), dir.filePath("b.txt")}));
}

TEST_F(QtUiFiles, OpenCancelledGivesNothing)
{
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_TRUE(qt.FichiersAOuvrir({"", dir.path(), "a.txt", "txt (*.txt)"}, false).isEmpty());
}

// An existing file is replaced only after a "Yes"; "No" leaves the dialog open for
// another name. A file that is appended to is no question.
TEST_F(QtUiFiles, SaveAsksBeforeReplacingAnExistingFileAndAddsTheDefaultExtension)
{
    struct Cas {
        ui::FiltreFichiers filtre;
        QMessageBox::StandardButton reponse; // to the replace question, if one comes
        bool question;
        QString choisi;
    };
    const ui::FiltreFichiers existant{"", dir.path(), "a.txt", "txt (*.txt)"};
    ui::FiltreFichiers ajout = existant;
    ajout.ajout = true;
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
            if (d->isVisible())
                d->reject();
        });
        EXPECT_EQ(qt.FichierAEnregistrer(c.filtre), c.choisi) << c.filtre.nom.toStdString();
        EXPECT_EQ(question.contains("a.txt"), c.question) << question.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath("a.txt")));
    }
}

TEST(QtUi, ColourChosenOrCancelled)
{
    ui::QtUi qt;
    WhenModal([](QWidget* w) {
        auto* d = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(d, nullptr);
        d->setCurrentColor(Qt::green);
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(qt.Couleur(Qt::red), QColor(Qt::green));
    WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(qt.Couleur(Qt::red).has_value());
}

TEST(QtUi, HourglassIsAStateNotAStack)
{
    ui::QtUi qt;
    qt.ChangePointeur(ui::Pointeur::Sablier);
    qt.ChangePointeur(ui::Pointeur::Sablier);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    qt.ChangePointeur(ui::Pointeur::Defaut);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    qt.ChangePointeur(ui::Pointeur::Defaut); // must not pop a cursor someone else set
    EXPECT_EQ(qt.PointeurActuel(), ui::Pointeur::Defaut);
}

} // namespace
