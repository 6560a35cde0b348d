// One read-out exchange (a 2-byte frame written, a 10-byte reply read) through Ostrel's
// device handles and the link against the simulator, beside a bare SOCK_SEQPACKET
// ping-pong of the same sizes between two threads; prints both rates and their ratio.
#include "link/EtatAppareil.h"
#include "link/Multiusb.h"
#include "simulator/InProcessSimulator.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint32_t kLogger = 0x1A2B;
constexpr std::array<uint8_t, 2> kReadOutFrame = {10, 0};
constexpr int kReplySize = 10;

void ThroughTheLink(benchmark::State& state)
{
    sim::InProcessSimulator simulator;
    sim::LoggerConfig logger;
    logger.uniqueId = kLogger;
    simulator.addLogger(logger);
    liaison::EtatAppareil etat;
    liaison::Multiusb usb(etat);
    usb.UsbOpen(static_cast<int32_t>(kLogger));
    for (auto _ : state) {
        usb.UsbWrite(kReadOutFrame);
        benchmark::DoNotOptimize(usb.UsbRead(kReplySize, QString(), false));
        if (etat.TimeOut) {
            state.SkipWithError("the simulated logger did not answer");
            break;
        }
    }
    usb.UsbClose();
    state.SetItemsProcessed(state.iterations());
}

void BarePingPong(benchmark::State& state)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        state.SkipWithError("socketpair failed");
        return;
    }
    std::thread peer([device = ends[1]] {
        std::array<uint8_t, 64> frame{};
        const std::array<uint8_t, kReplySize> reply{10};
        while (recv(device, frame.data(), frame.size(), 0) > 0)
            send(device, reply.data(), reply.size(), MSG_NOSIGNAL);
    });
    std::array<uint8_t, kReplySize> reply{};
    for (auto _ : state) {
        send(ends[0], kReadOutFrame.data(), kReadOutFrame.size(), MSG_NOSIGNAL);
        benchmark::DoNotOptimize(recv(ends[0], reply.data(), reply.size(), 0));
    }
    shutdown(ends[0], SHUT_RDWR);
    peer.join();
    close(ends[0]);
    close(ends[1]);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ThroughTheLink)->UseRealTime();
BENCHMARK(BarePingPong)->UseRealTime();

// The console report, plus the exchanges per second of each run for the ratio.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (const auto rate = run.counters.find("items_per_second"); rate != run.counters.end())
                rates[run.benchmark_name()] = rate->second.value;
        }
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto throughLink = reporter.rates.find("ThroughTheLink/real_time");
    const auto bare = reporter.rates.find("BarePingPong/real_time");
    if (throughLink == reporter.rates.end() || bare == reporter.rates.end() || bare->second <= 0)
        return 1;
    std::printf("exchanges per second: %.0f through Ostrel and the link, %.0f bare ping-pong; ratio %.1f %% "
                "(aim: at least 80 %%)\n",
                throughLink->second, bare->second, 100.0 * throughLink->second / bare->second);
    return 0;
}
