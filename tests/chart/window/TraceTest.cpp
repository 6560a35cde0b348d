/*
 * Drives the chart window through opening, refreshing, deleting, commenting, resizing and closing,
 * and checks the series, axes, messages and files that result. Recordings are written into the
 * test's own program folder and opened either through the scripted dialog or by name with ouvre,
 * and controls are found by their object names. Scripted answers must be queued before the action
 * that asks for them, and a modal driver set before the call that blocks. Windows built one after
 * another in a test share the folder and its config.xml, which is how the tests see what outlives
 * a window.
 */
#include "tests/chart/window/TraceFixture.h"

#include "foundation/Gestion_Date.h"
#include "foundation/XML.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/support/ScopedEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <qcustomplot.h>

namespace chart {
namespace {

// The logger time of a wall-clock hour.
int64_t Secondes(int annee, int mois, int jour, int heure)
{
    // The optional is dereferenced unchecked, so the date must be one that DateEnSecondes accepts.
    // The result is widened to 64 bits because Minute multiplies it by 1000, which 32 bits could
    // not hold.
    return *Gestion_Date::DateEnSecondes(QDateTime(QDate(annee, mois, jour), QTime(heure, 0), Qt::UTC),
                                         std::nullopt);
}

// One line a second for a minute from debut, each with its own date text.
QByteArray Minute(int64_t debut)
{
    // Sixty lines, from debut to debut + 59, without a header: the caller puts one in front and
    // may chain several minutes in one file. Decimals are written with a point here, unlike
    // Enregistrement.
    QByteArray t;
    for (int64_t s = debut; s < debut + 60; ++s)
        t += QByteArray::number(s * 1000) + ';' +
             Gestion_Date::SecondesEnDate(static_cast<double>(s)).toLatin1() + ":000;528;1.5;;0;\r\n";
    return t;
}

TEST_F(TraceTest, OpenShowsTheRecordingWithItsFlowSettingsAndLists)
{
    const QString chemin = Ecrit("2023-11-14-23-13-20.txt", Enregistrement(40));
    // Same base name with the extension .cmt: the opening finds the comment by that name and shows
    // it in the title.
    Ecrit("2023-11-14-23-13-20.cmt", "R\xE9seau nord\r\nligne 2\r\n");
    Trace t(contexte_);
    // The chart stays hidden until a recording is loaded.
    EXPECT_TRUE(control<QCustomPlot>(t, "TChart1")->isHidden());
    ui_.fichiersAOuvrir.push_back({chemin});
    QTest::mouseClick(control<QPushButton>(t, "CommandOpen"), Qt::LeftButton);

    ASSERT_EQ(ui_.demandesFichier.size(), 1u);
    EXPECT_TRUE(ui_.demandesFichier[0].plusieurs);
    EXPECT_EQ(ui_.demandesFichier[0].filtre.dossier, dossier_.path());
    EXPECT_EQ(t.windowTitle(), chemin);
    EXPECT_EQ(t.FichierCourant, chemin);
    EXPECT_FALSE(t.ChargementEnCours);
    EXPECT_FALSE(control<QCustomPlot>(t, "TChart1")->isHidden());
    EXPECT_TRUE(QFile::exists(QDir(dossier_.path()).filePath("2023-11-14-23-13-20.err")));

    // One file gives two measured series and their two smoothed versions. Every one of the 40
    // lines has a pressure, but only the pulses, one line in four, give a flow point: 10.
    ASSERT_EQ(t.Modele().Nombre(), 4u);
    EXPECT_EQ(t.Modele().Series()[0].points.Nombre(), 40u);
    EXPECT_EQ(t.Modele().Series()[1].points.Nombre(), 10u);
    // In series order: the raw pressure and the smoothed flow are shown, the raw flow and the
    // smoothed pressure are not.
    const std::vector<bool> visibles{true, false, false, true};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(t.Graphe().Graphe(i)->visible(), visibles[i]) << i;

    // The read-out's header gives the unit text and clears the time unit, in config.xml too.
    EXPECT_EQ(control<QLineEdit>(t, "UniteImpulsion")->text(), "M3/sec.");
    EXPECT_EQ(control<QComboBox>(t, "ListeTemps")->currentIndex(), -1);
    EXPECT_EQ(Config("UniteImpulsion"), "M3/sec.");
    EXPECT_EQ(Config("IndexListeTemps"), "-1");

    const QStringList series{"Pression", "M3/sec.", "Pression (Lissée)", "M3/sec. (Lissée)"};
    // The lists put different entries before the series, one here and three in Couleurs, so the
    // same series has a different index in each.
    EXPECT_EQ(Entrees(*control<QComboBox>(t, "Curseur")), QStringList{"Pas de curseur"} + series);
    EXPECT_EQ(Entrees(*control<QComboBox>(t, "Couleurs")), (QStringList{"Moy.", "Min", "Max"} + series));
    EXPECT_EQ(control<QComboBox>(t, "Curseur")->currentIndex(), 0);
    EXPECT_EQ(control<QLabel>(t, "LabelPression")->text(), "Pression");
    EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->yAxis2->label(), "M3/sec.");
    // A comment of two lines runs together into the title.
    auto* titre =
        qobject_cast<QCPTextElement*>(control<QCustomPlot>(t, "TChart1")->plotLayout()->element(0, 0));
    ASSERT_NE(titre, nullptr);
    EXPECT_EQ(titre->text(), "Réseau nordligne 2");
    EXPECT_DOUBLE_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range().lower, 1700000000000.);
    EXPECT_DOUBLE_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range().upper,
                     1700000039500.); // the last line is a pulse at 500 ms
}

