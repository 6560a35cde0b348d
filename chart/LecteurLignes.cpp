/*
 * Reads a file through one buffer in which debut_ to fin_ is the part read but not yet handed out.
 * Suivant searches that part for the separator and calls Remplit when it finds none; Remplit may
 * move or reallocate the buffer, which ends the life of earlier views.
 */
#include "chart/LecteurMorceaux.h"

#include <cstring>
#include <sys/stat.h>

namespace chart {

namespace {
constexpr size_t kTailleTampon = 1 << 20;
} // namespace

LecteurMorceaux::~LecteurMorceaux()
{
    if (fichier_)
        std::fclose(fichier_);
}

bool LecteurMorceaux::Ouvre(const std::string& chemin)
{
    fichier_ = std::fopen(chemin.c_str(), "rb");
    if (!fichier_)
        return false;
    struct stat etat {};
    if (fstat(fileno(fichier_), &etat) != 0 || !S_ISREG(etat.st_mode)) {
        std::fclose(fichier_);
        // The null pointer makes Ouvert answer false and keeps the destructor from closing the
        // file twice.
        fichier_ = nullptr;
        return false;
    }
    taille_ = static_cast<uint64_t>(etat.st_size);
    tampon_.resize(kTailleTampon);
    return true;
}

bool LecteurMorceaux::Remplit()
{
    if (finFichier_ || !fichier_)
        return false;
    if (debut_ > 0) {
        std::memmove(tampon_.data(), tampon_.data() + debut_, fin_ - debut_);
        fin_ -= debut_;
        debut_ = 0;
    }
    // Still full after the move, so one unfinished piece fills the whole buffer. Without more room
    // fread would be asked for 0 bytes, and its 0 would pass for the end of the file.
    if (fin_ == tampon_.size())
        tampon_.resize(tampon_.size() * 2);
    const size_t lus = std::fread(tampon_.data() + fin_, 1, tampon_.size() - fin_, fichier_);
    if (lus == 0) {
        finFichier_ = true;
        erreur_ = std::ferror(fichier_) != 0;
        return false;
    }
    fin_ += lus;
    return true;
}

std::optional<std::string_view> LecteurMorceaux::Suivant(char separateur)
{
    size_t cherche = debut_;
    for (;;) {
        if (const void* s = std::memchr(tampon_.data() + cherche, separateur, fin_ - cherche)) {
            const size_t p = static_cast<size_t>(static_cast<const char*>(s) - tampon_.data());
            const std::string_view morceau(tampon_.data() + debut_, p - debut_);
            consommes_ += p + 1 - debut_;
            debut_ = p + 1;
            return morceau;
        }
        // Remplit moves debut_, so the length already searched is kept rather than a position, and
        // the search resumes at the new bytes only.
        const size_t dejaVu = fin_ - debut_;
        if (!Remplit()) {
            if (fin_ == debut_)
                return std::nullopt;
            // The last piece has no separator to count: "ab;cd" cut at ";" brings consommes_ to 3,
            // then to 5.
            const std::string_view morceau(tampon_.data() + debut_, fin_ - debut_);
            consommes_ += fin_ - debut_;
            debut_ = fin_;
            return morceau;
        }
        cherche = debut_ + dejaVu;
    }
}

bool LecteurMorceaux::Contient(char octet)
{
    if (std::memchr(tampon_.data() + debut_, octet, fin_ - debut_))
        return true;
    if (finFichier_ || !fichier_)
        return false;
    const off_t position = ftello(fichier_);
    if (position < 0) {
        erreur_ = true;
        return false;
    }
    // A buffer apart leaves the unread bytes in tampon_ untouched; the seek below then puts the
    // file back where the next Remplit expects it.
    std::vector<char> vue(1 << 16);
    bool trouve = false;
    while (!trouve) {
        const size_t lus = std::fread(vue.data(), 1, vue.size(), fichier_);
        if (lus == 0) {
            erreur_ = std::ferror(fichier_) != 0;
            break;
        }
        trouve = std::memchr(vue.data(), octet, lus) != nullptr;
    }
    if (fseeko(fichier_, position, SEEK_SET) != 0)
        erreur_ = true;
    std::clearerr(fichier_);
    return trouve;
}

} // namespace chart
