#pragma once
// A recording file, or a range of it, read once, front to back, through one fixed buffer,
// as lines. The chart's reading and the export both read through it, so both see the
// same lines.
//
// Rules:
// - A line ends at CR LF, LF CR, CR or LF, whichever comes first (a pair counts once);
//   the file's last line also ends at the end of the file, and a file ending with a line
//   end gives no empty line after it.
// - A line longer than kLongueurMaxiLigne bytes (far above any line of a recording) is
//   handed out empty, a line that no reader can use, as soon as it is too long; its bytes
//   are passed over without being kept (by the next call), so memory stays the same
//   whatever the file holds.
#include "foundation/RegularFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace chart {

inline constexpr size_t kLongueurMaxiLigne = 64 * 1024;
// The buffer's size unless told; the least a buffer may have holds a line too long and
// the byte after it, with room to read on.
inline constexpr size_t kTailleTampon = 1 << 20;
inline constexpr size_t kTailleTamponMini = 2 * kLongueurMaxiLigne + 2;

class LineReader {
public:
    // False when the path names no regular file that can be opened. The buffer holds
    // tailleTampon bytes, kTailleTamponMini at least.
    bool Ouvre(const std::string& chemin, size_t tailleTampon = kTailleTampon);
    // The file autre reads, read apart from it.
    bool Ouvre(const LineReader& autre, size_t tailleTampon);
    bool Ouvert() const { return fichier_.isOpen(); }

    uint64_t Taille() const { return fichier_.size(); }
    // Bytes handed out or passed over so far, line ends included, from the start of the
    // file or of the range.
    uint64_t Consommes() const { return consommes_; }

    // From here on the bytes debut to fin alone, read as if they were the whole file.
    // Read from a place where a line starts (DebutDeLigne), a range gives the very lines
    // the whole file gives there.
    void Plage(uint64_t debut, uint64_t fin);
    // The first place from position on where a line surely starts: just past the first
    // run of CR and LF bytes. The file's size when there is none, or when no line end
    // comes within a line's greatest length: the line there is too long to be read.
    uint64_t DebutDeLigne(uint64_t position) const;

    // The next line without its line end; no value once nothing is left. The view lasts
    // until the next call.
    std::optional<std::string_view> Suivante();

    // A read failed: what was handed out is all there is, and it may not be the whole file.
    bool Erreur() const { return erreur_; }

private:
    void Prepare(size_t tailleTampon);
    // Reads on; the bytes from debut_ on move to the start of the buffer.
    bool Remplit();
    // Hands out the bytes from debut_ to fin, moving past them.
    void Consomme(size_t fin);
    // Just past the line end at debut_ + longueur, whose second byte is read in when it
    // may still be in the file.
    size_t ApresFin(size_t longueur);

    regularfile::File fichier_;
    uint64_t position_ = 0; // in the file, of the next byte to read in
    uint64_t limite_ = UINT64_MAX;
    uint64_t lus_ = 0; // read in since the start of the range
    uint64_t consommes_ = 0;
    std::unique_ptr<char[]> tampon_;
    size_t tailleTampon_ = 0;
    size_t debut_ = 0;
    size_t fin_ = 0;
    bool finFichier_ = false;
    bool erreur_ = false;
    bool resteLigne_ = false; // the bytes up to the next line end belong to a line too long
};

} // namespace chart
