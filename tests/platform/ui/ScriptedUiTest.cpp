#include "platform/ui/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ui::BoxAnswer;
using ui::Buttons;
using ui::IconKind;

TEST(ScriptedUi, InstallsItselfAndPutsBackWhatWasInstalled)
{
    // Taken before anything is scripted, to compare with what is installed once both objects are
    // gone.
    ui::Services* avant = &ui::Ui();
    {
        ui::ScriptedUi exterieur;
        EXPECT_EQ(&ui::Ui(), &exterieur);
        {
            // Objects nest: each puts back what it found, so they must be destroyed in the reverse
            // order of their creation, as scopes do.
            ui::ScriptedUi interieur;
            EXPECT_EQ(&ui::Ui(), &interieur);
        }
        EXPECT_EQ(&ui::Ui(), &exterieur);
    }
    EXPECT_EQ(&ui::Ui(), avant);
}

TEST(ScriptedUi, EmptyQueueAnswersTheFirstButtonOfEachSet)
{
    const struct {
        Buttons boutons;
        BoxAnswer attendue;
    } cas[] = {{Buttons::OK, BoxAnswer::OK},
               {Buttons::OKAnnuler, BoxAnswer::OK},
               {Buttons::AbandonReessayerIgnorer, BoxAnswer::Abandon},
               {Buttons::OuiNonAnnuler, BoxAnswer::Oui},
               {Buttons::OuiNon, BoxAnswer::Oui},
               {Buttons::ReessayerAnnuler, BoxAnswer::Reessayer}};
    // Nothing is queued, so each call in the loop takes the default answer of its set.
    ui::ScriptedUi s;
    for (const auto& c : cas)
        EXPECT_EQ(ui::Ui().MsgBox("?", c.boutons), c.attendue) << static_cast<int>(c.boutons);
}

TEST(ScriptedUi, RecordsEveryMessageAndAnswersFromTheQueueInOrder)
{
    ui::ScriptedUi s;
    // Two answers for three messages: the third call finds the queue empty and gets the first
    // button, OK.
    s.reponses = {BoxAnswer::Non, BoxAnswer::Annuler};
    EXPECT_EQ(ui::Ui().MsgBox("un", Buttons::OuiNon, IconKind::Question, "Tavro"), BoxAnswer::Non);
    EXPECT_EQ(ui::Ui().MsgBox("deux", Buttons::OKAnnuler), BoxAnswer::Annuler);
    // Only a text is given; the last checks show that this means no icon and an empty title.
    EXPECT_EQ(ui::Ui().MsgBox("trois"), BoxAnswer::OK);
    ASSERT_EQ(s.messages.size(), 3u);
    EXPECT_EQ(s.messages[0].texte, "un");
    EXPECT_EQ(s.messages[0].boutons, Buttons::OuiNon);
    EXPECT_EQ(s.messages[0].icone, IconKind::Question);
    EXPECT_EQ(s.messages[0].titre, "Tavro");
    EXPECT_EQ(s.messages[2].icone, IconKind::Aucune);
    EXPECT_TRUE(s.messages[2].titre.isEmpty());
}

TEST(ScriptedUi, FileAndColourDialogsCancelUnlessAnswered)
{
    ui::ScriptedUi s;
    const ui::FileFilter f{"Ouvrir", "/tmp", "a.txt", "txt (*.txt)"};
    // Cancelled calls are recorded as well, which is why four requests are counted below.
    EXPECT_TRUE(ui::Ui().FichiersAOuvrir(f, true).isEmpty());
    EXPECT_TRUE(ui::Ui().FichierAEnregistrer(f).isEmpty());
    EXPECT_FALSE(ui::Ui().Colour(Qt::red).has_value());

    // One queue element answers one call, so this pushes a single answer made of two files.
    s.fichiersAOuvrir.push_back({"/tmp/a.txt", "/tmp/b.txt"});
    s.fichiersAEnregistrer.push_back("/tmp/c.csv");
    s.couleurs.push_back(QColor(Qt::blue));
    EXPECT_EQ(ui::Ui().FichiersAOuvrir(f, false), QStringList({"/tmp/a.txt", "/tmp/b.txt"}));
    EXPECT_EQ(ui::Ui().FichierAEnregistrer(f), "/tmp/c.csv");
    EXPECT_EQ(ui::Ui().Colour(Qt::red), QColor(Qt::blue));

    using G = ui::FileRequest::Kind;
    ASSERT_EQ(s.demandesFichier.size(), 4u);
    EXPECT_EQ(s.demandesFichier[0].genre, G::Ouvrir);
    EXPECT_TRUE(s.demandesFichier[0].plusieurs);
    EXPECT_EQ(s.demandesFichier[1].genre, G::Enregistrer);
    EXPECT_EQ(s.demandesFichier[2].plusieurs, false);
    EXPECT_EQ(s.demandesFichier[1].filtre.dossier, "/tmp");
    // The record holds the colour each dialog started from, not the blue that was chosen.
    EXPECT_EQ(s.demandesCouleur, std::vector<QColor>({Qt::red, Qt::red}));
}

