// Loading and first render of two recordings by the chart window, against kst2 and
// gnuplot drawing the same numbers, beside the window's own figures with a recording of
// no point, so that what the points cost shows. Every program runs as a child process so
// that its wall time and peak memory are its own; each figure is the median of five runs.
// Then the csv export and the selection saving of the visible half of the million-line
// recording, against awk filtering the same lines.
//
//   tavro_chart_bench             generates the recordings, times everything, prints the ratios
//                                 and whether they meet their aims
//   tavro_chart_bench --load F    (child) loads F in the window and renders it to an image
//   tavro_chart_bench --export F  (child) loads F, zooms to its second half, exports it
#include "chart/model/RecordingReader.h"
#include "chart/window/Trace.h"

#include "foundation/ProgramFolder.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <qcustomplot.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::control;

constexpr int kRepetitions = 5;

// The middle value of the repetitions.
double Milieu(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs[valeurs.size() / 2];
}

double Secondes(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The window's whole work on one file, as "Voir les valeurs" and the open button do it.
int Charge(int argc, char** argv, const char* fichier)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto debut = std::chrono::steady_clock::now();
    chart::Trace t(chart::ChartContext{"Français", 1, "Tavro", false});
    t.ouvre(QFileInfo(fichier).fileName());
    const auto charge = std::chrono::steady_clock::now();
    const QImage image = control<QCustomPlot>(t, "TChart1")->toPixmap(1200, 600).toImage();
    const auto rendu = std::chrono::steady_clock::now();
    std::fprintf(stderr, "    in process: load %.3f s, render %.3f s, %zu points in series 0\n",
                 Secondes(charge - debut), Secondes(rendu - charge),
                 t.Modele().Nombre() ? t.Modele().Series()[0].points.Nombre() : 0);
    return image.isNull() ? 1 : 0;
}

double MioMax()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The export and the selection of the visible half, each the median of five in-process
// runs, with the growth of the peak memory over the loaded chart.
int Exporte(int argc, char** argv, const char* fichier)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScriptedUi ui;
    chart::Trace t(chart::ChartContext{"Français", 1, "Tavro", false});
    t.ouvre(QFileInfo(fichier).fileName());
    const QCPRange tout = control<QCustomPlot>(t, "TChart1")->xAxis->range();
    control<QCustomPlot>(t, "TChart1")->xAxis->setRange(tout.center(), tout.upper);
    const double avant = MioMax();
    const QString dossier = QFileInfo(fichier).absolutePath();
    int statut = 0;
    for (const auto& [nom, bouton, sortie] :
         {std::tuple{"csv export", control<QPushButton>(t, "Export"), dossier + "/moitie.csv"},
          std::tuple{"selection", control<QPushButton>(t, "EnregistrerSelection"),
                     dossier + "/moitie-selection.txt"}}) {
        std::vector<double> s;
        for (int i = 0; i < kRepetitions; ++i) {
            ui.fichiersAEnregistrer.push_back(sortie);
            const auto debut = std::chrono::steady_clock::now();
            bouton->click();
            s.push_back(Secondes(std::chrono::steady_clock::now() - debut));
        }
        const bool ok = ui.messages.empty() && t.windowTitle() == sortie;
        statut |= ok ? 0 : 1;
        std::fprintf(stderr, "    %-10s of the visible half: %.3f s, %.1f MB written%s\n", nom, Milieu(s),
                     static_cast<double>(QFileInfo(sortie).size()) / 1e6, ok ? "" : "  (failed)");
    }
    std::fprintf(stderr, "    peak memory: +%.1f MiB over the loaded chart (%.1f MiB)\n", MioMax() - avant,
                 avant);
    return statut;
}

std::string DateTexte(long long secondes)
{
    const std::time_t s = static_cast<std::time_t>(secondes);
    std::tm tm{};
    gmtime_r(&s, &tm);
    char t[32];
    std::strftime(t, sizeof t, "%d/%m/%Y %H:%M:%S", &tm);
    return t;
}

struct Fichiers {
    std::string recording; // the window's input
    std::string colonnes;  // kst2: time, raw, pressure, whitespace-separated
    std::string points;    // gnuplot: the recording with "." decimals
};

