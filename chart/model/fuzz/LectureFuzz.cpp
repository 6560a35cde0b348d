// libFuzzer target: any bytes as a recording file, read by the chart's reading rules as a
// file alone on the chart and as one of several. Beyond a crash or a sanitizer report, a
// finding is a reading that breaks what it promises: every pressure point has its own
// label, in order, that is bytes of the file; every flow point has the label of a pressure
// point at its time; every time lies within the smallest and largest time read.
#include "chart/model/LectureEnregistrement.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

const std::string& Chemin()
{
    static const std::string chemin =
        (std::filesystem::temp_directory_path() / ("fuzz-lecture-" + std::to_string(getpid()) + ".txt"))
            .string();
    return chemin;
}

void Verifie(bool vrai)
{
    if (!vrai)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    std::FILE* f = std::fopen(Chemin().c_str(), "wb");
    Verifie(f != nullptr && std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
    for (const bool seulePaire : {true, false}) {
        chart::LecteurEnregistrement lecteur;
        Verifie(lecteur.Ouvre(Chemin()));
        const chart::DonneesFichier d = lecteur.LitDonnees({2.0, 60.0}, seulePaire, [](uint64_t) {});
        const chart::Points& p = d.pression;
        Verifie(d.etiquettes.Nombre() == p.Nombre() && p.y.size() == p.Nombre() && p.etiquette.empty());
        for (size_t i = 0; i < p.Nombre(); ++i) {
            Verifie(p.x[i] >= d.mini && p.x[i] <= d.maxi);
            Verifie(octets.find(d.etiquettes.Texte(p.Etiquette(i))) != std::string_view::npos);
        }
        for (size_t i = 0; i < d.debit.Nombre(); ++i) {
            const uint32_t e = d.debit.etiquette[i];
            Verifie(e < p.Nombre() && p.x[e] == d.debit.x[i]);
        }
    }
    return 0;
}
