#pragma once
// What the benchmark programs share: the exchange rate through Ostrel and the link, and a
// console report that keeps each run's counters for the ratios printed at the end, and
// the run of the benchmarks a command line names.
#include "link/Multiusb.h"
#include "link/protocol/DeviceState.h"
#include "platform/ui/UiServices.h"
#include "simulator/InProcessSimulator.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <string>
#include <utility>

namespace bench {

inline constexpr uint32_t kLogger = 0x1A2B;
// The read-out exchange: the 2-byte request and the size of its reply.
inline constexpr std::array<uint8_t, 2> kReadOutFrame = {10, 0};
inline constexpr int kReplySize = 10;

// The link to one simulated logger, opened through Ostrel's device handles.
struct LinkToLogger {
    LinkToLogger()
    {
        sim::LoggerConfig logger;
        logger.uniqueId = kLogger;
        simulator.addLogger(logger);
        usb.UsbOpen(static_cast<int32_t>(kLogger));
    }
    ~LinkToLogger() { usb.UsbClose(); }
    LinkToLogger(const LinkToLogger&) = delete;
    LinkToLogger& operator=(const LinkToLogger&) = delete;

    // One read-out exchange: the 2-byte request written, the 10-byte reply read; false
    // when the logger did not answer.
    bool exchange()
    {
        usb.UsbWrite(kReadOutFrame);
        benchmark::DoNotOptimize(usb.UsbRead(kReplySize, QString(), false));
        return !etat.TimeOut;
    }

    sim::InProcessSimulator simulator;
    loggerlink::DeviceState etat;
    loggerlink::Multiusb usb{etat, ui::PlainMessage};
};

// The read-out exchange through the link, repeated.
inline void ExchangeThroughTheLink(benchmark::State& state)
{
    LinkToLogger link;
    for (auto _ : state) {
        if (!link.exchange()) {
            state.SkipWithError("the simulated logger did not answer");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            for (const auto& [counter, value] : run.counters)
                counters[{run.benchmark_name(), counter}] = value.value;
        }
    }
    // Items per second of a run; 0 when it did not run.
    double Rate(const std::string& name) const { return Counter(name, "items_per_second"); }
    // A counter of a run; 0 when it did not run.
    double Counter(const std::string& name, const std::string& counter) const
    {
        const auto it = counters.find({name, counter});
        return it == counters.end() ? 0 : it->second;
    }

private:
    std::map<std::pair<std::string, std::string>, double> counters;
};

// Runs the benchmarks the command line names (all of them by default) through the
// reporter; false when the command line holds an argument the library does not know.
inline bool RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace bench