TEST_F(TraceTest, RefreshAfterChoosingMinutesScalesTheFlowByItsMultiplier)
{
    Trace t(contexte_);
    Ecrit("mesure.txt", Enregistrement(8));
    t.ouvre("mesure.txt");
    ASSERT_EQ(t.Modele().Nombre(), 4u);
    EXPECT_DOUBLE_EQ(t.Modele().Series()[1].points.y[0], 0.5);

    // Set after the opening, because the opening clears the time unit. The choice in the list goes
    // to config.xml at once, before any refresh.
    control<QLineEdit>(t, "CoefImpulsion")->setText("2");
    control<QComboBox>(t, "ListeTemps")->setCurrentIndex(1); // MIN, item data 60
    EXPECT_EQ(Config("IndexListeTemps"), "1");
    QTest::mouseClick(control<QPushButton>(t, "Command_Refresh"), Qt::LeftButton);
    ASSERT_EQ(t.Modele().Nombre(), 4u);
    // The first pulse reads 0,5; with coefficient 2 and 60 for minutes it becomes 60. The unit of
    // time is appended to the series title.
    EXPECT_DOUBLE_EQ(t.Modele().Series()[1].points.y[0], 0.5 * 2 * 60);
    EXPECT_EQ(t.Modele().Series()[1].titre, "M3/sec./MIN");
    EXPECT_EQ(control<QComboBox>(t, "ListeTemps")->currentIndex(),
              1); // a refresh keeps the window's settings
}

TEST_F(TraceTest, AFileThatCannotBeReadLeavesTheChartAsItWas)
{
    Trace t(contexte_);
    Ecrit("bon.txt", Enregistrement(8));
    // An empty first line stands where the header should be, so the file is rejected although a
    // data line follows.
    Ecrit("vide.txt", "\r\n1700000000000;d;0;1;;0;\r\n");
    t.ouvre("bon.txt");
    const QCPRange avant = control<QCustomPlot>(t, "TChart1")->xAxis->range();
    for (const char* nom : {"vide.txt", "absent.txt"}) {
        t.ouvre(nom);
        // The loading flag must come down on failure too, and the earlier series and axis range
        // must survive both failures.
        EXPECT_FALSE(t.ChargementEnCours) << nom;
        EXPECT_EQ(t.Modele().Nombre(), 4u) << nom;
        EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range(), avant) << nom;
    }
}

