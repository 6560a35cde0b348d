// One read-out exchange (a 2-byte frame written, a 10-byte reply read) through Ostrel's
// device handles and the link against the simulator, beside a bare SOCK_SEQPACKET
// ping-pong of the same sizes between two threads; prints both rates and their ratio.
#include "bench/BenchSupport.h"

#include <array>
#include <cstdio>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::array<uint8_t, 2> kReadOutFrame = {10, 0};
constexpr int kReplySize = 10;

void ThroughTheLink(benchmark::State& state)
{
    bench::ExchangeThroughTheLink(state);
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

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double throughLink = reporter.Rate("ThroughTheLink/real_time");
    const double bare = reporter.Rate("BarePingPong/real_time");
    if (throughLink <= 0 || bare <= 0)
        return 1;
    std::printf("exchanges per second: %.0f through Ostrel and the link, %.0f bare ping-pong; ratio %.1f %% "
                "(aim: at least 80 %%)\n",
                throughLink, bare, 100.0 * throughLink / bare);
    return 0;
}
