// The statistics of the points in view over a recording of 375,000 points all in view:
// the plain computation, and the chart window's CalculeMinMaxMoy around it (the visible
// ranges looked up, the boxes and lines set). Aim: under 5 ms for the window's pass.
//
// The value marks with a two-day recording in view (172,800 points, one a second):
// ticking Marques and the first redraw after it. Aim: under 200 ms, so that the window
// answers at once.
#include "chart/model/Statistics.h"
#include "chart/window/Trace.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

using testsupport::control;

constexpr size_t kPoints = 375000;
constexpr size_t kPointsDeuxJours = 2 * 86400;
constexpr double kDebut = 1700000000000.0; // ms

chart::ChartSeries ChartSeries(chart::PlotAxis axe, double decalage, size_t points)
{
    chart::ChartSeries s;
    s.axe = axe;
    s.points.x.resize(points);
    s.points.y.resize(points);
    s.points.etiquette.assign(points, 0);
    for (size_t i = 0; i < points; ++i) {
        s.points.x[i] = kDebut + 1000.0 * static_cast<double>(i);
        s.points.y[i] = decalage + std::sin(static_cast<double>(i) / 500);
    }
    return s;
}

// A single recording's four series: pressure, flow (hidden), their smoothed copies.
void Remplit(chart::ChartModel& m, size_t points = kPoints)
{
    m.Vide();
    m.Series().push_back(ChartSeries(chart::PlotAxis::Gauche, 3, points));
    m.Series().push_back(ChartSeries(chart::PlotAxis::Droite, 1, points));
    m.Series()[1].visible = false;
    m.Series().push_back(ChartSeries(chart::PlotAxis::Gauche, 3, points));
    m.Series()[2].visible = false;
    m.Series().push_back(ChartSeries(chart::PlotAxis::Droite, 1, points));
}

void StatistiquesSeules(benchmark::State& state)
{
    chart::ChartModel m;
    Remplit(m);
    const double fin = m.Series()[0].points.x.back();
    for (auto _ : state) {
        std::vector<chart::VisibleRange> plages;
        for (const chart::ChartSeries& s : m.Series())
            plages.push_back(chart::PlageEnVue(s, kDebut, fin));
        benchmark::DoNotOptimize(chart::CalculeStatistiques(m.Series(), plages, 1));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPoints));
}

void CalculeMinMaxMoy(benchmark::State& state)
{
    chart::Trace t(chart::ChartContext{"Français", 1, "Tavro", false});
    Remplit(t.Modele());
    t.Graphe().Reconstruit();
    t.Graphe().ChangeAxeTemps(kDebut, t.Modele().Series()[0].points.x.back());
    control<QCheckBox>(t, "MinMaxMoy")->setChecked(true);
    for (auto _ : state)
        t.CalculeMinMaxMoy();
    if (control<QLineEdit>(t, "Max")->text().isEmpty())
        state.SkipWithError("no statistics");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPoints));
}

// The window shown at its design size with the pressure as the cursor series; each
// iteration ticks Marques and redraws, the unticking and its redraw are not timed.
void Marques(benchmark::State& state)
{
    chart::Trace t(chart::ChartContext{"Français", 1, "Tavro", false});
    t.show();
    Remplit(t.Modele(), kPointsDeuxJours);
    t.Graphe().Reconstruit();
    t.Graphe().ChangeAxeTemps(kDebut, t.Modele().Series()[0].points.x.back());
    control<QComboBox>(t, "Curseur")->addItems({"Pas de curseur", "Pression"});
    control<QComboBox>(t, "Curseur")->setCurrentIndex(1);
    t.Curseur_Click();
    control<QCustomPlot>(t, "TChart1")->replot();
    for (auto _ : state) {
        control<QCheckBox>(t, "Marques")->setChecked(true);
        control<QCustomPlot>(t, "TChart1")->replot();
        state.PauseTiming();
        control<QCheckBox>(t, "Marques")->setChecked(false);
        control<QCustomPlot>(t, "TChart1")->replot();
        state.ResumeTiming();
    }
    control<QCheckBox>(t, "Marques")->setChecked(true);
    if (!t.Graphe().MarquesVisibles(0))
        state.SkipWithError("no marks on the pressure");
}

BENCHMARK(StatistiquesSeules)->Unit(benchmark::kMillisecond);
BENCHMARK(CalculeMinMaxMoy)->Unit(benchmark::kMillisecond);
BENCHMARK(Marques)->Unit(benchmark::kMillisecond);

// Prints the window's times against their aims.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.iterations == 0)
                continue;
            if (r.benchmark_name() == "CalculeMinMaxMoy")
                ms = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "Marques")
                msMarques = r.GetAdjustedRealTime();
        }
    }
    double ms = -1;
    double msMarques = -1;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    if (rapport.ms < 0 && rapport.msMarques < 0)
        return 1;
    if (rapport.ms >= 0)
        std::printf("statistics over %zu points in view: %.3f ms per pass (aim: under 5 ms)\n", kPoints,
                    rapport.ms);
    if (rapport.msMarques >= 0)
        std::printf(
            "Marques ticked and the chart redrawn with %zu points in view: %.1f ms (aim: under 200 ms)\n",
            kPointsDeuxJours, rapport.msMarques);
    return 0;
}
