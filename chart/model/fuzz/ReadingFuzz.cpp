// libFuzzer target: any bytes as a recording file, read by the chart's reading rules as a
// file alone on the chart and as one of several. Beyond a crash or a sanitizer report, a
// finding is a reading that breaks what it promises: every pressure point has its own
// label, in order, that is bytes of the file; every flow point has the label of a pressure
// point at its time; every time lies within the smallest and largest time read. Repeated
// past the length that is read by several threads, the bytes must read the same on the
// calling thread alone.
#include "chart/model/RecordingReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::string Chemin(const char* quoi)
{
    static const std::string dossier = std::filesystem::temp_directory_path().string();
    return dossier + "/fuzz-lecture-" + std::to_string(getpid()) + "-" + quoi + ".txt";
}

void Verifie(bool vrai)
{
    if (!vrai)
        std::abort();
}

void Ecrit(const std::string& chemin, std::string_view octets)
{
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    Verifie(f != nullptr && std::fwrite(octets.data(), 1, octets.size(), f) == octets.size());
    std::fclose(f);
}

chart::FileData Lit(const std::string& chemin, bool seulePaire, unsigned ouvriers)
{
    chart::RecordingReader lecteur;
    Verifie(lecteur.Ouvre(chemin));
    lecteur.ChangeOuvriers(ouvriers);
    return lecteur.LitDonnees({2.0, 60.0}, seulePaire, [](uint64_t) {});
}

void VerifiePromesses(const chart::FileData& d, std::string_view octets)
{
    const chart::SeriesPoints& p = d.pression;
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

void VerifieMemes(const chart::FileData& a, const chart::FileData& b)
{
    Verifie(a.pression.x == b.pression.x && a.pression.y == b.pression.y && a.debit.x == b.debit.x &&
            a.debit.y == b.debit.y && a.debit.etiquette == b.debit.etiquette);
    Verifie(a.aDesDebits == b.aDesDebits && a.debitRetire == b.debitRetire && a.interrompue == b.interrompue);
    Verifie(a.mini == b.mini && a.maxi == b.maxi);
    Verifie(a.etiquettes.Nombre() == b.etiquettes.Nombre());
    for (uint32_t i = 0; i < a.etiquettes.Nombre(); i += 61)
        Verifie(a.etiquettes.Texte(i) == b.etiquettes.Texte(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    const std::string seul = Chemin("seul");
    Ecrit(seul, octets);
    for (const bool seulePaire : {true, false})
        VerifiePromesses(Lit(seul, seulePaire, 0), octets);

    // Repeated, a few bytes would make lines by the hundred thousand for nothing new.
    if (size < 32)
        return 0;
    std::string long_;
    while (long_.size() < (size_t{5} << 18))
        long_.append(octets);
    const std::string repete = Chemin("repete");
    Ecrit(repete, long_);
    for (const bool seulePaire : {true, false})
        VerifieMemes(Lit(repete, seulePaire, 4), Lit(repete, seulePaire, 0));
    return 0;
}
