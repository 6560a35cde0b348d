/*
 * Drives the chart window through its own controls and checks the statistics, cursor, colours,
 * read-out, smoothing, paging and zooming that result. Recordings are generated from two functions
 * of the line number, so the expected texts and axis ranges can be worked out by hand. Mouse and
 * wheel events go straight to the plot widget and are handled before the call returns, so a check
 * can stand on the next line. Positions are converted from axis values to pixels, which needs a
 * chart that is already loaded, shown and replotted. Answers to dialogs are queued in the fixture
 * before the action that asks for them.
 */
#include "foundation/Gestion_Date.h"
#include "tests/chart/window/TraceFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <qcustomplot.h>

#include <cmath>
#include <functional>

namespace chart {
namespace {

// Seconds since 1970. The type has to be 64 bits wide because the time is multiplied by 1000,
// which gives about 1.7e12.
constexpr long long kDebut = 1700000000;

// One line a second from kDebut, the time written in milliseconds (or seconds), with the
// pressure and pulse values of each line; a pulse of 0 gives no flow point.
QByteArray Enregistrement(int lignes, const std::function<double(int)>& pression,
                          const std::function<double(int)>& impulsion, bool millisecondes = true)
{
    QByteArray t = QByteArray(kEntete) + "\r\n";
    for (int i = 0; i < lignes; ++i) {
        // Only the first column moves with the line: the date text is the same everywhere, so
        // times expected by the tests come from kDebut + i. The values are written with five
        // decimals and a point, whatever the locale, so 0.123456 goes into the file as 0.12346.
        t += QByteArray::number(millisecondes ? (kDebut + i) * 1000 : kDebut + i) +
             ";14/11/2023 23:13:20:000;528;" + QByteArray::number(pression(i), 'f', 5) + ";;" +
             QByteArray::number(impulsion(i), 'f', 5) + ";\r\n";
    }
    return t;
}

// The position of line i on the time axis, for a recording written in milliseconds. For one
// written in seconds the axis value is kDebut + i, without the factor. Whole numbers of this size
// are exact in a double, so ranges can be compared for equality.
double Temps(int i)
{
    return static_cast<double>((kDebut + i) * 1000);
}

// What the user does: a choice in a list, the same entry too.
void Choisit(QComboBox* liste, int entree)
{
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand. That also covers choosing the current entry again, where the index does not change and
    // no change signal is sent.
    liste->setCurrentIndex(entree);
    emit liste->activated(entree);
}

// Sends one mouse event with no press or release around it. Without a button it is a plain hover;
// with one, the button counts as both the cause of the event and as held.
void Envoie(QWidget* w, QEvent::Type genre, QPointF ou, Qt::MouseButton bouton = Qt::NoButton)
{
    // The event can live on the stack because sendEvent delivers it at once and does not take
    // ownership, unlike postEvent.
    QMouseEvent e(genre, ou, w->mapToGlobal(ou), bouton, bouton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A drag with one button held, in a few moves.
void Glisse(QWidget* w, QPointF de, QPointF a, Qt::MouseButton bouton)
{
    QMouseEvent appui(QEvent::MouseButtonPress, de, w->mapToGlobal(de), bouton, bouton, Qt::NoModifier);
    QApplication::sendEvent(w, &appui);
    // The moves land on each quarter of the way and the last one is exactly on the end point. From
    // (0, 0) to (100, 40) they are (25, 10), (50, 20), (75, 30) and (100, 40).
    for (int k = 1; k <= 4; ++k) {
        const QPointF p = de + (a - de) * k / 4;
        // As in real Qt events, a move has no causing button and carries the held one in the
        // button state. The release further down is the reverse: it names the button, and the
        // state is already empty.
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, bouton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    QMouseEvent relache(QEvent::MouseButtonRelease, a, w->mapToGlobal(a), bouton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &relache);
}

// One notch of the wheel forwards, in the middle of the widget.
void Roule(QWidget* w)
{
    const QPointF milieu(w->width() / 2.0, w->height() / 2.0);
    // Qt counts wheel angles in eighths of a degree, so 120 is the 15 degrees of one ordinary
    // notch. The pixel delta is left empty, as with a plain mouse wheel.
    QWheelEvent roue(milieu, w->mapToGlobal(milieu), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &roue);
}

QColor Texte(const QLineEdit* zone)
{
    return zone->palette().color(QPalette::Text);
}

// The contrast ratio of two colours, 1 to 21: 4.5 and above reads well.
double Contraste(const QColor& a, const QColor& b)
{
    // Relative luminance, from 0 for black to 1 for white: each channel is made linear, then
    // weighted, green counting most. Pure green gives 0.7152, so on black its contrast is 0.7652 /
    // 0.05, about 15.3.
    auto luminance = [](const QColor& c) {
        auto canal = [](int v) {
            const double f = v / 255.0;
            return f <= 0.03928 ? f / 12.92 : std::pow((f + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    // The larger luminance goes on top, so the order of the two colours does not matter and the
    // result is never below 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Adds loading and hovering helpers to the shared fixture. The helpers take the window as a
// parameter, so a test can build several windows.
class TraceOutils : public TraceTest {
protected:
    // Loads the recording into a shown window.
    void Ouvre(Trace& t, const QString& nom, const QByteArray& contenu)
    {
        // The file has to exist before the window opens it. The final replot lays out the axes;
        // until then coordToPixel would work from an outdated chart geometry and the mouse helpers
        // would aim at the wrong place.
        Ecrit(nom, contenu);
        t.show();
        control<QCheckBox>(t, "Check_advanced")->setChecked(true);
        t.ouvre(nom);
        control<QCustomPlot>(t, "TChart1")->replot();
    }
    // The mouse over point i of the time axis.
    void Survole(Trace& t, double x)
    {
        // x is in the unit of the time axis, milliseconds or seconds depending on the recording.
        // The height is always the middle of the widget, so only the time decides which point is
        // read.
        const double px = control<QCustomPlot>(t, "TChart1")->xAxis->coordToPixel(x);
        Envoie(control<QCustomPlot>(t, "TChart1"), QEvent::MouseMove,
               QPointF(px, control<QCustomPlot>(t, "TChart1")->height() / 2.0));
    }
    // Index of the last tool, which is where the cursor sits once one has been chosen. The chart
    // must hold at least one tool, as the unsigned subtraction would wrap round on zero.
    static size_t Dernier(Trace& t) { return t.Graphe().NombreOutils() - 1; }
};

// Follows the three statistics through their whole life: switched on, view emptied, view brought
// back, switched off.
TEST_F(TraceOutils, StatisticsOfThePointsInViewInTheBoxesAndAsLines)
{
    // Set before the window is built. The texts expected here use a comma, as in "-4,00"; tests
    // that do not set the variable expect a point.
    qputenv("TAVRO_DECIMAL_SEPARATOR", ",");
    Trace t(contexte_);
    // Only negative pressures: the maximum is the largest of them, not 0.
    const double valeurs[] = {-2, -1, -4, -3};
    Ouvre(t, "negatif.txt",
          Enregistrement(
              4, [&](int i) { return valeurs[i]; }, [](int) { return 0; }));
    // Entry 0 of this list means no cursor series and entry k means series k - 1, so this picks
    // series 0, the pressure.
    Choisit(control<QComboBox>(t, "Curseur"), 1);
    // Ticked first, so that there is a tick for the statistics to remove.
    control<QCheckBox>(t, "Marques")->setChecked(true);
    control<QCheckBox>(t, "MinMaxMoy")->setChecked(true);

    EXPECT_FALSE(control<QCheckBox>(t, "Marques")->isChecked()); // the statistics untick the marks
    for (QWidget* w :
         std::initializer_list<QWidget*>{control<QLineEdit>(t, "Min"), control<QLineEdit>(t, "Moy"),
                                         control<QLineEdit>(t, "Max"), control<QLabel>(t, "LabelMin"),
                                         control<QLabel>(t, "LabelMoyenne"), control<QLabel>(t, "LabelMax")})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(control<QLineEdit>(t, "Min")->text(), "-4,00");
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "-1,00");
    EXPECT_EQ(control<QLineEdit>(t, "Moy")->text(), "-2,50");
    // The tools are counted from the end because the cursor comes last. With six tools, the
    // average is tool 2, the minimum 3, the maximum 4 and the cursor 5.
    const size_t n = t.Graphe().NombreOutils();
    const double attendues[] = {-2.5, -4, -1}; // average, minimum, maximum: last - 3 to last - 1
    for (size_t k = 0; k < 3; ++k) {
        QCPItemStraightLine* l = t.Graphe().Ligne(n - 4 + k);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->visible());
        // The height of a horizontal line is the value of its first point. The average is (-2 - 1
        // - 4 - 3) / 4 = -2.5.
        EXPECT_DOUBLE_EQ(l->point1->coords().y(), attendues[k]);
        EXPECT_EQ(l->point1->valueAxis(), control<QCustomPlot>(t, "TChart1")->yAxis);
    }
    // Each box is written in the colour of its own line, which is how the user matches them. The
    // order of the boxes is not that of the lines: the average line comes first.
    EXPECT_EQ(Texte(control<QLineEdit>(t, "Min")), t.Graphe().Ligne(n - 3)->pen().color());
    EXPECT_EQ(Texte(control<QLineEdit>(t, "Max")), t.Graphe().Ligne(n - 2)->pen().color());
    EXPECT_EQ(Texte(control<QLineEdit>(t, "Moy")), t.Graphe().Ligne(n - 4)->pen().color());

    // Scrolling the view past the points: nothing in view, empty boxes, no lines.
    control<QCustomPlot>(t, "TChart1")->xAxis->setRange(Temps(10), Temps(20));
    // Changing the range is enough to recompute: nothing else is called between setRange and these
    // checks. The recording ends at point 3, well before point 10.
    EXPECT_EQ(control<QLineEdit>(t, "Min")->text(), "");
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "");
    EXPECT_EQ(control<QLineEdit>(t, "Moy")->text(), "");
    EXPECT_FALSE(t.Graphe().Ligne(n - 2)->visible());
    // Back in view: the statistics follow the range.
    control<QCustomPlot>(t, "TChart1")->xAxis->setRange(Temps(1), Temps(2));
    // The view runs exactly from point 1 to point 2, and both ends count: -1 is on the lower edge
    // and -4 on the upper one.
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "-1,00");
    EXPECT_EQ(control<QLineEdit>(t, "Min")->text(), "-4,00");

    // Off: the lines go, the boxes are hidden with their last texts.
    control<QCheckBox>(t, "MinMaxMoy")->setChecked(false);
    // Distances 2 to 4 from the end are the three statistics lines. Distance 1 is the cursor,
    // which this does not look at.
    for (size_t k = 2; k <= 4; ++k)
        EXPECT_FALSE(t.Graphe().Item(n - k)->visible());
    EXPECT_TRUE(control<QLineEdit>(t, "Max")->isHidden());
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "-1,00");
}

// The cursor series decides which axis the statistics cover. On a flow, only the series of the
// right axis count; with no cursor series, all of them do and the lines go to the left axis.
TEST_F(TraceOutils, CursorOnTheFlowCountsTheRightAxisSeries)
{
    // Two files: every series shown, pressures on the left, flows on the right.
    QStringList choisis;
    choisis << Ecrit("a.txt", Enregistrement(
                                  3, [](int i) { return 10 + i; }, [](int i) { return 0.5 + i; }));
    choisis << Ecrit("b.txt", Enregistrement(
                                  3, [](int i) { return 20 + i; }, [](int i) { return 4 + i; }));
    Trace t(contexte_);
    // The list is what the file dialog will answer, so it must be queued before the click. Series
    // come out file by file: pressure and flow of a.txt are 0 and 1, those of b.txt are 2 and 3.
    ui_.fichiersAOuvrir.push_back(choisis);
    t.CommandOpen_Click();
    ASSERT_EQ(t.Modele().Nombre(), 4u);
    control<QCheckBox>(t, "MinMaxMoy")->setChecked(true);
    const size_t n = t.Graphe().NombreOutils();

    Choisit(control<QComboBox>(t, "Curseur"), 2); // the flow of a.txt
    t.CalculeMinMaxMoy();
    // The flows are 0.5, 1.5, 2.5 and 4, 5, 6, both files together although the cursor is on a.txt
    // only. Their sum is 19.5, hence an average of 3.25 over six points.
    EXPECT_EQ(control<QLineEdit>(t, "Min")->text(), "0.50");
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "6.00");
    EXPECT_EQ(control<QLineEdit>(t, "Moy")->text(), "3.25");
    EXPECT_EQ(t.Graphe().Ligne(n - 2)->point1->valueAxis(), control<QCustomPlot>(t, "TChart1")->yAxis2);

    Choisit(control<QComboBox>(t, "Curseur"), 0);
    t.CalculeMinMaxMoy();
    // With no cursor series the smallest value is a flow of a.txt and the largest a pressure of
    // b.txt, so both kinds are counted.
    EXPECT_EQ(control<QLineEdit>(t, "Min")->text(), "0.50");
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "22.00");
    EXPECT_EQ(t.Graphe().Ligne(n - 2)->point1->valueAxis(), control<QCustomPlot>(t, "TChart1")->yAxis);

    // Series 2 holds 20, 21 and 22. An index past the last series, here 9 out of 4, gives 0
    // instead of failing.
    EXPECT_DOUBLE_EQ(t.MoyenneSerie(2), 21);
    EXPECT_DOUBLE_EQ(t.MoyenneSerie(9), 0);
}

// The colour list has the statistics lines first, with "Max" at 2, and then the series from entry
// 3 on, so entry 3 + i is series i. The fixture answers from a queue of colours and records the
// colour each request started from.
TEST_F(TraceOutils, ColourEntriesRecolourTheLinesAndTheSeries)
{
    Trace t(contexte_);
    Ouvre(t, "c.txt",
          Enregistrement(
              20, [](int i) { return i; }, [](int) { return 1; }));
    const size_t n = t.Graphe().NombreOutils();

    // "Max": the maximum line, tool 4 from the start, last - 1 from the end.
    ASSERT_EQ(control<QComboBox>(t, "Couleurs")->itemText(2), "Max");
    ui_.couleurs.push_back(QColor(1, 2, 3));
    Choisit(control<QComboBox>(t, "Couleurs"), 2);
    ASSERT_EQ(ui_.demandesCouleur.size(), 1u);
    EXPECT_EQ(ui_.demandesCouleur[0], QColor(255, 0, 255)); // the template's maximum line
    EXPECT_EQ(t.Graphe().Ligne(4)->pen().color(), QColor(1, 2, 3));
    EXPECT_EQ(t.Graphe().Ligne(n - 2), t.Graphe().Ligne(4));
    control<QCheckBox>(t, "MinMaxMoy")
        ->setChecked(true); // the box takes the line's colour at the next computation
    EXPECT_EQ(Texte(control<QLineEdit>(t, "Max")), QColor(1, 2, 3));

    // Entry 3: series 0.
    const QColor avant = VersQt(t.Graphe().CouleurSerie(0));
    ui_.couleurs.push_back(QColor(9, 8, 7));
    Choisit(control<QComboBox>(t, "Couleurs"), 3);
    ASSERT_EQ(ui_.demandesCouleur.size(), 2u);
    // The dialog has to open on the present colour of the series, which is why it was read before
    // the choice.
    EXPECT_EQ(ui_.demandesCouleur[1], avant);
    // The colour is kept both in the pen of the curve and in the series' own setting. The two must
    // stay equal, since the read-out box takes its colour from the latter.
    EXPECT_EQ(t.Graphe().Graphe(0)->pen().color(), QColor(9, 8, 7));
    EXPECT_EQ(VersQt(t.Graphe().CouleurSerie(0)), QColor(9, 8, 7));

    // Cancelled: nothing changes.
    ui_.couleurs.push_back(std::nullopt);
    Choisit(control<QComboBox>(t, "Couleurs"), 4);
    // An empty answer stands for a cancelled dialog. The request is still counted, which shows
    // that the question was asked and only the answer was dropped.
    EXPECT_EQ(ui_.demandesCouleur.size(), 3u);
    EXPECT_EQ(VersQt(t.Graphe().CouleurSerie(1)), QColor(128, 255, 0));
    EXPECT_EQ(t.Graphe().Graphe(1)->pen().color(), QColor(128, 255, 0));

    // Held off while a loading runs.
    t.ChargementEnCours = true;
    // No answer is queued this time. The choice must stop before the dialog, so the count of
    // requests stays at 3.
    Choisit(control<QComboBox>(t, "Couleurs"), 0);
    EXPECT_EQ(ui_.demandesCouleur.size(), 3u);
    t.ChargementEnCours = false;
}

// Choosing a cursor replaces the previous one instead of adding to it, and the new one ends up
// last among the tools. Code that finds the statistics lines from the end depends on this.
TEST_F(TraceOutils, TheSameCursorChosenTwiceLeavesOneCursorLast)
{
    Trace t(contexte_);
    Ouvre(t, "k.txt",
          Enregistrement(
              20, [](int i) { return i; }, [](int) { return 1; }));
    // After a loading: entry 0, the marks disabled.
    EXPECT_EQ(control<QComboBox>(t, "Curseur")->currentIndex(), 0);
    EXPECT_FALSE(control<QCheckBox>(t, "Marques")->isEnabled());

    Choisit(control<QComboBox>(t, "Curseur"), 2);
    Choisit(control<QComboBox>(t, "Curseur"), 2);
    // Five other tools and one cursor. A cursor left over from the first choice would make seven
    // and shift the positions counted from the end.
    ASSERT_EQ(t.Graphe().NombreOutils(), 6u);
    int curseurs = 0;
    for (size_t i = 0; i < 6; ++i)
        curseurs += t.Graphe().GenreOutil(i) == ToolKind::Curseur;
    EXPECT_EQ(curseurs, 1);
    QCPItemTracer* c = t.Graphe().Curseur(5);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->graph(), t.Graphe().Graphe(1));
    EXPECT_EQ(c->pen().color(), QColor(255, 255, 255));
    // In Qt a pen of width 0 is cosmetic: it is drawn one pixel wide at any scale.
    EXPECT_EQ(c->pen().widthF(), 0);
    EXPECT_EQ(c->pen().style(), Qt::SolidLine);
    // Without interpolation the tracer sits on a real point of the curve, never between two.
    EXPECT_FALSE(c->interpolating());
    EXPECT_TRUE(c->visible());
    EXPECT_TRUE(control<QCheckBox>(t, "Marques")->isEnabled());

    // No cursor series: the cursor stays, in black.
    Choisit(control<QComboBox>(t, "Curseur"), 0);
    ASSERT_EQ(t.Graphe().NombreOutils(), 6u);
    EXPECT_EQ(t.Graphe().Curseur(5)->pen().color(), QColor(0, 0, 0));
    EXPECT_FALSE(control<QCheckBox>(t, "Marques")->isEnabled());
}

// Each cursor entry has its own number format, title and colour in the read-out. The same point,
// 15, is hovered for the first four entries, so only the entry makes the difference.
TEST_F(TraceOutils, ReadOutFormatsPerEntry)
{
    qputenv("TAVRO_DECIMAL_SEPARATOR", ",");
    Trace t(contexte_);
    Ouvre(t, "l.txt",
          Enregistrement(
              30, [](int i) { return i == 15 ? 1.23456 : 2; }, [](int i) { return i == 15 ? 0.123456 : 1; }));
    // This function takes seconds while the axis is in milliseconds. The check for an empty text
    // matters because the date box is cleared later, and an empty expected date would match a box
    // that was never filled.
    const QString dateDu15 = Gestion_Date::SecondesEnDate(kDebut + 15);
    ASSERT_FALSE(dateDu15.isEmpty());

    struct Cas {
        int entree;
        const char* valeur;
        const char* titre;
        size_t serieCouleur;
    };
    // Series 2 is the smoothing of series 0 over 10 points: at 15, (1.23456 + 9 x 2) / 10.
    const Cas cas[] = {{0, "1,23", "Pression", 0},
                       {1, "1,23", "Pression", 0},
                       {2, ",1235", "M3/sec.", 1},
                       {3, "1,9235", "Pression", 2}};
    for (const Cas& c : cas) {
        Choisit(control<QComboBox>(t, "Curseur"), c.entree);
        // Cleared each time so that a text left by the previous case cannot satisfy the check.
        control<QLineEdit>(t, "pression")->clear();
        control<QLineEdit>(t, "date")->clear();
        Survole(t, Temps(15));
        EXPECT_EQ(control<QLineEdit>(t, "pression")->text(), c.valeur) << c.entree;
        EXPECT_EQ(control<QLabel>(t, "LabelPression")->text(), c.titre) << c.entree;
        EXPECT_EQ(control<QLineEdit>(t, "date")->text(), dateDu15) << c.entree;
        EXPECT_EQ(Texte(control<QLineEdit>(t, "pression")), VersQt(t.Graphe().CouleurSerie(c.serieCouleur)))
            << c.entree;
    }

    // Entry 4 and beyond: the boxes stay as they are.
    Choisit(control<QComboBox>(t, "Curseur"), 4);
    // A text the window would not write itself. If it survives the hover, the box was not touched;
    // the date likewise still shows point 15 although the mouse is over point 3.
    control<QLineEdit>(t, "pression")->setText("avant");
    Survole(t, Temps(3));
    EXPECT_EQ(control<QLineEdit>(t, "pression")->text(), "avant");
    EXPECT_EQ(control<QLineEdit>(t, "date")->text(), dateDu15);
}

// Both units must give the same date in the box, while the axis and the cursor keep the number as
// it is in the file.
TEST_F(TraceOutils, ReadOutTimeInSecondsOrMilliseconds)
{
    for (const bool ms : {true, false}) {
        Trace t(contexte_);
        Ouvre(t, ms ? "ms.txt" : "s.txt",
              Enregistrement(
                  10, [](int) { return 1; }, [](int) { return 0; }, ms));
        Choisit(control<QComboBox>(t, "Curseur"), 1);
        const double x = ms ? Temps(7) : static_cast<double>(kDebut + 7);
        Survole(t, x);
        EXPECT_EQ(control<QLineEdit>(t, "date")->text(), Gestion_Date::SecondesEnDate(kDebut + 7)) << ms;
        // The position can be compared this closely because the cursor snaps to point 7 and does
        // not stay at the mouse's converted pixel.
        EXPECT_DOUBLE_EQ(t.Graphe().Curseur(Dernier(t))->position->key(), x) << ms;
    }
}

// The slider changes the smoothed series that is shown and leaves the hidden one alone. The second
// half uses a recording without smoothed series, where series 1 is a measured one and must not be
// overwritten.
TEST_F(TraceOutils, SmoothingPeriodReachesTheShownSmoothedSeriesOnly)
{
    Trace t(contexte_);
    Ouvre(t, "m.txt",
          Enregistrement(
              50, [](int i) { return i; }, [](int) { return 1; }));
    ASSERT_EQ(t.Modele().Nombre(), 4u);
    control<QScrollBar>(t, "Lissage")->setValue(20);
    EXPECT_EQ(t.Modele().Series()[3].periode, 20);
    // A window of 20 points over 50 has 50 - 20 + 1 = 31 full positions, and the curve must be
    // given as many points as the model.
    EXPECT_EQ(t.Modele().Series()[3].points.Nombre(), 31u);
    EXPECT_EQ(t.Graphe().Graphe(3)->dataCount(), 31);
    EXPECT_EQ(t.Modele().Series()[2].periode, 10); // hidden: not active

    // A file whose reading stopped early has no smoothed series: nothing changes.
    QByteArray coupe = Enregistrement(
        20, [](int i) { return i; }, [](int) { return 1; });
    // The search starts in the middle of the text and finds the next line end; adding 2 steps over
    // it, so the unreadable line goes in between two whole lines.
    coupe.insert(coupe.indexOf("\r\n", coupe.size() / 2) + 2, "abc;x;0;1;;1;\r\n");
    Trace u(contexte_);
    Ouvre(u, "coupe.txt", coupe);
    ASSERT_EQ(u.Modele().Nombre(), 2u);
    // A copy, so it still holds the values from before the slider moves.
    const std::vector<double> avant = u.Modele().Series()[1].points.y;
    control<QScrollBar>(u, "Lissage")->setValue(40);
    EXPECT_EQ(u.Modele().Series()[1].points.y, avant);
    EXPECT_EQ(u.Modele().Nombre(), 2u);
}

// Points are cut into pages of 100, so 250 points give pages 0 to 99, 100 to 199 and a short last
// one, 200 to 249. The pressure of point i is i, which makes the statistics show directly which
// page is in view.
TEST_F(TraceOutils, PagesOfAHundredPointsWithTheNavigator)
{
    Trace t(contexte_);
    Ouvre(t, "p.txt",
          Enregistrement(
              250, [](int i) { return i; }, [](int) { return 0; }));
    // A loading turns paging off.
    EXPECT_FALSE(control<QCheckBox>(t, "Pages")->isChecked());
    EXPECT_TRUE(control<PageNavigator>(t, "ChartPageNavigator")->isHidden());
    // Kept from before the paging, to check at the end that switching it off brings back exactly
    // this range.
    const QCPRange entiere = control<QCustomPlot>(t, "TChart1")->xAxis->range();
    control<QCheckBox>(t, "MinMaxMoy")->setChecked(true);

    control<QCheckBox>(t, "Pages")->setChecked(true);
    EXPECT_FALSE(control<PageNavigator>(t, "ChartPageNavigator")->isHidden());
    EXPECT_EQ(t.Graphe().PointsParPage(), 100);
    // A page runs from its first to its last point with no margin, so the range can be compared
    // exactly.
    EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range(), QCPRange(Temps(0), Temps(99)));
    EXPECT_EQ(control<QLabel>(t, "Position")->text(), "1 / 3");
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "99.00"); // the statistics follow the page
    control<QToolButton>(t, "Suivante")->click();
    EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range(), QCPRange(Temps(100), Temps(199)));
    EXPECT_EQ(control<QLineEdit>(t, "Min")->text(), "100.00");
    control<QToolButton>(t, "Derniere")->click();
    EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range(), QCPRange(Temps(200), Temps(249)));
    // The last page is the end of the way forward. Page numbers start at 1, as the navigator's
    // answer after going back to the first page shows.
    EXPECT_FALSE(control<QToolButton>(t, "Suivante")->isEnabled());
    control<QToolButton>(t, "Premiere")->click();
    EXPECT_EQ(control<PageNavigator>(t, "ChartPageNavigator")->Page(), 1);

    // Zooming with the wheel suspends the paging; a double click undoes the zoom.
    const QPointF milieu(control<QCustomPlot>(t, "TChart1")->width() / 2.0,
                         control<QCustomPlot>(t, "TChart1")->height() / 2.0);
    Roule(control<QCustomPlot>(t, "TChart1"));
    EXPECT_TRUE(control<PageNavigator>(t, "ChartPageNavigator")->isHidden());
    EXPECT_FALSE(control<QCheckBox>(t, "Pages")->isEnabled());
    // The box is disabled but keeps its tick. That is how the suspended paging differs from paging
    // switched off, and the double click finds its way back to page 1.
    EXPECT_TRUE(control<QCheckBox>(t, "Pages")->isChecked());
    Envoie(control<QCustomPlot>(t, "TChart1"), QEvent::MouseButtonDblClick, milieu, Qt::LeftButton);
    EXPECT_FALSE(control<PageNavigator>(t, "ChartPageNavigator")->isHidden());
    EXPECT_TRUE(control<QCheckBox>(t, "Pages")->isEnabled());
    EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range(), QCPRange(Temps(0), Temps(99)));

    // Off: no paging, the whole recording.
    control<QCheckBox>(t, "Pages")->setChecked(false);
    EXPECT_TRUE(control<PageNavigator>(t, "ChartPageNavigator")->isHidden());
    EXPECT_EQ(t.Graphe().PointsParPage(), 0);
    EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range(), entiere);
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "249.00");
}

