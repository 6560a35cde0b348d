// The chart window's csv export, selection saving and print preview.
#include "tests/chart/window/TraceFixture.h"

#include "chart/window/PageNavigator.h"
#include "tests/platform/ui/ModalDriver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <qcustomplot.h>

namespace chart {
namespace {

// Adds helpers to the fixture for loading recordings through the scripted open dialog and saving
// through the scripted save dialog. A test names its files by bare name, and Chemin turns that
// into a full path in the temporary program folder.
class TraceSortieTest : public TraceTest {
protected:
    QString Chemin(const QString& nom) const { return QDir(dossier_.path()).filePath(nom); }

    // The window with the recordings loaded through the open dialog.
    void Ouvre(Trace& t, const QStringList& noms)
    {
        QStringList chemins;
        for (const QString& n : noms)
            chemins << Chemin(n);
        // One queue entry answers one dialog, so the whole list goes in as a single multiple
        // selection. It has to be queued before the click, because the dialog is answered inside
        // CommandOpen_Click.
        ui_.fichiersAOuvrir.push_back(chemins);
        t.CommandOpen_Click();
        // ASSERT_GT returns only from this helper. The calling test carries on, so a failed load
        // shows up here first and then in the checks after it.
        ASSERT_GT(t.Modele().Nombre(), 0u);
    }
    // Presses the button with the save dialog answered by nom.
    void Enregistre(QPushButton* bouton, const QString& nom)
    {
        // Here nom is the full path the dialog hands back, not a bare name. The dialog runs during
        // the click, so the answer must already be in the queue.
        ui_.fichiersAEnregistrer.push_back(nom);
        QTest::mouseClick(bouton, Qt::LeftButton);
    }
    // Joins the lines with CR LF and ends the last one with it too, which is how the expected
    // files finish.
    QByteArray Lignes(std::initializer_list<const char*> lignes)
    {
        QByteArray t;
        for (const char* l : lignes)
            t += QByteArray(l) + "\r\n";
        return t;
    }
};

// Six lines of Enregistrement(6), as the export writes them.
const char* const kCsv[] = {"14/11/2023 23:13:20:000;0,5;0;", "14/11/2023 23:13:20:000;1,5;0;",
                            "14/11/2023 23:13:20:000;2,5;0;", "14/11/2023 23:13:20:500;3,25;0,5 ;",
                            "14/11/2023 23:13:20:000;4,5;0;", "14/11/2023 23:13:20:000;5,5;0;"};

// The expected bytes are the same for the CR LF and the LF source, so the export is shown to write
// its own line ends and to close the last line even when the source does not.
TEST_F(TraceSortieTest, ExportWritesTheVisibleTimeRange)
{
    // The same lines with LF alone and no line break after the last one.
    Ecrit("crlf.txt", Enregistrement(6));
    Ecrit("lf.txt", Enregistrement(6).replace("\r\n", "\n").chopped(1));
    struct Cas {
        const char* source;
        double debut, fin; // the time axis; 0, 0: as the loading left it
        int premiere, derniere;
    };
    const Cas cas[] = {{"crlf.txt", 0, 0, 0, 5},
                       {"lf.txt", 0, 0, 0, 5},
                       {"crlf.txt", 1700000000800., 1700000003500., 1, 3},
                       {"crlf.txt", 1700000003200., 1700000003800., 3, 3}};
    for (const Cas& c : cas) {
        Trace t(contexte_);
        Ouvre(t, {c.source});
        // The axis is in milliseconds. It must be set after the loading, which fixes a range of
        // its own.
        if (c.fin > 0)
            control<QCustomPlot>(t, "TChart1")->xAxis->setRange(c.debut, c.fin);
        const QString sortie = Chemin("export.csv");
        Enregistre(control<QPushButton>(t, "Export"), sortie);

        QByteArray attendu = "Temps;Pression;M3/sec.\r\n";
        for (int i = c.premiere; i <= c.derniere; ++i)
            attendu += QByteArray(kCsv[i]) + "\r\n";
        // Compared as std::string so that a failure prints readable text rather than a byte array.
        EXPECT_EQ(Lit(sortie).toStdString(), attendu.toStdString()) << c.source << " " << c.debut;
        EXPECT_EQ(t.windowTitle(), sortie);
        EXPECT_TRUE(control<QPushButton>(t, "Export")->isEnabled());
    }
    // The scripted dialogs keep their requests across the four windows, so back() is the save
    // request of the last export.
    const ui::FileRequest& d = ui_.demandesFichier.back();
    EXPECT_EQ(d.genre, ui::FileRequest::Kind::Enregistrer);
    EXPECT_EQ(d.filtre.dossier, dossier_.path());
    EXPECT_EQ(d.filtre.filtre, "csv (*.csv)");
    EXPECT_EQ(d.filtre.extensionDefaut, "csv");
    EXPECT_TRUE(ui_.messages.empty());
}

// With pages on, both outputs follow the page on screen: the selection copies the source lines
// byte for byte, while the export rewrites them in three columns.
TEST_F(TraceSortieTest, PagedChartWritesTheLinesOfThePageOnScreen)
{
    const QByteArray source = Enregistrement(250);
    Ecrit("pages.txt", source);
    Trace t(contexte_);
    Ouvre(t, {"pages.txt"});
    control<QCheckBox>(t, "Pages")->setChecked(true);
    control<QToolButton>(t, "Suivante")->click(); // page 2: points 100 to 199
    ASSERT_EQ(control<PageNavigator>(t, "ChartPageNavigator")->Page(), 2);

    Enregistre(control<QPushButton>(t, "EnregistrerSelection"), Chemin("page2.txt"));
    // Splitting at LF leaves the CR on each piece, so adding "\n" back gives the original bytes.
    // Piece 0 is the header, which puts line i at index 1 + i.
    const QList<QByteArray> lignes = source.split('\n');
    QByteArray attendu = lignes[0] + "\n";
    for (int i = 100; i < 200; ++i)
        attendu += lignes[1 + i] + "\n";
    EXPECT_EQ(Lit(Chemin("page2.txt")), attendu);

    Enregistre(control<QPushButton>(t, "Export"), Chemin("page2.csv"));
    const QList<QByteArray> csv = Lit(Chemin("page2.csv")).split('\n');
    ASSERT_EQ(csv.size(), 1 + 100 + 1); // the header, the page, nothing after the last CR LF
    // 100 % 4 is 0, so this is a pressure line, and 100 % 7 is 2, hence 2,5 with no flow.
    EXPECT_EQ(csv[1], "14/11/2023 23:13:20:000;2,5;0;\r");       // line 100
    // 199 % 4 is 3, a pulse, and 199 % 7 is 3, hence 3,25 with the flow 0,5 and its trailing space
    // copied as written.
    EXPECT_EQ(csv[100], "14/11/2023 23:13:20:500;3,25;0,5 ;\r"); // line 199, a pulse
}

// An eight-field header carries the coefficient and the unit, which the loading puts in the edit
// boxes. The outputs then read the box again, so a value typed after the loading is the one
// written.
TEST_F(TraceSortieTest, EightFieldHeaderTakesTheWindowsFlowSettings)
{
    Ecrit("huit.txt", Lignes({"Temps;Date Heure;Valeur;Pression;bar;Compteur (10);Litre/MIN;Total",
                              "1700000000000;14/11/2023 23:13:20:000;528;1,5;;3;4;5",
                              "1700000001000;14/11/2023 23:13:21:000;528;1,75;;3;6;7"}));
    Trace t(contexte_);
    Ouvre(t, {"huit.txt"});
    ASSERT_EQ(control<QLineEdit>(t, "CoefImpulsion")->text(), "10");
    ASSERT_EQ(control<QLineEdit>(t, "UniteImpulsion")->text(), "Litre");
    control<QLineEdit>(t, "CoefImpulsion")->setText("2,5"); // what the technician typed since
    Enregistre(control<QPushButton>(t, "Export"), Chemin("huit.csv"));
    // The flow column comes from the seventh field, 4 and 6 here, and its title carries the typed
    // 2,5 instead of the header's 10. The values themselves are not scaled by it.
    EXPECT_EQ(Lit(Chemin("huit.csv")),
              Lignes({"Temps;Pression;Imp/sec. (2,5)", "14/11/2023 23:13:20:000;1,5;4;",
                      "14/11/2023 23:13:21:000;1,75;6;"}));
    Enregistre(control<QPushButton>(t, "EnregistrerSelection"), Chemin("huit-sel.txt"));
    // Only the header changes: Imp/sec. (2,5) enters as the seventh field, Litre/MIN moves to the
    // eighth and Total goes. The data lines are copied as they are.
    EXPECT_EQ(Lit(Chemin("huit-sel.txt")),
              Lignes({"Temps;Date Heure;Valeur;Pression;bar;Compteur (10);Imp/sec. (2,5);Litre/MIN",
                      "1700000000000;14/11/2023 23:13:20:000;528;1,5;;3;4;5",
                      "1700000001000;14/11/2023 23:13:21:000;528;1,75;;3;6;7"}));
}

TEST_F(TraceSortieTest, TwoFilesGiveEachHeaderAndLinesAndTheCommentTwice)
{
    Ecrit("a.txt", Enregistrement(2));
    Ecrit("b.txt", Enregistrement(3));
    Trace t(contexte_);
    Ouvre(t, {"a.txt", "b.txt"});
    // A NUL in FichierCourant is what marks a multiple selection.
    ASSERT_TRUE(t.FichierCourant.contains(QChar(u'\0')));
    control<QPlainTextEdit>(t, "Commentaires")->setPlainText("Réseau nord\nligne 2");

    Enregistre(control<QPushButton>(t, "Export"), Chemin("deux.csv"));
    // Each source contributes its own header followed by its own lines, in the order of the
    // selection, so the header appears again in the middle of the output.
    EXPECT_EQ(Lit(Chemin("deux.csv")), Lignes({"Temps;Pression;M3/sec.", kCsv[0], kCsv[1],
                                               "Temps;Pression;M3/sec.", kCsv[0], kCsv[1], kCsv[2]}));

    // Saved as PART.TXT: the comment file is PART.Cmt beside it, the selection stays whole.
    const QString selection = Chemin("PART.TXT");
    Enregistre(control<QPushButton>(t, "EnregistrerSelection"), selection);
    EXPECT_EQ(Lit(selection), Enregistrement(2) + Enregistrement(3));
    // The comment is written once per source, hence twice for two files. It is stored in Latin-1
    // with CR LF, although the edit box holds Unicode text with LF.
    EXPECT_EQ(Lit(Chemin("PART.Cmt")),
              QByteArray("R\xE9seau nord\r\nligne 2\r\nR\xE9seau nord\r\nligne 2\r\n"));
    EXPECT_EQ(t.IndexFichier, 2);
    EXPECT_EQ(t.windowTitle(), selection);
    EXPECT_TRUE(control<QPushButton>(t, "EnregistrerSelection")->isEnabled());

    // The saved selection opens like any other recording; its second header is skipped.
    Trace r(contexte_);
    Ouvre(r, {"PART.TXT"});
    // 2 + 3 lines. A second header taken for data would change this count.
    EXPECT_EQ(r.Modele().Series()[0].points.Nombre(), 5u);
}

// Each case makes one step of a save fail, then checks that there is exactly one message, that the
// title and the buttons are as before, and that an earlier output is intact.
TEST_F(TraceSortieTest, FilesThatCannotBeReadOrWrittenAreReportedAndNothingClaimsSuccess)
{
    Ecrit("a.txt", Enregistrement(4));
    Ecrit("b.txt", Enregistrement(4));
    // A folder that already bears the output's name makes the file impossible to create, whatever
    // rights the test runs with.
    QDir(dossier_.path()).mkdir("dossier.csv");
    QDir(dossier_.path()).mkdir("sel.Cmt");
    const QByteArray ancien = "an earlier export\r\n";
    struct Cas {
        const char* nom;
        bool selection;
        QString sortie;
        const char* retire; // a source deleted after the loading
        QString message;
    };
    const Cas cas[] = {{"output is a folder", false, Chemin("dossier.csv"), nullptr,
                        "Impossible de créer le fichier " + Chemin("dossier.csv")},
                       {"output folder missing", false, Chemin("absent/x.csv"), nullptr,
                        "Impossible de créer le fichier " + Chemin("absent/x.csv")},
                       {"comment file", true, Chemin("sel.txt"), nullptr,
                        "Impossible d'écrire le fichier des commentaires " + Chemin("sel.Cmt")},
                       {"second source gone", false, Chemin("garde.csv"), "b.txt",
                        "Impossible de lire le fichier " + Chemin("b.txt")},
                       {"first source gone", false, Chemin("x.csv"), "a.txt",
                        "Impossible de lire le fichier " + Chemin("a.txt")}};
    for (const Cas& c : cas) {
        // Written afresh for each case, since one case saves over it. The sources are not
        // rewritten, so a deletion lasts into the cases that follow and those that delete come
        // last.
        Ecrit("garde.csv", ancien);
        Trace t(contexte_);
        Ouvre(t, {"a.txt", "b.txt"});
        if (c.retire)
            QFile::remove(Chemin(c.retire));
        const QString titre = t.windowTitle();
        // Drops whatever the loading reported, so that the count below concerns the save alone.
        ui_.messages.clear();
        Enregistre(c.selection ? control<QPushButton>(t, "EnregistrerSelection")
                               : control<QPushButton>(t, "Export"),
                   c.sortie);
        ASSERT_EQ(ui_.messages.size(), 1u) << c.nom;
        EXPECT_EQ(ui_.messages[0].texte, c.message) << c.nom;
        EXPECT_EQ(ui_.messages[0].icone, ui::IconKind::Exclamation) << c.nom;
        EXPECT_EQ(t.windowTitle(), titre) << c.nom;
        EXPECT_TRUE(control<QPushButton>(t, "Export")->isEnabled() &&
                    control<QPushButton>(t, "EnregistrerSelection")->isEnabled())
            << c.nom;
        // An existing output stays as it was, and nothing is left half-written beside it.
        EXPECT_EQ(Lit(Chemin("garde.csv")), ancien) << c.nom;
        // A leftover temporary file would show that a failed save had stopped halfway without
        // tidying up.
        EXPECT_TRUE(QDir(dossier_.path()).entryList({"*.tmp"}).isEmpty()) << c.nom;
    }
    EXPECT_FALSE(QFile::exists(Chemin("x.csv")));

    // Nothing on display: the selection message, and no dialog.
    Trace t(contexte_);
    ui_.messages.clear();
    ui_.demandesFichier.clear();
    // Each handler reports and returns before it reaches the dialog: two messages, no file
    // request.
    t.Export_Click();
    t.EnregistrerSelection_Click();
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[0].texte, "Vous devez sélectionner un fichier");
    EXPECT_TRUE(ui_.demandesFichier.empty());
}

// Source and output are the same file here, so the lines must be read before the recording is
// replaced. Otherwise the source would be emptied before it was copied.
TEST_F(TraceSortieTest, SelectionSavedOverItsOwnRecordingKeepsTheVisibleLines)
{
    const QString chemin = Ecrit("r.txt", Enregistrement(6));
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    Trace t(contexte_);
    Ouvre(t, {"r.txt"});
    // Both ends fall exactly on a line, 1 and 2, and both are kept. They sit at pieces 2 and 3 of
    // the split, after the header.
    control<QCustomPlot>(t, "TChart1")->xAxis->setRange(1700000001000., 1700000002000.);
    Enregistre(control<QPushButton>(t, "EnregistrerSelection"), chemin);
    const QByteArray lignes = Enregistrement(6);
    const QList<QByteArray> l = lignes.split('\n');
    EXPECT_EQ(Lit(chemin), l[0] + "\n" + l[2] + "\n" + l[3] + "\n");
    // Keeps the owner, group and other bits and leaves out Qt's separate "user" bits, which
    // describe whoever runs the test.
    const QFileDevice::Permissions proprietaireGroupeAutres(0x7077);
    EXPECT_EQ(QFile::permissions(chemin) & proprietaireGroupeAutres,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup); // kept
    EXPECT_EQ(ui_.questionsRemplacement, QStringList{chemin}); // replaced after a "Yes"
    EXPECT_TRUE(ui_.messages.empty());
}

// Neither the recording on display nor an earlier output is replaced without a "Yes":
// after "No" the file is whole and another name can be given.
TEST_F(TraceSortieTest, SavingOverAnExistingFileAsksAndNoKeepsItWhole)
{
    const QString source = Ecrit("r.txt", Enregistrement(6));
    const QString ancien = Ecrit("ancien.csv", "an earlier export\r\n");
    struct Cas {
        const char* nom;
        bool selection;
        QString existant;
    };
    const Cas cas[] = {{"selection over its recording", true, source},
                       {"export over its recording", false, source},
                       {"export over an earlier export", false, ancien}};
    Trace t(contexte_);
    Ouvre(t, {"r.txt"});
    // A narrowed range makes an unwanted save visible: the selection would then hold two lines
    // instead of six.
    control<QCustomPlot>(t, "TChart1")->xAxis->setRange(1700000001000., 1700000002000.);
    const QString titre = t.windowTitle();
    for (const Cas& c : cas) {
        const QByteArray avant = Lit(c.existant);
        ui_.questionsRemplacement.clear();
        // One refusal only. After it the dialog is asked again, and with no further name queued it
        // cancels, which ends the save.
        ui_.remplacer = {false};
        Enregistre(c.selection ? control<QPushButton>(t, "EnregistrerSelection")
                               : control<QPushButton>(t, "Export"),
                   c.existant); // "No", then cancelled
        EXPECT_EQ(ui_.questionsRemplacement, QStringList{c.existant}) << c.nom;
        EXPECT_EQ(Lit(c.existant), avant) << c.nom;
        EXPECT_EQ(t.windowTitle(), titre) << c.nom;
    }
    // A refused selection must not leave its comment file behind either.
    EXPECT_FALSE(QFile::exists(Chemin("r.Cmt")));

    // The first name is refused and the second is taken in the same click. partie.txt does not
    // exist yet, so it raises no question and needs no second answer.
    ui_.fichiersAEnregistrer = {source, Chemin("partie.txt")};
    ui_.remplacer = {false};
    control<QPushButton>(t, "EnregistrerSelection")->click();
    const QList<QByteArray> l = Enregistrement(6).split('\n');
    EXPECT_EQ(Lit(Chemin("partie.txt")), l[0] + "\n" + l[2] + "\n" + l[3] + "\n");
    EXPECT_EQ(Lit(source), Enregistrement(6));
    EXPECT_EQ(t.windowTitle(), Chemin("partie.txt"));
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(TraceSortieTest, CancellingTheSaveDialogWritesNothing)
{
    Ecrit("r.txt", Enregistrement(4));
    Trace t(contexte_);
    Ouvre(t, {"r.txt"});
    const QString titre = t.windowTitle();
    t.Export_Click(); // the scripted dialog cancels
    t.EnregistrerSelection_Click();
    // The open dialog of Ouvre comes first, then the two saves, so index 2 is the request of the
    // selection.
    EXPECT_EQ(ui_.demandesFichier.size(), 3u);
    EXPECT_EQ(ui_.demandesFichier[2].filtre.filtre, "txt (*.txt)");
    EXPECT_EQ(t.windowTitle(), titre);
    EXPECT_TRUE(ui_.messages.empty());
}

// A page with nothing drawn on it, printed to a PDF file.
QByteArray PageBlanche(const QString& chemin)
{
    // Gives the size of an empty PDF page, the yardstick for telling whether a printed chart was
    // really drawn. Opening and ending the painter is enough to produce the page.
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(chemin);
    QPainter(&p).end();
    return Lit(chemin);
}

// What the preview showed while it was open.
struct Apercu {
    QString titre;
    bool annotationVisible = false;
    QString annotation;
};

TEST_F(TraceSortieTest, PrintPutsTheCommentInTheTitleAndTheStatisticsWhenTicked)
{
    Ecrit("p.txt", Enregistrement(40));
    const qsizetype blanche = PageBlanche(Chemin("blanche.pdf")).size();
    ASSERT_GT(blanche, 0);
    struct Cas {
        const char* commentaire;
        const char* titre;
        bool statistiques;
        int curseur;
        const char* annotation; // while the preview is open
    };
    const Cas cas[] = {
        {"une ligne", "une ligne", false, 0, nullptr},
        // No cursor series: named after the first series, over every series.
        {"deux\nlignes", "deuxlignes", true, 0, "Pression : Min= 0.25 < Moy.= 3.24 < Max= 6.50"},
        // The flow series: the smoothed flow is the one shown on its axis.
        {"trois\nlignes\nici", "trois", true, 2, "M3/sec. : Min= 0.50 < Moy.= 0.50 < Max= 0.50"}};
    for (const Cas& c : cas) {
        Trace t(contexte_);
        Ouvre(t, {"p.txt"});
        control<QPlainTextEdit>(t, "Commentaires")->setPlainText(c.commentaire);
        control<QComboBox>(t, "Curseur")->setCurrentIndex(c.curseur);
        control<QCheckBox>(t, "MinMaxMoy")->setChecked(c.statistiques);
        // Fetched before the preview opens, because the annotation is visible only while it is
        // open.
        auto* annotation = qobject_cast<QCPItemText*>(t.Graphe().Item(1));
        ASSERT_NE(annotation, nullptr);

        const QString pdf = Chemin("apercu.pdf");
        // A file left by the previous case would otherwise satisfy the checks on the PDF.
        QFile::remove(pdf);
        Apercu vu;
        // The click below blocks until the preview closes, so the driver must be in place first.
        // It notes what is on show, sends the print to a PDF file, then accepts the dialog to
        // release the click.
        testing_ui::WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<QPrintPreviewDialog*>(w);
            ASSERT_NE(d, nullptr);
            vu = {d->windowTitle(), annotation->visible(), annotation->text()};
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            d->printer()->setOutputFileName(pdf);
            d->findChild<QPrintPreviewWidget*>()->print();
            d->accept();
        });
        QTest::mouseClick(control<QPushButton>(t, "Imprimer"), Qt::LeftButton);

        // The title is the top left element of the plot's layout.
        auto* titre =
            qobject_cast<QCPTextElement*>(control<QCustomPlot>(t, "TChart1")->plotLayout()->element(0, 0));
        EXPECT_EQ(titre->text(), c.titre) << c.commentaire;
        EXPECT_EQ(vu.titre, "Norvane Tavro");
        EXPECT_EQ(vu.annotationVisible, c.annotation != nullptr) << c.commentaire;
        if (c.annotation) {
            EXPECT_EQ(vu.annotation.toStdString(), c.annotation);
        }
        EXPECT_FALSE(annotation->visible()); // switched off after the preview
        const QByteArray imprime = Lit(pdf);
        EXPECT_TRUE(imprime.startsWith("%PDF-")) << c.commentaire;
        EXPECT_GT(imprime.size(), 3 * blanche) << c.commentaire; // the chart is on the page
    }
}

} // namespace
} // namespace chart
