// One read-out exchange (a 2-byte frame written, a 10-byte reply read) through Ostrel's
// device handles and the link against the simulator, side by side with a bare
// SOCK_SEQPACKET ping-pong of the same sizes between two threads; prints both rates and
// their ratio.
//
// Then one header exchange (identity, 9-byte reply) through Envoi_Entete with the
// program's own T on the shipped config.xml, side by side with the same exchange through
// Multiusb alone: the text lookup each read makes must cost little next to the exchange.
// The lookup alone is timed too, for its share of one exchange.
#include "bench/BenchSupport.h"
#include "foundation/Message.h"
#include "link/TavroCommands.h"
#include "link/protocol/TrameCommande.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdio>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using bench::kReadOutFrame;
using bench::kReplySize;

using Clock = std::chrono::steady_clock;

// The rate of iterations that took the summed time, for the counters of two exchanges
// timed side by side.
double PerSecond(const benchmark::State& state, Clock::duration summed)
{
    const double seconds = std::chrono::duration<double>(summed).count();
    return seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0.0;
}

// Two exchanges timed side by side, each first in every other iteration: both see the same
// load of the machine and neither always follows the other, so their ratio holds where a
// run's rate drifts (other programs, CPU frequency). Each returns false when its logger
// did not answer.
template <typename A, typename B>
void SideBySide(benchmark::State& state, const char* nameA, A a, const char* nameB, B b)
{
    Clock::duration timeA{};
    Clock::duration timeB{};
    const auto timed = [](auto& exchange, Clock::duration& sum) {
        const auto start = Clock::now();
        const bool answered = exchange();
        sum += Clock::now() - start;
        return answered;
    };
    bool aFirst = true;
    for (auto _ : state) {
        const bool answered = aFirst ? timed(a, timeA) & timed(b, timeB) : timed(b, timeB) & timed(a, timeA);
        aFirst = !aFirst;
        if (!answered) {
            state.SkipWithError("the simulated logger did not answer");
            break;
        }
    }
    state.counters[nameA] = PerSecond(state, timeA);
    state.counters[nameB] = PerSecond(state, timeB);
}

// A bare SOCK_SEQPACKET ping-pong of a read-out exchange's sizes with a peer thread.
class BarePeer {
public:
    BarePeer()
    {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends_) != 0)
            return;
        peer_ = std::thread([device = ends_[1]] {
            std::array<uint8_t, 64> frame{};
            const std::array<uint8_t, kReplySize> reply{10};
            while (recv(device, frame.data(), frame.size(), 0) > 0)
                send(device, reply.data(), reply.size(), MSG_NOSIGNAL);
        });
    }
    ~BarePeer()
    {
        if (!peer_.joinable())
            return;
        shutdown(ends_[0], SHUT_RDWR);
        peer_.join();
        close(ends_[0]);
        close(ends_[1]);
    }
    BarePeer(const BarePeer&) = delete;
    BarePeer& operator=(const BarePeer&) = delete;

    bool ready() const { return peer_.joinable(); }
    void exchange()
    {
        send(ends_[0], kReadOutFrame.data(), kReadOutFrame.size(), MSG_NOSIGNAL);
        benchmark::DoNotOptimize(recv(ends_[0], reply_.data(), reply_.size(), 0));
    }

private:
    int ends_[2] = {-1, -1};
    std::thread peer_;
    std::array<uint8_t, kReplySize> reply_{};
};

// One read-out exchange through Ostrel's device handles and the link against the
// simulator, beside one bare ping-pong.
void LinkAndBare(benchmark::State& state)
{
    bench::LinkToLogger logger;
    BarePeer bare;
    if (!bare.ready()) {
        state.SkipWithError("socketpair failed");
        return;
    }
    SideBySide(
        state, "link_per_second", [&logger] { return logger.exchange(); }, "bare_per_second",
        [&bare] {
            bare.exchange();
            return true;
        });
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

// A type 1 logger on the simulator, opened, in that program folder.
struct HeaderExchange {
    HeaderExchange() { link.etat.TypeTavro = 1; }
    ShippedProgramFolder folder;
    bench::LinkToLogger link;
};

// The same header exchange through Multiusb alone, beside it through Envoi_Entete with T.
void HeaderExchanges(benchmark::State& state)
{
    HeaderExchange h;
    loggerlink::Multiusb& usb = h.link.usb;
    loggerlink::DeviceState& etat = h.link.etat;
    loggerlink::TavroCommands commandes(
        usb, etat, [&etat](const QString& cle) { return T(cle, etat.TypeTavro); }, ui::UiClock());
    const loggerlink::TrameCommande frame = loggerlink::TrameEntete(loggerlink::CmdLitIdentite);
    const int32_t length = loggerlink::LongueurReponse(loggerlink::CmdLitIdentite);
    loggerlink::TamponEntete buffer{};
    SideBySide(
        state, "multiusb_per_second",
        [&] {
            usb.UsbWrite(frame);
            benchmark::DoNotOptimize(usb.UsbRead(length, QString(), false));
            return !etat.TimeOut;
        },
        "envoi_entete_per_second",
        [&] { return commandes.Envoi_Entete(loggerlink::CmdLitIdentite, buffer, false); });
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

BENCHMARK(LinkAndBare)->UseRealTime();
BENCHMARK(HeaderExchanges)->UseRealTime();
BENCHMARK(TextLookup);

} // namespace

int main(int argc, char** argv)
{
    bench::RateReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    const double throughLink = reporter.Counter("LinkAndBare/real_time", "link_per_second");
    const double bare = reporter.Counter("LinkAndBare/real_time", "bare_per_second");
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