TEST_F(TraceOutils, ALeftDragZoomsToItsRectangleARightDragScrollsAndTheWheelZoomsTimeOnly)
{
    Trace t(contexte_);
    Ouvre(t, "z.txt",
          Enregistrement(
              250, [](int i) { return i; }, [](int) { return 0; }));
    control<QCheckBox>(t, "MinMaxMoy")->setChecked(true);
    QCPAxis* x = control<QCustomPlot>(t, "TChart1")->xAxis;
    QCPAxis* y = control<QCustomPlot>(t, "TChart1")->yAxis;
    QCPAxis* y2 = control<QCustomPlot>(t, "TChart1")->yAxis2;
    const QCPRange entiere = x->range();
    const double seconde = 1000;
    // Turns a point number and a left-axis value into a pixel using the ranges at the moment of
    // the call. After a zoom the same arguments give another pixel, so positions must be computed
    // just before each drag.
    auto ou = [&](double i, double valeur) {
        return QPointF(x->coordToPixel(Temps(0) + i * seconde), y->coordToPixel(valeur));
    };
    // Half a second on each side of the points, a pixel of slack on the values.
    const double pixelY = y->range().size() / control<QCustomPlot>(t, "TChart1")->axisRect()->height();

    // Towards the bottom right, from point 49.5 at 200 to point 100.5 at 20: every axis
    // shows the rectangle, the statistics follow, the paging is suspended.
    const QPointF de = ou(49.5, 200), a = ou(100.5, 20);
    // Read before the drag, since the zoom changes the right axis. Pixels grow downwards, so the
    // start of the drag is the upper value and a.y() - de.y() is positive.
    const double y2Haut = y2->pixelToCoord(de.y()), y2Bas = y2->pixelToCoord(a.y());
    const double pixelY2 = (y2Haut - y2Bas) / (a.y() - de.y());
    Glisse(control<QCustomPlot>(t, "TChart1"), de, a, Qt::LeftButton);
    // The tolerance of 400 ms stays below the half second to the nearest points. The view
    // therefore begins between points 49 and 50 and ends between 100 and 101, which is what makes
    // the texts "50.00" and "100.00" certain.
    EXPECT_NEAR(x->range().lower, Temps(0) + 49.5 * seconde, 400);
    EXPECT_NEAR(x->range().upper, Temps(0) + 100.5 * seconde, 400);
    EXPECT_NEAR(y->range().lower, 20, 2 * pixelY);
    EXPECT_NEAR(y->range().upper, 200, 2 * pixelY);
    EXPECT_NEAR(y2->range().lower, y2Bas, 2 * pixelY2);
    EXPECT_NEAR(y2->range().upper, y2Haut, 2 * pixelY2);
    EXPECT_EQ(control<QLineEdit>(t, "Min")->text(), "50.00");
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "100.00");
    EXPECT_FALSE(control<QCheckBox>(t, "Pages")->isEnabled());
    EXPECT_TRUE(control<PageNavigator>(t, "ChartPageNavigator")->isHidden());

    // Towards the top left: the zoom is undone, the paging restored.
    Glisse(control<QCustomPlot>(t, "TChart1"), ou(80, 100), ou(60, 150), Qt::LeftButton);
    EXPECT_EQ(x->range(), entiere);
    EXPECT_EQ(control<QLineEdit>(t, "Max")->text(), "249.00");
    EXPECT_TRUE(control<QCheckBox>(t, "Pages")->isEnabled());

    // The right button: every axis moves with the mouse at the scale it had.
    const QPointF depart = ou(125, 125), arrivee = depart + QPointF(-100, 40);
    // The values under the mouse at the press. If the view follows the mouse, the same values are
    // under it at the release, 100 pixels further left and 40 lower.
    const double tempsTenu = x->pixelToCoord(depart.x()), valeurTenue = y->pixelToCoord(depart.y()),
                 valeurTenue2 = y2->pixelToCoord(depart.y());
    const double largeurs[] = {x->range().size(), y->range().size(), y2->range().size()};
    Glisse(control<QCustomPlot>(t, "TChart1"), depart, arrivee, Qt::RightButton);
    EXPECT_DOUBLE_EQ(x->pixelToCoord(arrivee.x()), tempsTenu);
    EXPECT_DOUBLE_EQ(y->pixelToCoord(arrivee.y()), valeurTenue);
    EXPECT_DOUBLE_EQ(y2->pixelToCoord(arrivee.y()), valeurTenue2);
    EXPECT_DOUBLE_EQ(x->range().size(), largeurs[0]);
    EXPECT_DOUBLE_EQ(y->range().size(), largeurs[1]);
    EXPECT_DOUBLE_EQ(y2->range().size(), largeurs[2]);
    EXPECT_NE(control<QLineEdit>(t, "Min")->text(), "0.00"); // the first points went out of view

    // The wheel: the time axis zooms, the curves stay where they were on the vertical axes.
    const QCPRange vertical = y->range(), vertical2 = y2->range();
    Roule(control<QCustomPlot>(t, "TChart1"));
    // The drag kept the width of the time axis, so the width noted before it is still the one to
    // compare with.
    EXPECT_LT(x->range().size(), largeurs[0]);
    EXPECT_EQ(y->range(), vertical);
    EXPECT_EQ(y2->range(), vertical2);
}

