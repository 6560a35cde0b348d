// The statistics of the points in view over a recording of 375,000 points all in view:
// the plain computation, and the chart window's CalculeMinMaxMoy around it (the visible
// ranges looked up, the boxes and lines set). Aim: under 5 ms for the window's pass.
#include "chart/Statistiques.h"
#include "chart/Trace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr size_t kPoints = 375000;
constexpr double kDebut = 1700000000000.0; // ms

chart::Serie Serie(chart::Axe axe, double decalage)
{
    chart::Serie s;
    s.axe = axe;
    s.points.x.resize(kPoints);
    s.points.y.resize(kPoints);
    s.points.etiquette.assign(kPoints, 0);
    for (size_t i = 0; i < kPoints; ++i) {
        s.points.x[i] = kDebut + 1000.0 * static_cast<double>(i);
        s.points.y[i] = decalage + std::sin(static_cast<double>(i) / 500);
    }
    return s;
}

// A single recording's four series: pressure, flow (hidden), their smoothed copies.
void Remplit(chart::ModeleGraphe& m)
{
    m.Vide();
    m.Series().push_back(Serie(chart::Axe::Gauche, 3));
    m.Series().push_back(Serie(chart::Axe::Droite, 1));
    m.Series()[1].visible = false;
    m.Series().push_back(Serie(chart::Axe::Gauche, 3));
    m.Series()[2].visible = false;
    m.Series().push_back(Serie(chart::Axe::Droite, 1));
}

void StatistiquesSeules(benchmark::State& state)
{
    chart::ModeleGraphe m;
    Remplit(m);
    const double fin = m.Series()[0].points.x.back();
    for (auto _ : state) {
        std::vector<chart::PlageVisible> plages;
        for (const chart::Serie& s : m.Series())
            plages.push_back(chart::PlageEnVue(s, kDebut, fin));
        benchmark::DoNotOptimize(chart::CalculeStatistiques(m.Series(), plages, 1));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPoints));
}

void CalculeMinMaxMoy(benchmark::State& state)
{
    chart::Trace t(chart::ContexteTrace{"Français", 1, "Tavro", false});
    Remplit(t.Modele());
    t.Graphe().Reconstruit();
    t.Graphe().ChangeAxeTemps(kDebut, t.Modele().Series()[0].points.x.back());
    t.MinMaxMoy->setChecked(true);
    for (auto _ : state)
        t.CalculeMinMaxMoy();
    if (t.Max->text().isEmpty())
        state.SkipWithError("no statistics");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPoints));
}

BENCHMARK(StatistiquesSeules)->Unit(benchmark::kMillisecond);
BENCHMARK(CalculeMinMaxMoy)->Unit(benchmark::kMillisecond);

// Prints the window's time per pass against the aim.
class Rapport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.benchmark_name() == "CalculeMinMaxMoy" && r.iterations > 0)
                ms = r.GetAdjustedRealTime();
        }
    }
    double ms = -1;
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
    if (rapport.ms < 0)
        return 1;
    std::printf("statistics over %zu points in view: %.3f ms per pass (aim: under 5 ms)\n", kPoints,
                rapport.ms);
    return 0;
}