TEST_F(TraceTest, MultiSelectionGivesOnePairPerFileAndNoSmoothing)
{
    QStringList choisis;
    for (const char* nom : {"a.txt", "b.txt", "c.txt"})
        choisis << Ecrit(nom, Enregistrement(8));
    Trace t(contexte_);
    ui_.fichiersAOuvrir.push_back(choisis);
    t.CommandOpen_Click();
    // The folder comes first, then the bare names, separated by NUL. A single file is held as a
    // plain full path instead.
    EXPECT_EQ(t.FichierCourant,
              dossier_.path() + QChar(u'\0') + "a.txt" + QChar(u'\0') + "b.txt" + QChar(u'\0') + "c.txt");
    // Three files with a pressure and a flow each, and no smoothed series. The cursor list has one
    // entry more, for "no cursor".
    ASSERT_EQ(t.Modele().Nombre(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_TRUE(t.Graphe().Graphe(i)->visible());
    EXPECT_EQ(control<QComboBox>(t, "Curseur")->count(), 7);
}

TEST_F(TraceTest, DeleteAsksFirst)
{
    Trace t(contexte_);
    // With nothing open, the handler only reports and asks no question.
    t.Detruire_Click();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].texte, "Vous devez sélectionner un fichier");
    EXPECT_EQ(ui_.messages[0].icone, ui::IconKind::Exclamation);

    const QString chemin = Ecrit("efface.txt", Enregistrement(4));
    t.ouvre("efface.txt");
    // The answer is queued before the click handler, which asks and acts in one call.
    ui_.reponses = {ui::BoxAnswer::Non};
    t.Detruire_Click();
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].texte, "Voulez-vous détruire le fichier " + chemin + " ?");
    EXPECT_EQ(ui_.messages[1].boutons, ui::Buttons::OuiNon);
    EXPECT_TRUE(QFile::exists(chemin));

    // A read-only recording is deleted as well once the answer is "Yes".
    QFile::setPermissions(chemin, QFileDevice::ReadOwner);
    ui_.reponses = {ui::BoxAnswer::Oui};
    t.Detruire_Click();
    EXPECT_FALSE(QFile::exists(chemin));
    // The path is cleared with the file, so another delete finds nothing selected, as the end of
    // the test shows.
    EXPECT_TRUE(t.FichierCourant.isEmpty());
    EXPECT_EQ(t.Modele().Nombre(), 4u); // the curves stay
    t.Detruire_Click();
    EXPECT_EQ(ui_.messages.back().texte, "Vous devez sélectionner un fichier");
}

TEST_F(TraceTest, DeleteAfterAMultiSelectionNamesAndDeletesEachFile)
{
    QStringList choisis;
    for (const char* nom : {"a.txt", "b.txt"})
        choisis << Ecrit(nom, Enregistrement(4));
    Trace t(contexte_);
    ui_.fichiersAOuvrir.push_back(choisis);
    t.CommandOpen_Click();
    ui_.reponses = {ui::BoxAnswer::Oui};
    t.Detruire_Click();
    ASSERT_FALSE(ui_.messages.empty());
    // One question covers the whole selection: the full paths are joined by ", " and a single
    // "Yes" deletes them all.
    EXPECT_EQ(ui_.messages.back().texte, "Voulez-vous détruire le fichier " + choisis.join(", ") + " ?");
    for (const QString& chemin : choisis)
        EXPECT_FALSE(QFile::exists(chemin)) << chemin.toStdString();
}

// The delete question's default is No: Enter on it keeps the recording.
TEST_F(TraceTest, EnterOnTheDeleteQuestionKeepsTheFile)
{
    const QString chemin = Ecrit("garde.txt", Enregistrement(4));
    Trace t(contexte_);
    t.ouvre("garde.txt");
    t.Detruire_Click(); // no answer scripted: the default button's
    ASSERT_EQ(ui_.messages.size(), 1u);
    // The second of the two buttons is "No", so Enter does not delete.
    EXPECT_EQ(ui_.messages[0].defaut, ui::DefaultButton::Deuxieme);
    EXPECT_TRUE(QFile::exists(chemin));
    EXPECT_EQ(t.FichierCourant, chemin);
}