// A recording in the read-out's format: one pressure line a second, one pulse line after
// every ten, "," decimals; stops before maxOctets or after records pressure records.
Fichiers Genere(const fs::path& dossier, const std::string& nom, long records, uint64_t maxOctets)
{
    Fichiers f{(dossier / (nom + ".txt")).string(), (dossier / (nom + ".dat")).string(),
               (dossier / (nom + ".gp.txt")).string()};
    std::FILE* rec = std::fopen(f.recording.c_str(), "wb");
    std::FILE* col = std::fopen(f.colonnes.c_str(), "wb");
    std::FILE* gp = std::fopen(f.points.c_str(), "wb");
    uint64_t taille = 0;
    auto ecrit = [&](const std::string& ligne) {
        std::fputs(ligne.c_str(), rec);
        taille += ligne.size();
        std::string point = ligne;
        std::replace(point.begin(), point.end(), ',', '.');
        std::fputs(point.c_str(), gp);
    };
    ecrit("Temps;Date Heure;Valeur;Pression;bar;comptage;M3/sec.\r\n");
    const long long t0 = 1700000000;
    char ligne[160];
    for (long i = 0; i < records; ++i) {
        const long long s = t0 + i;
        const int brut = 300 + static_cast<int>((i * 37) % 400);
        const double p = brut * 0.0123456;
        const std::string d = DateTexte(s);
        std::snprintf(ligne, sizeof ligne, "%lld000;%s:000;%d;%.5f;;0;\r\n", s, d.c_str(), brut, p);
        for (char* c = ligne; *c; ++c)
            if (*c == '.')
                *c = ',';
        if (taille + std::strlen(ligne) > maxOctets)
            break;
        ecrit(ligne);
        std::fprintf(col, "%lld000 %d %.5f\n", s, brut, p);
        if (i % 10 == 9) {
            std::snprintf(ligne, sizeof ligne, "%lld500;%s:500;%d;%.5f;;0,5 ;\r\n", s, d.c_str(), brut, p);
            for (char* c = ligne; *c; ++c)
                if (*c == '.')
                    *c = ',';
            if (taille + std::strlen(ligne) > maxOctets)
                break;
            ecrit(ligne);
            std::fprintf(col, "%lld500 %d %.5f\n", s, brut, p);
        }
    }
    std::fclose(rec);
    std::fclose(col);
    std::fclose(gp);
    return f;
}

struct Mesure {
    double secondes = 0;
    double mio = 0; // peak resident memory
    bool ok = true;
};

Mesure Lance(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout); // a child must not write the parent's buffered output again
    const auto debut = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int statut = 0;
    rusage usage{};
    wait4(pid, &statut, 0, &usage);
    Mesure m;
    m.secondes = Secondes(std::chrono::steady_clock::now() - debut);
    m.mio = static_cast<double>(usage.ru_maxrss) / 1024.0;
    m.ok = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    return m;
}

Mesure Mediane(const std::vector<std::string>& arguments)
{
    std::vector<Mesure> m;
    for (int i = 0; i < kRepetitions; ++i)
        m.push_back(Lance(arguments));
    std::vector<double> s, r;
    bool ok = true;
    for (const Mesure& x : m) {
        s.push_back(x.secondes);
        r.push_back(x.mio);
        ok = ok && x.ok;
    }
    return {Milieu(s), Milieu(r), ok};
}