// As the real dialog: an existing file is replaced only after a "Yes" (the answer when
// none is scripted), "No" takes the next name; a file appended to is no question.
TEST(ScriptedUi, SaveOverAnExistingFileAsksWhetherToReplaceIt)
{
    QTemporaryDir dir;
    const QString existant = dir.filePath("a.txt");
    const QString neuf = dir.filePath("b.txt");
    // The temporary QFile creates the file and closes it at the end of the statement, so a.txt
    // exists from here on and b.txt does not.
    ASSERT_TRUE(QFile(existant).open(QIODevice::WriteOnly));
    ui::ScriptedUi s;
    ui::FileFilter f{"", dir.path(), "", "txt (*.txt)"};

    // First call: a.txt exists, "No" skips it and b.txt, being new, is taken without a question.
    // Second call: a.txt again, with no scripted reply left, so "Yes". Three names are used up by
    // two requests, with two questions.
    s.fichiersAEnregistrer = {existant, neuf, existant};
    s.remplacer = {false};
    EXPECT_EQ(ui::Ui().FichierAEnregistrer(f), neuf);
    EXPECT_EQ(ui::Ui().FichierAEnregistrer(f), existant);
    EXPECT_EQ(s.questionsRemplacement, QStringList({existant, existant}));
    EXPECT_EQ(s.demandesFichier.size(), 2u);

    s.fichiersAEnregistrer = {existant};
    s.remplacer = {false};
    // With no further name in the queue after the refusal, the dialog counts as cancelled.
    EXPECT_TRUE(ui::Ui().FichierAEnregistrer(f).isEmpty()); // "No", then cancelled

    s.questionsRemplacement.clear();
    // Appending keeps what the file holds, so the same existing name now passes without a
    // question.
    f.ajout = true;
    s.fichiersAEnregistrer = {existant};
    EXPECT_EQ(ui::Ui().FichierAEnregistrer(f), existant);
    EXPECT_TRUE(s.questionsRemplacement.isEmpty());
}

TEST(ScriptedUi, SleepsAddUpWithoutSleepingAndMoveASetClock)
{
    ui::ScriptedUi s;
    const QDateTime debut(QDate(2024, 2, 29), QTime(23, 59, 0));
    // Once set, this is the time that Maintenant gives and that each wait moves forward.
    s.heure = debut;
    ui::Ui().Attend(50);
    ui::Ui().Attend(3'600'000); // an hour: the test would time out if this slept
    EXPECT_EQ(s.attentes, std::vector<int>({50, 3'600'000}));
    // Both waits together: 50 + 3,600,000 milliseconds.
    EXPECT_EQ(s.attenteTotale, 3'600'050);
    // From 23:59 on 29 February the clock passes midnight and stands at 00:59:00.050 on 1 March.
    EXPECT_EQ(ui::Ui().Maintenant(), debut.addMSecs(3'600'050));
}

TEST(ScriptedUi, PointerIsAStateAndEveryChangeIsRecorded)
{
    ui::ScriptedUi s;
    ui::Ui().ChangePointeur(ui::PointerShape::Sablier);
    ui::Ui().ChangePointeur(ui::PointerShape::Sablier);
    EXPECT_EQ(ui::Ui().PointeurActuel(), ui::PointerShape::Sablier);
    ui::Ui().ChangePointeur(ui::PointerShape::Defaut);
    EXPECT_EQ(ui::Ui().PointeurActuel(), ui::PointerShape::Defaut);
    // The repeated hourglass is recorded too, although it did not change the state.
    EXPECT_EQ(s.changementsPointeur.size(), 3u);
}

} // namespace