// Escape never closes the chart window, wherever the focus is, shown without blocking
// or modally; it closes by Quitter or its close box.
TEST_F(TraceTest, EscapeLeavesTheChartWindowOpen)
{
    Ecrit("r.txt", Enregistrement(4));
    Trace t(contexte_);
    t.show();
    // Key events are sent to real widgets, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    t.ouvre("r.txt");
    for (QWidget* w : std::initializer_list<QWidget*>{&t, control<QCustomPlot>(t, "TChart1"),
                                                      control<QPlainTextEdit>(t, "Commentaires"),
                                                      control<QLineEdit>(t, "CoefImpulsion")}) {
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(t.isVisible()) << w->objectName().toStdString();
    }
    t.hide();

    bool ouverteApres = false;
    // Set before exec, which blocks. The visibility is read inside the driver, since the window is
    // closed once the driver has finished and would tell nothing afterwards.
    testing_ui::WhenModal([&](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        ouverteApres = w->isVisible();
    });
    t.exec(); // ended by the driver afterwards
    EXPECT_TRUE(ouverteApres);
}

TEST_F(TraceTest, ANewWindowAfterClosingStartsFromItsLoadStep)
{
    Ecrit("r.txt", Enregistrement(4));
    {
        // The first window is destroyed at the end of this block, so the second can only inherit
        // what was stored outside it.
        Trace t(contexte_);
        t.show();
        t.ouvre("r.txt");
        QTest::mouseClick(control<QPushButton>(t, "Sortir"), Qt::LeftButton);
        EXPECT_FALSE(t.isVisible());
    }
    Trace t(contexte_);
    EXPECT_TRUE(t.FichierCourant.isEmpty());
    EXPECT_TRUE(control<QCustomPlot>(t, "TChart1")->isHidden());
    EXPECT_TRUE(control<QComboBox>(t, "Curseur")->isHidden());
    EXPECT_EQ(t.Modele().Nombre(), 0u);
    EXPECT_EQ(control<QPushButton>(t, "CommandOpen")->text(), "Ouvrir un graphique");
}

// Closes the window from inside the loading's first yield.
class FermeEnChargeant : public ui::ScriptedUi {
public:
    void Cede() override
    {
        ScriptedUi::Cede();
        // Yields outside a loading are ignored. Clearing fenetre afterwards makes the close happen
        // once, although later yields still come through here.
        if (fenetre && fenetre->ChargementEnCours) {
            fenetre->close();
            // Still visible right after close() means that the request was put off rather than
            // carried out.
            encoreVisible = fenetre->isVisible();
            fenetre = nullptr;
        }
    }
    Trace* fenetre = nullptr;
    bool encoreVisible = false;
};

TEST_F(TraceTest, ClosingDuringALoadingWaitsForItsEnd)
{
    FermeEnChargeant ui; // installed over the fixture's
    // Long enough for the loading to yield at least once, which the count of yields below
    // confirms.
    Ecrit("long.txt", Enregistrement(20000));
    Trace t(contexte_);
    t.show();
    ui.fenetre = &t;
    t.ouvre("long.txt");
    EXPECT_GT(ui.cessions, 0);
    EXPECT_TRUE(ui.encoreVisible);
    // The loading ran to its last line despite the close request, and the window was closed by the
    // time ouvre returned.
    EXPECT_EQ(t.Modele().Series()[0].points.Nombre(), 20000u);
    EXPECT_FALSE(t.isVisible());
}