bool Present(const char* programme)
{
    const std::string commande = std::string("command -v ") + programme + " >/dev/null 2>&1";
    return std::system(commande.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--load")
        return Charge(argc, argv, argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--export")
        return Exporte(argc, argv, argv[2]);

    const fs::path dossier = fs::temp_directory_path() / ("tavro-chart-bench-" + std::to_string(getpid()));
    fs::create_directories(dossier);
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    for (const char* nom : {"config.xml", "Norvane.TEE"})
        fs::copy_file(bin / nom, dossier / nom, fs::copy_options::overwrite_existing);
    setenv("TAVRO_PROGRAM_DIR", dossier.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // The window with a recording of its header alone: everything but the points.
    const Fichiers vide = Genere(dossier, "empty", 0, UINT64_MAX);
    const Mesure fenetre = Mediane({bin / "tavro_chart_bench", "--load", vide.recording});
    std::printf("== empty window: %.3f s  %6.1f MiB%s\n", fenetre.secondes, fenetre.mio,
                fenetre.ok ? "" : "  (failed)");

    const bool kst = Present("kst2");
    const bool gnuplot = Present("gnuplot");
    const bool awk = Present("awk");
    if (!kst || !gnuplot)
        std::printf("peers missing (run scripts/install-deps.sh bench-peers):%s%s\n", kst ? "" : " kst2",
                    gnuplot ? "" : " gnuplot");

    // The aims: the time against kst2's and the memory against gnuplot's, on the recording
    // just below the thinning size; none on the million, which is to stay as it was.
    struct Cas {
        const char* nom;
        long records;
        uint64_t octets;
        double aimTempsKst;
        double aimMemoireGnuplot;
    };
    const Cas cas[] = {{"million", 1'000'000, UINT64_MAX, 0, 0},
                       {"below-thinning", 10'000'000, 19'900'000, 0.25, 1.10}};
    int statut = 0;
    for (const Cas& c : cas) {
        const Fichiers f = Genere(dossier, c.nom, c.records, c.octets);
        chart::RecordingReader lecteur;
        const size_t points =
            lecteur.Ouvre(f.recording) ? lecteur.LitDonnees({}, true, nullptr).pression.Nombre() : 0;
        std::printf("== %s: %.1f MB, %zu points drawn\n", c.nom,
                    static_cast<double>(fs::file_size(f.recording)) / 1e6, points);
        std::fflush(stdout);
        const Mesure nous = Mediane({bin / "tavro_chart_bench", "--load", f.recording});
        std::printf("  tavro   %.3f s  %6.1f MiB%s   the points: +%.1f MiB over the empty window, %.0f bytes "
                    "a point\n",
                    nous.secondes, nous.mio, nous.ok ? "" : "  (failed)", nous.mio - fenetre.mio,
                    (nous.mio - fenetre.mio) * 1024 * 1024 /
                        static_cast<double>(std::max<size_t>(points, 1)));
        statut |= nous.ok ? 0 : 1;
        auto compare = [&](const char* qui, const Mesure& m, double aimTemps, double aimMemoire) {
            const double temps = nous.secondes / m.secondes;
            const double memoire = nous.mio / m.mio;
            std::printf("  %-7s %.3f s  %6.1f MiB%s   ratio tavro/%s: time %.2f, memory %.2f", qui,
                        m.secondes, m.mio, m.ok ? "" : "  (failed)", qui, temps, memoire);
            if (aimTemps > 0)
                std::printf("   (aim: time at most %.2f: %s)", aimTemps,
                            temps <= aimTemps ? "met" : "MISSED");
            if (aimMemoire > 0)
                std::printf("   (aim: memory at most %.2f: %s)", aimMemoire,
                            memoire <= aimMemoire ? "met" : "MISSED");
            std::printf("\n");
        };
        if (kst) {
            const std::string png = (dossier / (std::string(c.nom) + "-kst.png")).string();
            compare("kst2", Mediane({"kst2", f.colonnes, "-x", "1", "-y", "3", "--png", png}), c.aimTempsKst,
                    0);
        }
        if (gnuplot) {
            const std::string png = (dossier / (std::string(c.nom) + "-gnuplot.png")).string();
            const std::string script = "set terminal png size 1200,600; set output '" + png +
                                       "'; set datafile separator ';'; plot '" + f.points +
                                       "' using 1:4 with lines notitle";
            compare("gnuplot", Mediane({"gnuplot", "-e", script}), 0, c.aimMemoireGnuplot);
        }
        if (c.records == 1'000'000) {
            std::printf("== %s: export of the visible half\n", c.nom);
            std::fflush(stdout);
            statut |= Lance({bin / "tavro_chart_bench", "--export", f.recording}).ok ? 0 : 1;
            if (awk) {
                // The same lines picked by their time and cut to three columns, for scale.
                // The middle of the time axis: the first line to the last, a pulse at 500 ms.
                const double premier = 1700000000000.0;
                const double dernier = (1700000000.0 + static_cast<double>(c.records - 1)) * 1000 + 500;
                char milieu[32];
                std::snprintf(milieu, sizeof milieu, "%.0f", (premier + dernier) / 2);
                const std::string programme =
                    std::string("$1 >= ") + milieu + " { print $2 \";\" $4 \";\" $6 \";\" }";
                const std::string sortie = (dossier / "moitie-awk.csv").string();
                const std::string commande =
                    "awk -F';' '" + programme + "' '" + f.recording + "' > '" + sortie + "'";
                const Mesure m = Mediane({"sh", "-c", commande});
                std::printf("  awk     %.3f s  %6.1f MiB   (the same filter on the same file)\n", m.secondes,
                            m.mio);
            }
        }
        std::fflush(stdout);
    }
    fs::remove_all(dossier);
    return statut;
}
