#pragma once
// A file read once, front to back, through one buffer: the pieces between the bytes of a
// separator, without allocating per piece. A piece longer than the buffer grows it.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

class LecteurMorceaux {
public:
    LecteurMorceaux() = default;
    ~LecteurMorceaux();
    LecteurMorceaux(const LecteurMorceaux&) = delete;
    LecteurMorceaux& operator=(const LecteurMorceaux&) = delete;

    // False when the path names no regular file that can be opened.
    bool Ouvre(const std::string& chemin);
    bool Ouvert() const { return fichier_ != nullptr; }

    uint64_t Taille() const { return taille_; }
    // Bytes handed out so far, separators included.
    uint64_t Consommes() const { return consommes_; }

    // The next piece, up to the next separator (left out) or the end of the file; no value
    // once nothing is left, so a file ending with a separator gives no empty last piece.
    // The view lasts until the next call.
    std::optional<std::string_view> Suivant(char separateur);

    // Whether the rest of the file holds the byte, without consuming anything: the file is
    // looked through up to its first occurrence, then read on from where it was.
    bool Contient(char octet);

    // A read failed: what was handed out is all there is, and it may not be the whole file.
    bool Erreur() const { return erreur_; }

private:
    bool Remplit();

    std::FILE* fichier_ = nullptr;
    uint64_t taille_ = 0;
    uint64_t consommes_ = 0;
    std::vector<char> tampon_;
    size_t debut_ = 0;
    size_t fin_ = 0;
    bool finFichier_ = false;
    bool erreur_ = false;
};

} // namespace chart