TEST_F(TraceTest, CommentFileRoundTrip)
{
    Trace t(contexte_);
    control<QPlainTextEdit>(t, "Commentaires")->setPlainText("Compteur 12\nPériode 1 s");
    ASSERT_TRUE(t.EnregistrerCommentaires("2023-11-14-23-13-20.txt"));
    const QString cmt = QDir(dossier_.path()).filePath("2023-11-14-23-13-20.cmt");
    // The box's LF becomes CR LF, one is added after the last line, and the text is stored in
    // Latin-1.
    EXPECT_EQ(Lit(cmt), QByteArray("Compteur 12\r\nP\xE9riode 1 s\r\n"));

    control<QPlainTextEdit>(t, "Commentaires")->clear();
    ASSERT_TRUE(t.EnregistrerCommentaires("2023-11-14-23-13-20.txt"));
    // An empty comment still writes a file holding one line break, replacing the earlier text.
    EXPECT_EQ(Lit(cmt), QByteArray("\r\n"));

    // Without an extension to replace, .cmt is added to the name.
    ASSERT_TRUE(t.EnregistrerCommentaires("sanspoint"));
    EXPECT_TRUE(QFile::exists(QDir(dossier_.path()).filePath("sanspoint.cmt")));

    EXPECT_FALSE(t.EnregistrerCommentaires(""));
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages.back().texte, "Vous devez saisir un fichier");

    // A comment file that cannot be written is reported, never fatal.
    QDir(dossier_.path()).mkdir("occupe.cmt");
    const size_t avant = ui_.messages.size();
    EXPECT_FALSE(t.EnregistrerCommentaires("occupe.txt"));
    ASSERT_EQ(ui_.messages.size(), avant + 1);
    EXPECT_TRUE(ui_.messages.back().texte.contains("occupe.cmt"));
}

TEST_F(TraceTest, ARecordingOpenedAgainShowsItsOwnComment)
{
    const QString nom = "2023-11-14-23-13-20.txt";
    const QString chemin = Ecrit(nom, Enregistrement(8));
    const QString autre = Ecrit("autre.txt", Enregistrement(8));
    {
        // The read-out's hand-over: the comment given and written, the recording opened.
        Trace t(contexte_);
        // The text arrives with CR LF and reads back from the box with LF alone. The second window
        // below has only the .cmt file to take it from.
        ASSERT_TRUE(t.ecritCommentaires(nom, "Compteur 12\r\nPériode 1 s"));
        t.ouvre(nom);
        EXPECT_EQ(control<QPlainTextEdit>(t, "Commentaires")->toPlainText(), "Compteur 12\nPériode 1 s");
    }
    Trace t(contexte_);
    t.ouvre(nom);
    EXPECT_EQ(control<QPlainTextEdit>(t, "Commentaires")->toPlainText(), "Compteur 12\nPériode 1 s");

    // A recording without a comment file has no comment, and gets no file.
    t.ouvre("autre.txt");
    EXPECT_EQ(control<QPlainTextEdit>(t, "Commentaires")->toPlainText(), "");
    EXPECT_FALSE(QFile::exists(QDir(dossier_.path()).filePath("autre.cmt")));

    // Several recordings keep the box as it is.
    control<QPlainTextEdit>(t, "Commentaires")->setPlainText("à garder");
    // Two recordings could each have a comment, so neither replaces what is in the box.
    ui_.fichiersAOuvrir.push_back({chemin, autre});
    t.CommandOpen_Click();
    ASSERT_EQ(t.Modele().Nombre(), 4u);
    EXPECT_EQ(control<QPlainTextEdit>(t, "Commentaires")->toPlainText(), "à garder");
}

TEST_F(TraceTest, RenderedChartShowsThePressureAndSmoothedFlowColours)
{
    Ecrit("couleurs.txt", Enregistrement(400));
    Trace t(contexte_);
    t.ouvre("couleurs.txt");
    const QImage image = control<QCustomPlot>(t, "TChart1")->toPixmap(800, 400).toImage();
    // One pixel of exactly that colour is enough. Blended edge pixels do not match, so a hidden
    // series cannot be mistaken for a shown one by a near colour.
    auto present = [&](QColor c) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    // The pressure colour is asked of the graph, while the other three are fixed values.
    const Colour p = t.Graphe().CouleurSerie(0);
    EXPECT_TRUE(present(QColor(p.r, p.g, p.b)));
    EXPECT_TRUE(present(QColor(0, 0, 255)));    // smoothed flow, shown
    EXPECT_FALSE(present(QColor(255, 255, 0))); // smoothed pressure, hidden
    EXPECT_FALSE(present(QColor(128, 255, 0))); // flow, hidden
}

