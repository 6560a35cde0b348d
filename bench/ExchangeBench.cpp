// One read-out exchange (a 2-byte frame written, a 10-byte reply read) through Ostrel's
// device handles and the link against the simulator, beside a bare SOCK_SEQPACKET
// ping-pong of the same sizes between two threads; prints both rates and their ratio.
//
// Then one header exchange (identity, 9-byte reply) through Envoi_Entete with the
// program's own T on the shipped config.xml, alternating with the same exchange through
// Multiusb alone: the text lookup each read makes must cost little next to the exchange. The
// lookup alone is timed too, for its share of one exchange.
#include "bench/BenchSupport.h"
#include "foundation/Message.h"
#include "link/CommandesTavro.h"
#include "link/TrameCommande.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <chrono>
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

// A program folder holding the shipped config.xml, named by TAVRO_PROGRAM_DIR.
struct ShippedProgramFolder {
    ShippedProgramFolder()
    {
        QFile::copy(QStringLiteral(TAVRO_SHIPPED_CONFIG), folder.filePath(QStringLiteral("config.xml")));
        qputenv("TAVRO_PROGRAM_DIR", folder.path().toLocal8Bit());
    }
    ~ShippedProgramFolder() { qunsetenv("TAVRO_PROGRAM_DIR"); }
    QTemporaryDir folder;
};

QString T(const QString& cle, int32_t typeAppareil)
{
    return Message::TexteTraduit(QStringLiteral("Français"), cle, static_cast<int16_t>(typeAppareil), {});
}

// A logger on the simulator, opened, in that program folder.
struct HeaderExchange {
    HeaderExchange()
    {
        sim::LoggerConfig logger;
        logger.uniqueId = bench::kLogger;
        simulator.addLogger(logger);
        etat.TypeTavro = 1;
        usb.UsbOpen(static_cast<int32_t>(bench::kLogger));
    }
    ~HeaderExchange() { usb.UsbClose(); }
    ShippedProgramFolder folder;
    sim::InProcessSimulator simulator;
    liaison::EtatAppareil etat;
    liaison::Multiusb usb{etat};
};

// The same header exchange through Multiusb alone and through Envoi_Entete with T, one
// after the other in every iteration: both see the same load of the machine, so their
// ratio holds even where a run's exchange rate drifts (other programs, CPU frequency).
void HeaderExchanges(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    HeaderExchange h;
    liaison::CommandesTavro commandes(h.usb, h.etat,
                                      [&h](const QString& cle) { return T(cle, h.etat.TypeTavro); });
    const liaison::TrameCommande frame = liaison::TrameEntete(liaison::CmdLitIdentite);
    const int32_t length = liaison::LongueurReponse(liaison::CmdLitIdentite);
    liaison::TamponEntete buffer{};
    Clock::duration alone{};
    Clock::duration withText{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        h.usb.UsbWrite(frame);
        benchmark::DoNotOptimize(h.usb.UsbRead(length, QString(), false));
        const auto t1 = Clock::now();
        const bool answered =
            !h.etat.TimeOut && commandes.Envoi_Entete(liaison::CmdLitIdentite, buffer, length, false);
        const auto t2 = Clock::now();
        if (!answered) {
            state.SkipWithError("the simulated logger did not answer");
            break;
        }
        alone += t1 - t0;
        withText += t2 - t1;
    }
    const auto perSecond = [&state](Clock::duration d) {
        const double seconds = std::chrono::duration<double>(d).count();
        return seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
    };
    state.counters["multiusb_per_second"] = perSecond(alone);
    state.counters["envoi_entete_per_second"] = perSecond(withText);
}

// The lookup each header exchange makes, alone: what it costs per exchange.
void TextLookup(benchmark::State& state)
{
    const ShippedProgramFolder folder;
    const QString cle = QStringLiteral("Tavro Absent");
    for (auto _ : state)
        benchmark::DoNotOptimize(T(cle, 1));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ThroughTheLink)->UseRealTime();
BENCHMARK(BarePingPong)->UseRealTime();
BENCHMARK(HeaderExchanges)->UseRealTime();
BENCHMARK(TextLookup);

} // namespace

int main(int argc, char** argv)
{
    bench::RateReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    const double throughLink = reporter.Rate("ThroughTheLink/real_time");
    const double bare = reporter.Rate("BarePingPong/real_time");
    const double multiusb = reporter.Counter("HeaderExchanges/real_time", "multiusb_per_second");
    const double envoiEntete = reporter.Counter("HeaderExchanges/real_time", "envoi_entete_per_second");
    const double lookups = reporter.Rate("TextLookup");
    if (throughLink <= 0 || bare <= 0 || multiusb <= 0)
        return 1;
    std::printf("exchanges per second: %.0f through Ostrel and the link, %.0f bare ping-pong; ratio %.1f %% "
                "(aim: at least 80 %%)\n",
                throughLink, bare, 100.0 * throughLink / bare);
    std::printf("header exchanges per second: %.0f through Envoi_Entete with T, %.0f through Multiusb alone; "
                "ratio %.1f %% (aim: at least 90 %%)\n",
                envoiEntete, multiusb, 100.0 * envoiEntete / multiusb);
    if (lookups > 0)
        std::printf("one lookup of T: %.0f ns, %.1f %% of one header exchange through Multiusb alone\n",
                    1e9 / lookups, 100.0 * multiusb / lookups);
    return 0;
}
