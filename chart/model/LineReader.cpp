#include "chart/model/LineReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace chart {

namespace {

static_assert(kTailleTampon >= kTailleTamponMini, "a whole line and its line end fit in the buffer");
constexpr uint64_t kPremiereLecture = 64 * 1024;

constexpr char kCR = '\r';
constexpr char kLF = '\n';

// The index of the first CR or LF of the n bytes, n when there is none. The bytes are
// looked through in windows that double in size: a line is found in the first one, and a
// file without line ends goes by at the speed of memchr.
size_t PremiereFin(const char* octets, size_t n)
{
    size_t debut = 0;
#if defined(__SSE2__)
    // A recording's line ends within its first 128 bytes: those are looked at sixteen at a
    // time, for CR and LF at once, and the windows take over past them.
    const __m128i cr = _mm_set1_epi8(kCR);
    const __m128i lf = _mm_set1_epi8(kLF);
    for (; debut + 16 <= n && debut < 128; debut += 16) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(octets + debut));
        const auto fins = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(m, cr), _mm_cmpeq_epi8(m, lf))));
        if (fins)
            return debut + static_cast<size_t>(std::countr_zero(fins));
    }
#endif
    for (size_t fenetre = 128; debut < n; debut += fenetre, fenetre *= 2) {
        const char* p = octets + debut;
        const size_t taille = std::min(fenetre, n - debut);
        const void* lf = std::memchr(p, kLF, taille);
        const size_t avantLf = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : taille;
        if (const void* cr = std::memchr(p, kCR, avantLf))
            return debut + static_cast<size_t>(static_cast<const char*>(cr) - p);
        if (lf)
            return debut + avantLf;
    }
    return n;
}

} // namespace

bool LineReader::Ouvre(const std::string& chemin, size_t tailleTampon)
{
    if (!fichier_.open(chemin))
        return false;
    Prepare(tailleTampon);
    return true;
}

bool LineReader::Ouvre(const LineReader& autre, size_t tailleTampon)
{
    if (!fichier_.open(autre.fichier_))
        return false;
    Prepare(tailleTampon);
    return true;
}

void LineReader::Prepare(size_t tailleTampon)
{
    // Left uninitialised: memory comes to the buffer as it is read into.
    tailleTampon_ = std::max(tailleTampon, kTailleTamponMini);
    tampon_.reset(new char[tailleTampon_]);
    Plage(0, UINT64_MAX);
}

void LineReader::Plage(uint64_t debut, uint64_t fin)
{
    position_ = debut;
    limite_ = fin;
    lus_ = 0;
    consommes_ = 0;
    debut_ = fin_ = 0;
    finFichier_ = erreur_ = resteLigne_ = false;
}

uint64_t LineReader::DebutDeLigne(uint64_t position) const
{
    char octets[4096];
    bool finTrouvee = false;
    for (uint64_t p = position; p < fichier_.size();) {
        const int64_t lus = fichier_.readAt(octets, sizeof octets, p);
        if (lus <= 0)
            break;
        for (int64_t i = 0; i < lus; ++i, ++p) {
            const bool finLigne = octets[i] == kCR || octets[i] == kLF;
            if (finTrouvee && !finLigne)
                return p;
            finTrouvee = finTrouvee || finLigne;
        }
        if (!finTrouvee && p - position > kLongueurMaxiLigne + 1)
            break;
    }
    return fichier_.size();
}

bool LineReader::Remplit()
{
    if (finFichier_ || !fichier_.isOpen())
        return false;
    if (debut_ > 0) {
        std::memmove(tampon_.get(), tampon_.get() + debut_, fin_ - debut_);
        fin_ -= debut_;
        debut_ = 0;
    }
    // The first read takes kPremiereLecture bytes and each one after it as many as all
    // before, up to the buffer's room: a short file, or the first line of one read by
    // blocks, fills little of it, and the bytes read so far always end at a power of two.
    const uint64_t reste = limite_ > position_ ? limite_ - position_ : 0;
    const uint64_t voulus = std::max<uint64_t>(lus_, kPremiereLecture);
    const auto place = static_cast<size_t>(std::min({uint64_t{tailleTampon_ - fin_}, reste, voulus}));
    const int64_t lus = place ? fichier_.readAt(tampon_.get() + fin_, place, position_) : 0;
    if (lus <= 0) {
        finFichier_ = true;
        erreur_ = lus < 0;
        return false;
    }
    fin_ += static_cast<size_t>(lus);
    position_ += static_cast<uint64_t>(lus);
    lus_ += static_cast<uint64_t>(lus);
    return true;
}

void LineReader::Consomme(size_t fin)
{
    consommes_ += fin - debut_;
    debut_ = fin;
}

size_t LineReader::ApresFin(size_t longueur)
{
    if (debut_ + longueur + 1 == fin_)
        Remplit();
    const size_t fin = debut_ + longueur;
    const char autre = tampon_[fin] == kCR ? kLF : kCR;
    return fin + 1 < fin_ && tampon_[fin + 1] == autre ? fin + 2 : fin + 1;
}

std::optional<std::string_view> LineReader::Suivante()
{
    // The rest of a line handed out as too long, up to and with its line end.
    while (resteLigne_) {
        const size_t i = debut_ + PremiereFin(tampon_.get() + debut_, fin_ - debut_);
        Consomme(i);
        if (i < fin_) {
            Consomme(ApresFin(0));
            resteLigne_ = false;
        } else if (!Remplit()) {
            return std::nullopt;
        }
    }
    // What is kept of a line is at most kLongueurMaxiLigne bytes and its line end's first
    // byte: each refill has room.
    size_t cherche = debut_;
    for (;;) {
        const size_t i = cherche + PremiereFin(tampon_.get() + cherche, fin_ - cherche);
        if (i - debut_ > kLongueurMaxiLigne) {
            // Handed out at once: a reader that stops at it reads no further.
            Consomme(i);
            resteLigne_ = true;
            return std::string_view();
        }
        if (i < fin_) {
            const size_t longueur = i - debut_;
            const size_t suite = ApresFin(longueur);
            const std::string_view ligne(tampon_.get() + debut_, longueur);
            Consomme(suite);
            return ligne;
        }
        const size_t vu = fin_ - debut_;
        if (!Remplit()) {
            if (fin_ == debut_)
                return std::nullopt;
            const std::string_view ligne(tampon_.get() + debut_, fin_ - debut_);
            Consomme(fin_);
            return ligne;
        }
        cherche = debut_ + vu;
    }
}

} // namespace chart