// A loading must also end a suspension left by a zoom. Otherwise the Pages box would stay disabled
// with no zoom left to undo.
TEST_F(TraceOutils, ALoadingAfterAWheelZoomLeavesPagesUsable)
{
    Trace t(contexte_);
    Ouvre(t, "p.txt",
          Enregistrement(
              250, [](int i) { return i; }, [](int) { return 0; }));
    control<QCheckBox>(t, "Pages")->setChecked(true);
    Roule(control<QCustomPlot>(t, "TChart1"));
    ASSERT_FALSE(control<QCheckBox>(t, "Pages")->isEnabled());

    // Called directly for the reset that goes with a loading; no file is read again.
    t.chart_Init();
    EXPECT_TRUE(control<QCheckBox>(t, "Pages")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(t, "Pages")->isChecked());
    EXPECT_TRUE(control<PageNavigator>(t, "ChartPageNavigator")->isHidden());
    control<QCheckBox>(t, "Pages")->setChecked(true);
    EXPECT_FALSE(control<PageNavigator>(t, "ChartPageNavigator")->isHidden());
    // The first page is shown in full, so nothing of the wheel zoom remains in the range.
    EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->xAxis->range(), QCPRange(Temps(0), Temps(99)));
}

TEST_F(TraceOutils, ReadOutAndStatisticsBoxesShowLightTextOnADarkBox)
{
    Trace t(contexte_);
    Ouvre(t, "couleurs.txt",
          Enregistrement(
              20, [](int i) { return i; }, [](int) { return 1; }));
    // Taken before any hover or computation, so this is the colour the box starts with.
    const QColor vert = Texte(control<QLineEdit>(t, "date"));
    Choisit(control<QComboBox>(t, "Curseur"), 1);
    Survole(t, Temps(5));                                 // the value box takes the series' colour
    control<QCheckBox>(t, "MinMaxMoy")->setChecked(true); // the statistics boxes take the lines' colours
    EXPECT_EQ(vert, QColor(0, 255, 0));
    EXPECT_EQ(Texte(control<QLineEdit>(t, "Max")),
              t.Graphe().Ligne(t.Graphe().NombreOutils() - 2)->pen().color());
    for (const QLineEdit* zone :
         {control<QLineEdit>(t, "Min"), control<QLineEdit>(t, "Moy"), control<QLineEdit>(t, "Max"),
          control<QLineEdit>(t, "date"), control<QLineEdit>(t, "pression")}) {
        const QColor fond = zone->palette().color(QPalette::Base);
        // Qt gives lightness from 0 to 255, so the background must be in the darkest quarter. The
        // contrast is checked as well because the text colours come from the lines and the series
        // and can be changed.
        EXPECT_LT(fond.lightness(), 64) << zone->objectName().toStdString();
        EXPECT_GE(Contraste(Texte(zone), fond), 4.5) << zone->objectName().toStdString();
    }
}