TEST_F(TraceTest, TimeLabelsNeverRunIntoEachOther)
{
    Ecrit("dates.txt", Enregistrement(400));
    Trace t(contexte_);
    t.ouvre("dates.txt");
    for (const int largeur : {300, 700, 1600}) {
        control<QCustomPlot>(t, "TChart1")->toPixmap(largeur, 300); // lays the chart out at that width
        const QVector<QString> etiquettes = control<QCustomPlot>(t, "TChart1")->xAxis->tickVectorLabels();
        ASSERT_FALSE(etiquettes.isEmpty()) << largeur;
        // Measured with the axis's own label font. The widths added together must fit in the plot
        // area at each size, which forces fewer labels on a narrow chart.
        const QFontMetrics mesure(control<QCustomPlot>(t, "TChart1")->xAxis->tickLabelFont());
        int place = 0;
        for (const QString& e : etiquettes)
            place += mesure.horizontalAdvance(e);
        EXPECT_LE(place, control<QCustomPlot>(t, "TChart1")->axisRect()->width())
            << largeur << ": " << etiquettes.size() << " labels";
    }
}

TEST_F(TraceTest, EachTimeLabelNamesItsOwnTime)
{
    // The labels follow this date format, and the test parses them with the same one, so it is
    // fixed here for the length of the test.
    const testsupport::ScopedEnv format("TAVRO_SHORT_DATE", "dd/MM/yyyy");
    const QByteArray entete = QByteArray(kEntete) + "\r\n";
    struct Cas {
        const char* quoi;
        std::vector<QByteArray> fichiers;
        QStringList etiquettes; // at 1600 pixels; empty: not fixed
    };
    // The first recording runs from 10:00 one day to 10:01 the next, so six-hour steps give 12:00,
    // 18:00, 00:00 and 06:00. The second spans several years, where a slip in the leap day would
    // shift a label by a whole day, and only the agreement of label and tick is checked.
    const Cas cas[] = {
        {"a minute on each side of a one-day pause",
         {entete + Minute(Secondes(2023, 11, 14, 10)) + Minute(Secondes(2023, 11, 15, 10))},
         {"14/11/2023 12:00:00", "14/11/2023 18:00:00", "15/11/2023 00:00:00", "15/11/2023 06:00:00"}},
        // The last one after the 29th of February of a leap year.
        {"three files from different years",
         {entete + Minute(Secondes(2021, 3, 1, 8)), entete + Minute(Secondes(2022, 6, 15, 12)),
          entete + Minute(Secondes(2024, 3, 5, 9))},
         {}},
    };
    for (const Cas& c : cas) {
        QStringList choisis;
        for (size_t i = 0; i < c.fichiers.size(); ++i)
            choisis << Ecrit(QString("annee%1.txt").arg(i), c.fichiers[i]);
        Trace t(contexte_);
        ui_.fichiersAOuvrir.push_back(choisis);
        t.CommandOpen_Click();
        control<QCustomPlot>(t, "TChart1")->toPixmap(1600, 300);
        // Ticks and labels are filled when the chart is drawn, so they are read after toPixmap and
        // compared index by index.
        const QVector<double> graduations = control<QCustomPlot>(t, "TChart1")->xAxis->tickVector();
        const QVector<QString> etiquettes = control<QCustomPlot>(t, "TChart1")->xAxis->tickVectorLabels();
        if (!c.etiquettes.isEmpty()) {
            EXPECT_EQ(QStringList(etiquettes.begin(), etiquettes.end()), c.etiquettes) << c.quoi;
        }
        ASSERT_GE(etiquettes.size(), 2) << c.quoi;
        ASSERT_EQ(etiquettes.size(), graduations.size()) << c.quoi;
        for (qsizetype i = 0; i < etiquettes.size(); ++i) {
            // The label read back as a date gives the tick's own time.
            const QStringList champs = etiquettes[i].split(u' ');
            // Exactly one space, between date and time, so the two parts can be parsed separately.
            ASSERT_EQ(champs.size(), 2) << c.quoi << ": " << etiquettes[i].toStdString();
            const QDateTime lue(QDate::fromString(champs[0], "dd/MM/yyyy"),
                                QTime::fromString(champs[1], "HH:mm:ss"), Qt::UTC);
            const std::optional<int32_t> secondes = Gestion_Date::DateEnSecondes(lue, std::nullopt);
            ASSERT_TRUE(secondes && lue.isValid()) << c.quoi << ": " << etiquettes[i].toStdString();
            // Seconds from the label against milliseconds on the axis.
            EXPECT_DOUBLE_EQ(*secondes * 1000.0, graduations[i])
                << c.quoi << ": " << etiquettes[i].toStdString();
        }
    }
}

