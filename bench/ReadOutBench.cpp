// A full read-out of the largest memory (540,606 records, memory-size code 4) through
// Ostrel, the link, the record decoder, the grouping and the recording-file writer, with no
// link latency, beside the exchange rate through Ostrel and the link alone in the same run;
// prints records per second and their ratio. Aim: at least 80 %, so that on a real USB link
// the wire, not the program, sets the pace.
#include "bench/BenchSupport.h"
#include "service/UsbReadoutLink.h"
#include "service/readout/ReadoutLoop.h"
#include "service/readout/RecordingFile.h"
#include "simulator/model/RecordSource.h"

#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr uint32_t kRecords = 540606;
constexpr uint32_t kPulses = 40606;
constexpr uint32_t kStart = 1700000000;

// Runs the loop to the end; the progress is counted, not shown.
class Progress : public service::ReadoutProgress {
public:
    void Avance() override { ++steps; }
    void Compte(int written, int) override { benchmark::DoNotOptimize(written); }
    bool Continue() override { return true; }
    long steps = 0;
};

sim::LoggerConfig FullLogger()
{
    sim::LoggerConfig logger;
    logger.uniqueId = bench::kLogger;
    logger.memoryCode = 4;
    // One pressure sample a second, a pulse every ten seconds over part of it.
    sim::PressureCurve curve;
    curve.start = kStart;
    curve.period = 8;
    curve.duration = kRecords - kPulses;
    sim::appendCurve(curve, logger.records);
    sim::PulseTrain pulses;
    pulses.start = kStart + 3;
    pulses.interval = 80;
    pulses.count = kPulses;
    sim::appendPulses(pulses, logger.records);
    sim::sortByTime(logger.records);
    return logger;
}

void FullReadOut(benchmark::State& state)
{
    sim::InProcessSimulator simulator;
    simulator.addLogger(FullLogger());
    loggerlink::DeviceState etat;
    etat.UsbID = static_cast<int32_t>(bench::kLogger);
    loggerlink::Multiusb usb(etat, ui::PlainMessage);
    service::MeasurementConversion conversion;
    conversion.selections.FacteurUnite = 10000;
    conversion.selections.EchelleMaxi = 10.24;
    QTemporaryDir folder;
    long records = 0;
    for (auto _ : state) {
        service::RecordingFiles files(conversion);
        if (!files.Cree(folder.path(), QStringLiteral("readout"), QStringLiteral("bar")).isEmpty()) {
            state.SkipWithError("the recording files could not be created");
            break;
        }
        service::UsbReadoutLink link(usb, etat, QString()); // open for the iteration
        Progress progress;
        service::ReadoutLoop readOut(
            link, progress, [&files](const service::MeasurementLine& l) { return files.Ecrit(l); }, kRecords);
        const service::ReadoutEnd end = readOut.Execute();
        const bool written = files.Termine().isEmpty();
        if (end != service::ReadoutEnd::FinDesDonnees || !written ||
            readOut.LignesEcrites() != int{kRecords}) {
            state.SkipWithError("the read-out did not bring every record into the file");
            break;
        }
        records += readOut.LignesEcrites();
    }
    state.SetItemsProcessed(records);
}

void ThroughTheLink(benchmark::State& state)
{
    bench::ExchangeThroughTheLink(state);
}

BENCHMARK(ThroughTheLink)->UseRealTime();
BENCHMARK(FullReadOut)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    bench::RateReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    const double exchanges = reporter.Rate("ThroughTheLink/real_time");
    const double records = reporter.Rate("FullReadOut/iterations:1/real_time");
    if (exchanges <= 0 || records <= 0)
        return 1;
    std::printf(
        "full read-out of %u records: %.0f records per second; %.0f exchanges per second through Ostrel "
        "and the link; ratio %.1f %% (aim: at least 80 %%)\n",
        kRecords, records, exchanges, 100.0 * records / exchanges);
    return 0;
}