// Marks belong to the cursor series alone, and changing the cursor series drops them. The large
// recording puts about 50 points on each pixel column of an 800 pixel picture.
TEST_F(TraceOutils, MarksOnTheCursorSeriesOnly)
{
    Trace t(contexte_);
    Ouvre(t, "marques.txt",
          Enregistrement(
              40000, [](int i) { return i % 100; }, [](int) { return 1; }));
    Choisit(control<QComboBox>(t, "Curseur"), 1);
    control<QCheckBox>(t, "Marques")->setChecked(true);
    // Goes over every series of the model, so marks on the flow or on a smoothed series would be
    // noticed too.
    for (size_t i = 0; i < t.Modele().Nombre(); ++i)
        EXPECT_EQ(t.Graphe().MarquesVisibles(i), i == 0) << i;
    // Every point is in view; the labels that fit are drawn.
    EXPECT_FALSE(control<QCustomPlot>(t, "TChart1")->toPixmap(800, 400).isNull());

    control<QCheckBox>(t, "Marques")->setChecked(false);
    EXPECT_FALSE(t.Graphe().MarquesVisibles(0));
    control<QCheckBox>(t, "Marques")->setChecked(true);
    Choisit(control<QComboBox>(t, "Curseur"), 2); // a new cursor series hides every mark and unticks the box
    EXPECT_FALSE(control<QCheckBox>(t, "Marques")->isChecked());
    for (size_t i = 0; i < t.Modele().Nombre(); ++i)
        EXPECT_FALSE(t.Graphe().MarquesVisibles(i)) << i;
}

// Needs no recording: the width is compared with the one read just before the call, so the
// starting size does not matter.
TEST_F(TraceOutils, WidenTheChartByFive)
{
    Trace t(contexte_);
    const int largeur = control<QCustomPlot>(t, "TChart1")->width();
    t.ElargitGraphe();
    EXPECT_EQ(control<QCustomPlot>(t, "TChart1")->width(), largeur + 5);
}

} // namespace
} // namespace chart