TEST_F(TraceTest, LoadStepFlowSettingsFromConfig)
{
    {
        Trace t(contexte_);
        EXPECT_EQ(control<QLineEdit>(t, "CoefImpulsion")->text(), "100");
        EXPECT_EQ(control<QLineEdit>(t, "UniteImpulsion")->text(), "Gallon");
        EXPECT_EQ(control<QComboBox>(t, "ListeTemps")->currentIndex(), 1);
        EXPECT_EQ(control<QComboBox>(t, "ListeTemps")->count(), 4);
    }
    // Written after the first window is gone. Text that is not a number leaves the list without a
    // choice, index -1, instead of failing.
    XML::EcritConfig("IndexListeTemps", "abc");
    Trace t(contexte_);
    EXPECT_EQ(control<QComboBox>(t, "ListeTemps")->currentIndex(), -1);
    control<QCheckBox>(t, "Check_advanced")->setChecked(true);
    // isHidden tells whether the frame itself was hidden. isVisible would be false in both states,
    // because the window is never shown.
    EXPECT_FALSE(control<QFrame>(t, "Frame_advanced")->isHidden());
    control<QCheckBox>(t, "Check_advanced")->setChecked(false);
    EXPECT_TRUE(control<QFrame>(t, "Frame_advanced")->isHidden());
}

TEST_F(TraceTest, ChartAndCommentsFollowTheWindowSize)
{
    Trace t(contexte_);
    t.show();
    // The margins to the right and bottom edges and the gap to the comment box are measured at the
    // initial size, then compared after the resizing.
    const int droite = t.width() - control<QCustomPlot>(t, "TChart1")->geometry().right();
    const int bas = t.height() - control<QCustomPlot>(t, "TChart1")->geometry().bottom();
    const int ecart = control<QPlainTextEdit>(t, "Commentaires")->y() -
                      control<QCustomPlot>(t, "TChart1")->geometry().bottom();
    // Shrinking first checks that a cramped layout does not lose the margins: they must come back
    // unchanged at the larger size.
    t.resize(300, 200);
    t.resize(1200, 800);
    EXPECT_EQ(t.width() - control<QCustomPlot>(t, "TChart1")->geometry().right(), droite);
    EXPECT_EQ(t.height() - control<QCustomPlot>(t, "TChart1")->geometry().bottom(), bas);
    EXPECT_EQ(control<QPlainTextEdit>(t, "Commentaires")->y() -
                  control<QCustomPlot>(t, "TChart1")->geometry().bottom(),
              ecart);
    EXPECT_EQ(control<QLabel>(t, "LabelCommentaires")->y(), control<QPlainTextEdit>(t, "Commentaires")->y());
}

} // namespace
} // namespace chart
