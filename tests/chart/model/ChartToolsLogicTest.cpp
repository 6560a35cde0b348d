/*
 * GoogleTest checks for the chart model's calculations: statistics over the points in view, cursor
 * readouts, colour targets, time ticks, pages, and the reduction of long series to pixel columns.
 * Small builders make series with evenly spaced x, and each test feeds its own data straight to
 * free functions, so no state passes from one test to another. Many tests loop over a table of
 * cases and stream the entry or a label into the assertion, which tells which row failed. Index
 * ranges are inclusive at both ends, and results that may be absent are asserted present before
 * their fields are read.
 */
#include "chart/model/ColourChoice.h"
#include "chart/model/CursorReadout.h"
#include "chart/model/Pagination.h"
#include "chart/model/PixelColumns.h"
#include "chart/model/Statistics.h"
#include "chart/model/TimeTicks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace chart {
namespace {

// Builds a series whose x values are x0, x0 + 1, x0 + 2 and so on, so a point's index and its x
// agree when x0 is 0. The three point arrays get the same length, with the labels all zero.
ChartSeries Nouvelle(PlotAxis axe, std::vector<double> y, double x0 = 0)
{
    ChartSeries s;
    s.axe = axe;
    s.points.y = std::move(y);
    s.points.x.resize(s.points.y.size());
    std::iota(s.points.x.begin(), s.points.x.end(), x0);
    s.points.etiquette.assign(s.points.y.size(), 0);
    return s;
}

// Gives each series the range of all its points, in the same order, because the statistics pair
// ranges with series by index. The last index is inclusive, hence the - 1; a series without points
// gets {0, -1}. The signed cast comes before the subtraction so that zero points cannot wrap
// round.
std::vector<VisibleRange> Toutes(const std::vector<ChartSeries>& series)
{
    std::vector<VisibleRange> p;
    for (const ChartSeries& s : series)
        p.push_back({0, static_cast<int64_t>(s.points.Nombre()) - 1});
    return p;
}

// Pressure on the left, flow on the right, then their smoothed copies, as a loading gives.
std::vector<ChartSeries> QuatreSeries()
{
    return {Nouvelle(PlotAxis::Gauche, {10, 20}), Nouvelle(PlotAxis::Droite, {1, 2}),
            Nouvelle(PlotAxis::Gauche, {30}), Nouvelle(PlotAxis::Droite, {5})};
}

TEST(Statistics, TheCursorEntryChoosesTheCountedSeriesAndTheLinesAxis)
{
    const std::vector<ChartSeries> series = QuatreSeries();
    struct Cas {
        int entree;
        std::vector<size_t> comptees;
        PlotAxis axe;
        double minimum, maximum, moyenne;
    };
    // Odd entries count the left-axis series and even ones from 2 the right-axis series. The left
    // values 10, 20 and 30 average 20, the right values 1, 2 and 5 average 8/3, and all six sum to
    // 68. The mean is therefore per point, not a mean of the series' means.
    const Cas cas[] = {
        {0, {0, 1, 2, 3}, PlotAxis::Gauche, 1, 30, 68.0 / 6},
        {1, {0, 2}, PlotAxis::Gauche, 10, 30, 20},
        {2, {1, 3}, PlotAxis::Droite, 1, 5, 8.0 / 3},
        {3, {0, 2}, PlotAxis::Gauche, 10, 30, 20},
        {4, {1, 3}, PlotAxis::Droite, 1, 5, 8.0 / 3},
        // An entry with no series behind it, or no entry: every series, left axis.
        {5, {0, 1, 2, 3}, PlotAxis::Gauche, 1, 30, 68.0 / 6},
        {-1, {0, 1, 2, 3}, PlotAxis::Gauche, 1, 30, 68.0 / 6},
    };
    for (const Cas& c : cas) {
        std::vector<size_t> comptees;
        for (size_t i = 0; i < series.size(); ++i)
            if (SerieComptee(series, i, c.entree))
                comptees.push_back(i);
        EXPECT_EQ(comptees, c.comptees) << c.entree;
        const Statistics s = CalculeStatistiques(series, Toutes(series), c.entree);
        EXPECT_EQ(s.axeLignes, c.axe) << c.entree;
        // ASSERT leaves the test here when there are no values, so the lines below do not
        // dereference an empty result. The EXPECT checks let the loop go on to the other entries.
        ASSERT_TRUE(s.valeurs) << c.entree;
        EXPECT_DOUBLE_EQ(s.valeurs->minimum, c.minimum) << c.entree;
        EXPECT_DOUBLE_EQ(s.valeurs->maximum, c.maximum) << c.entree;
        EXPECT_DOUBLE_EQ(s.valeurs->moyenne, c.moyenne) << c.entree;
    }
}

TEST(Statistics, OnlyNegativeValuesShowTheirTrueMaximum)
{
    // A maximum search that started from 0 would answer 0 here, since every value lies below it;
    // the right answer is -1.5.
    const std::vector<ChartSeries> series{Nouvelle(PlotAxis::Gauche, {-3, -1.5, -7})};
    const Statistics s = CalculeStatistiques(series, Toutes(series), 0);
    ASSERT_TRUE(s.valeurs);
    EXPECT_DOUBLE_EQ(s.valeurs->maximum, -1.5);
    EXPECT_DOUBLE_EQ(s.valeurs->minimum, -7);
    EXPECT_DOUBLE_EQ(s.valeurs->moyenne, -11.5 / 3);
}

TEST(Statistics, EveryPointOfALongViewCountsAlsoBeyondIndex32767)
{
    std::vector<double> y(100000);
    std::iota(y.begin(), y.end(), 0.0);
    const std::vector<ChartSeries> series{Nouvelle(PlotAxis::Gauche, y)};
    // The values equal their indexes, so the expected mean is that of the first and last index: (0
    // + 99999) / 2 = 49999.5. An index held in 16 signed bits would fail here.
    const Statistics tout = CalculeStatistiques(series, {{0, 99999}}, 0);
    ASSERT_TRUE(tout.valeurs);
    EXPECT_EQ(tout.valeurs->nombre, 100000);
    EXPECT_DOUBLE_EQ(tout.valeurs->maximum, 99999);
    EXPECT_DOUBLE_EQ(tout.valeurs->moyenne, 49999.5);

    // The range starts past 32767 as well, which checks the first index and not only the last:
    // 99999 - 40000 + 1 = 60000 points.
    const Statistics loin = CalculeStatistiques(series, {{40000, 99999}}, 0);
    ASSERT_TRUE(loin.valeurs);
    EXPECT_EQ(loin.valeurs->nombre, 60000);
    EXPECT_DOUBLE_EQ(loin.valeurs->minimum, 40000);
    EXPECT_DOUBLE_EQ(loin.valeurs->moyenne, 69999.5);
}

TEST(Statistics, ASeriesWithNoPointInViewAddsNothing)
{
    std::vector<ChartSeries> series = QuatreSeries();
    std::vector<VisibleRange> plages = Toutes(series);
    // A default VisibleRange is empty. Entry 1 counts series 0 and 2, so only 10 and 20 remain,
    // giving two points and a maximum of 20.
    plages[2] = {}; // the 30 of series 2 is out of view
    const Statistics s = CalculeStatistiques(series, plages, 1);
    ASSERT_TRUE(s.valeurs);
    EXPECT_EQ(s.valeurs->nombre, 2);
    EXPECT_DOUBLE_EQ(s.valeurs->maximum, 20);

    // A hidden series shows no point.
    series[0].visible = false;
    // Visibility acts through PlageEnVue, which returns an empty range for a hidden series.
    // CalculeStatistiques goes by the ranges it is handed: further down, series 0 is still hidden,
    // yet its range {1, 9} counts one point.
    EXPECT_TRUE(PlageEnVue(series[0], 0, 10).Vide());
    EXPECT_EQ(PlageEnVue(series[1], 0, 10).dernier, 1);

    // Nothing in view at all: no statistics (the boxes stay empty).
    EXPECT_FALSE(CalculeStatistiques(series, {{}, {}, {}, {}}, 0).valeurs);
    EXPECT_FALSE(CalculeStatistiques({}, {}, 0).valeurs);
    // A range beyond the series' points reads nothing outside them.
    EXPECT_EQ(CalculeStatistiques(series, {{1, 9}, {}, {}, {}}, 0).valeurs->nombre, 1);
}

TEST(Statistics, MoyenneOfOneSeriesInView)
{
    const ChartSeries s = Nouvelle(PlotAxis::Gauche, {2, 4, 9});
    EXPECT_DOUBLE_EQ(MoyennePlage(s, {0, 2}), 5);
    EXPECT_DOUBLE_EQ(MoyennePlage(s, {2, 2}), 9);
    // An empty range gives 0 rather than a division by zero, so a caller that must tell "no
    // points" from a mean of 0 has to test the range itself.
    EXPECT_DOUBLE_EQ(MoyennePlage(s, {}), 0);
}

TEST(ChoixCouleur, EntriesNameTheLinesFromTheStartThenTheSeries)
{
    using G = ColourTarget::Kind;
    // Entries 0 to 2 map to line index entry + 2, and from 3 on to series index entry - 3, so
    // entry 7 is series 4. The function receives no series count, so it cannot tell whether that
    // series exists.
    const std::pair<int, ColourTarget> cas[] = {{0, {G::Ligne, 2}},
                                                {1, {G::Ligne, 3}},
                                                {2, {G::Ligne, 4}},
                                                {3, {G::ChartSeries, 0}},
                                                {7, {G::ChartSeries, 4}}};
    for (const auto& [entree, attendue] : cas) {
        const auto c = CibleDeCouleurs(entree);
        ASSERT_TRUE(c) << entree;
        EXPECT_EQ(c->genre, attendue.genre) << entree;
        EXPECT_EQ(c->index, attendue.index) << entree;
    }
    EXPECT_FALSE(CibleDeCouleurs(-1));
}

TEST(LectureCurseur, RuleOfEachEntry)
{
    struct Cas {
        int entree;
        bool depuisCurseur;
        PlotAxis titre;
        int decimales;
        size_t couleur;
    };
    // Entry 0 is the one rule here that does not read from the cursor. Entries past 3 and negative
    // ones have no rule, as checked after the loop.
    const Cas cas[] = {{0, false, PlotAxis::Gauche, 2, 0},
                       {1, true, PlotAxis::Gauche, 2, 0},
                       {2, true, PlotAxis::Droite, 4, 1},
                       {3, true, PlotAxis::Gauche, 4, 2}};
    for (const Cas& c : cas) {
        const auto r = RegleLectureCurseur(c.entree);
        ASSERT_TRUE(r) << c.entree;
        EXPECT_EQ(r->depuisCurseur, c.depuisCurseur) << c.entree;
        EXPECT_EQ(r->titre, c.titre) << c.entree;
        EXPECT_EQ(r->decimales, c.decimales) << c.entree;
        EXPECT_EQ(r->serieCouleur, c.couleur) << c.entree;
    }
    EXPECT_FALSE(RegleLectureCurseur(4));
    EXPECT_FALSE(RegleLectureCurseur(-1));
}

TEST(LectureCurseur, ValueTextsUpToTheirDecimals)
{
    struct Cas {
        double valeur;
        int decimales;
        const char* separateur;
        const char* texte;
    };
    // Decimals are a maximum: trailing zeros go, and so does the zero before the separator, so 0.5
    // gives ".5". Halves round away from zero as written in decimal: 1.005 gives "1.01" although
    // its binary value lies slightly below the half. A value that rounds to zero loses its minus
    // sign, and 1e19 exceeds a signed 64-bit integer, so the digits cannot come from such a cast.
    const Cas cas[] = {
        {3.14159, 2, ".", "3.14"},
        {3.14159, 4, ",", "3,1416"},
        {2, 2, ".", "2"},
        {1.1, 4, ",", "1,1"},
        {0.5, 2, ".", ".5"},
        {-0.25, 2, ",", "-,25"},
        {1.005, 2, ".", "1.01"},
        {-2.675, 2, ".", "-2.68"},
        {0, 2, ".", "0"},
        {-0.004, 2, ".", "0"},
        {1234567.125, 2, ".", "1234567.13"},
        {1e19, 2, ",", "10000000000000000000"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TexteValeur(c.valeur, c.decimales, c.separateur), c.texte) << c.valeur;
    // The last argument keeps the zero before the separator.
    EXPECT_EQ(TexteValeur(0.5, 3, ",", true), "0,5");
}

TEST(LectureCurseur, XAboveTenDigitsCountsMilliseconds)
{
    // The switch lies exactly at 1e10: the largest ten-digit value stays in seconds, while
    // 10000000000 is divided by 1000. The fraction survives, as 1700000000500 gives 1700000000.5.
    EXPECT_DOUBLE_EQ(SecondesDuCurseur(9999999999.0), 9999999999.0);
    EXPECT_DOUBLE_EQ(SecondesDuCurseur(1700000000.0), 1700000000.0);
    EXPECT_DOUBLE_EQ(SecondesDuCurseur(10000000000.0), 10000000.0);
    EXPECT_DOUBLE_EQ(SecondesDuCurseur(1700000000500.0), 1700000000.5);
}

TEST(GraduationsTemps, TheSmallestClockStepWhoseTicksFitAndNeverNone)
{
    constexpr double kJour = 86400;
    struct Cas {
        const char* quoi;
        double debut, fin, ecartMini;
        int maxi;
        double pas;
        bool premiereSeule;
    };
    // A step must be at least ecartMini wide and give no more than maxi ticks, counted at
    // multiples of the step. For the first row, 6 hours gives 4 ticks; for two seconds, 0.5 gives
    // 5, exactly the limit. When no step meets both, one that still has a tick is chosen and
    // premiereSeule is set: 300 s is below the 400 asked for, but it has a tick at 1700000100, the
    // next falling just past the end.
    const Cas cas[] = {
        // Two hours and three hours are far enough apart but give 12 and 8 ticks.
        {"a day and a minute", 1700000000, 1700086459, 7032, 5, 6 * 3600, false},
        {"ten days", 0, 10 * kJour, 0, 5, 5 * kJour, false},
        {"two seconds", 1700000000, 1700000002, 0.3, 5, 0.5, false},
        // Ten minutes would leave no tick between 1700000000 and 1700000399.5.
        {"one label in 400 s", 1700000000, 1700000399.5, 400, 1, 300, true},
        {"no range", 10, 5, 1, 5, 0.001, true},
    };
    for (const Cas& c : cas) {
        const TickSteps p = PasGraduation(c.debut, c.fin, c.ecartMini, c.maxi);
        EXPECT_DOUBLE_EQ(p.pas, c.pas) << c.quoi;
        EXPECT_EQ(p.premiereSeule, c.premiereSeule) << c.quoi;
    }
}

TEST(LectureCurseur, NearestPoint)
{
    ChartSeries s = Nouvelle(PlotAxis::Gauche, {0, 0, 0});
    s.points.x = {10, 20, 40};
    EXPECT_EQ(PointLePlusProche(s, -5), 0u);
    EXPECT_EQ(PointLePlusProche(s, 14), 0u);
    EXPECT_EQ(PointLePlusProche(s, 15), 0u); // a tie takes the earlier point
    EXPECT_EQ(PointLePlusProche(s, 31), 2u);
    EXPECT_EQ(PointLePlusProche(s, 99), 2u);
    s.points.x = {40, 10, 20};
    // The flag must be cleared along with the unsorted x, since it tells the search whether it may
    // rely on increasing values. The answer is an index into the points as stored: 10 is nearest
    // to 12 and sits at index 1.
    s.xCroissants = false;
    EXPECT_EQ(PointLePlusProche(s, 12), 1u);
    EXPECT_FALSE(PointLePlusProche(ChartSeries{}, 3));
}

TEST(Pagination, PagesOfAHundredPointsOfTheLongestShownSeries)
{
    // A partly filled page counts as a page, so 250 points make 3. A page size of 0 gives no pages
    // instead of dividing by zero.
    EXPECT_EQ(NombrePages(250, 100), 3);
    EXPECT_EQ(NombrePages(200, 100), 2);
    EXPECT_EQ(NombrePages(0, 100), 0);
    EXPECT_EQ(NombrePages(250, 0), 0);

    const ChartSeries s = Nouvelle(PlotAxis::Gauche, std::vector<double>(250), 1000);
    // Pages are numbered from 1, and the result holds the x values of a page's first and last
    // points, not their indexes. Page 3 has only 50 points and so ends at 1249; pages 0 and 4 give
    // nothing.
    const auto p1 = PlageDePage(s.points.x, 1, 100);
    ASSERT_TRUE(p1);
    EXPECT_DOUBLE_EQ(p1->mini, 1000);
    EXPECT_DOUBLE_EQ(p1->maxi, 1099);
    const auto p3 = PlageDePage(s.points.x, 3, 100);
    ASSERT_TRUE(p3);
    EXPECT_DOUBLE_EQ(p3->mini, 1200);
    EXPECT_DOUBLE_EQ(p3->maxi, 1249);
    EXPECT_FALSE(PlageDePage(s.points.x, 4, 100));
    EXPECT_FALSE(PlageDePage(s.points.x, 0, 100));

    std::vector<ChartSeries> series{Nouvelle(PlotAxis::Gauche, std::vector<double>(10)),
                                    Nouvelle(PlotAxis::Droite, std::vector<double>(30)),
                                    Nouvelle(PlotAxis::Droite, std::vector<double>(20))};
    EXPECT_EQ(SerieDeReference(series), 1u);
    // Hiding the 30-point series leaves the 20-point one as the longest shown.
    series[1].visible = false;
    EXPECT_EQ(SerieDeReference(series), 2u);
    EXPECT_FALSE(SerieDeReference({}));
}

TEST(PointsADessiner, FirstLowestHighestAndLastOfEachColumnInTheirOrder)
{
    struct Cas {
        const char* quoi;
        std::vector<double> x, y;
        size_t premier, dernier;
        double origine, parUnite;
        std::vector<size_t> attendus;
    };
    // A point's column is floor((x - origine) * parUnite). Floor matters left of the origin: -0.7
    // and -0.2 fall in column -1 and 0.2 in column 0, where truncation would merge them. A point
    // that is both an end and an extreme is listed once, hence {0, 3} for "extremes at the ends".
    // A last index beyond the data gives an empty result, not a clipped one.
    const Cas cas[] = {
        {"one point a column", {0, 1, 2, 3}, {4, 1, 3, 2}, 0, 3, 0, 1, {0, 1, 2, 3}},
        {"highest before lowest", {0, 0.1, 0.2, 0.3, 0.4, 0.5}, {5, 9, 1, 7, 3, 4}, 0, 5, 0, 1, {0, 1, 2, 5}},
        {"extremes at the ends", {0, 0.2, 0.4, 0.6}, {1, 5, 5, 9}, 0, 3, 0, 1, {0, 3}},
        {"ties keep the first", {0, 0.2, 0.4, 0.6}, {3, 1, 1, 3}, 0, 3, 0, 1, {0, 1, 3}},
        {"columns of two units from 10",
         {10, 10.5, 11.5, 12, 14},
         {1, 2, 3, 4, 5},
         0,
         4,
         10,
         0.5,
         {0, 2, 3, 4}},
        {"left of the origin is its own column",
         {-0.7, -0.5, -0.2, 0.2, 0.4},
         {1, 2, 3, 0, 5},
         0,
         4,
         0,
         1,
         {0, 2, 3, 4}},
        {"a part of the points", {0, 0.1, 0.2, 0.3, 5}, {9, 1, 2, 8, 0}, 1, 3, 0, 1, {1, 3}},
        {"a reversed axis", {0, 0.5, 1, 1.5}, {1, 3, 2, 4}, 0, 3, 0, -1, {0, 1, 2, 3}},
        {"no points", {0, 1}, {1, 1}, 1, 0, 0, 1, {}},
        {"beyond the points", {0, 1}, {1, 1}, 0, 2, 0, 1, {}},
    };
    for (const Cas& c : cas) {
        // The same taken point after point and, x never decreasing, run after run.
        EXPECT_EQ(PointsADessiner(c.x, c.y, c.premier, c.dernier, c.origine, c.parUnite, false), c.attendus)
            << c.quoi;
        // The run-after-run way relies on x not decreasing, so a case with unsorted x would be
        // checked only with false.
        if (std::is_sorted(c.x.begin(), c.x.end())) {
            EXPECT_EQ(PointsADessiner(c.x, c.y, c.premier, c.dernier, c.origine, c.parUnite, true),
                      c.attendus)
                << c.quoi;
        }
    }
}

TEST(TraitsDeLigne, EachColumnOneStrokeWithTheJoinsToItsNeighboursUpToTheirCrossing)
{
    struct Cas {
        const char* quoi;
        std::vector<LinePixel> points;
        std::vector<ColumnStroke> traits;
        std::vector<std::pair<size_t, size_t>> segments;
    };
    // A stroke is a column with its top and bottom rows. In the first case column 10 spans 1 to 8,
    // and the join from (10.75, 8) to (11.75, 20) crosses x = 11 at 8 + 0.25 * 12 = 11, so both
    // strokes reach row 11. Right to left, the crossing at 5.25 becomes row 5. Columns that do not
    // touch keep their own extent and are joined by a segment instead. Huge coordinates are
    // limited to 10000000 either way, so that they fit an integer.
    const Cas cas[] = {
        {"a run, then the next column",
         {{10.25, 5}, {10.5, 1}, {10.75, 8}, {11.75, 20}},
         {{10, 1, 11}, {11, 11, 20}},
         {}},
        {"right to left", {{12.5, 3}, {11.5, 7.5}}, {{12, 3, 5}, {11, 5, 7}}, {}},
        {"across empty columns", {{10.5, 5.5}, {13.5, 9}}, {{10, 5, 5}, {13, 9, 9}}, {{0, 1}}},
        {"far off the screen",
         {{5.5, 1e300}, {-1e300, 2}},
         {{5, 10000000, 10000000}, {-10000000, 2, 2}},
         {{0, 1}}},
        {"no points", {}, {}, {}},
    };
    for (const Cas& c : cas) {
        const LineStrokes t = TraitsDeLigne(c.points);
        EXPECT_EQ(t.traits, c.traits) << c.quoi;
        EXPECT_EQ(t.segments, c.segments) << c.quoi;
    }
}

TEST(PointsADessiner, ALongSeriesKeepsTheExtremesOfEveryColumn)
{
    std::vector<double> x(10000);
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = 1.7e12 + 1000.0 * static_cast<double>(i);
        y[i] = std::sin(static_cast<double>(i) * 0.37) * 100 + static_cast<double>(i % 17);
    }
    // 1,200 columns across the whole series.
    const double parUnite = 1200 / (x.back() - x.front());
    const std::vector<size_t> choisis = PointsADessiner(x, y, 0, x.size() - 1, x.front(), parUnite, true);
    // Both ways must choose the same points, so the checks below hold for either.
    EXPECT_EQ(PointsADessiner(x, y, 0, x.size() - 1, x.front(), parUnite, false), choisis);
    ASSERT_TRUE(std::is_sorted(choisis.begin(), choisis.end()));
    // With the order already checked, equal neighbours are the only form a duplicate can take.
    ASSERT_EQ(std::adjacent_find(choisis.begin(), choisis.end()), choisis.end());
    ASSERT_EQ(choisis.front(), 0u);
    ASSERT_EQ(choisis.back(), x.size() - 1);
    // This must stay the same expression as the column rule being tested; another order of
    // operations could round a point on a border into the next column.
    auto colonne = [&](size_t i) { return std::floor((x[i] - x.front()) * parUnite); };
    // Walks all the points one column at a time: debut to fin is one run of equal columns, about 8
    // points here, and the last line of the body moves on to the next run.
    for (size_t debut = 0; debut < x.size();) {
        size_t fin = debut;
        while (fin + 1 < x.size() && colonne(fin + 1) == colonne(debut))
            ++fin;
        std::vector<double> gardes;
        for (const size_t i : choisis) {
            if (i >= debut && i <= fin)
                gardes.push_back(y[i]);
        }
        // The extremes come from the full data, and + 1 makes the end exclusive so that fin is
        // included. They are compared by value, not index, since minmax_element returns the last
        // of equal highest values whereas the chosen points keep the first.
        const auto [bas, haut] = std::minmax_element(y.begin() + static_cast<std::ptrdiff_t>(debut),
                                                     y.begin() + static_cast<std::ptrdiff_t>(fin) + 1);
        EXPECT_LE(gardes.size(), 4u) << debut;
        EXPECT_NE(std::find(gardes.begin(), gardes.end(), *bas), gardes.end()) << debut;
        EXPECT_NE(std::find(gardes.begin(), gardes.end(), *haut), gardes.end()) << debut;
        EXPECT_EQ(std::count(choisis.begin(), choisis.end(), debut), 1) << debut;
        EXPECT_EQ(std::count(choisis.begin(), choisis.end(), fin), 1) << debut;
        debut = fin + 1;
    }
}

} // namespace
} // namespace chart
