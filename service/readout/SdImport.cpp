/*
 * Copies the chosen files through one shared block into the destination. The first failure ends
 * the copying and its path is kept as the result.
 */
#include "service/readout/SdImport.h"

#include "foundation/AnsiTextFile.h"
#include "foundation/RegularFile.h"

#include <QFile>
#include <vector>

namespace service {

namespace {

constexpr std::size_t kTailleBloc = 1 << 16;

} // namespace

// One match refuses the whole choice, and a folder name in the path counts as well.
bool ChoixSDRefuse(const QStringList& chemins)
{
    for (const QString& c : chemins) {
        if (c.contains(QStringLiteral("STARTLOG"), Qt::CaseSensitive))
            return true;
    }
    return false;
}

JoinResult JoindreFichiers(const QStringList& sources, const QString& destination)
{
    JoinResult r;
    ansi::TextFileWriter sortie;
    if (!sortie.open(destination, ansi::TextFileWriter::Mode::Create)) {
        r.fautif = destination;
        return r;
    }
    std::vector<char> bloc(kTailleBloc);
    for (const QString& source : sources) {
        regularfile::File entree(QFile::encodeName(source).toStdString());
        if (!entree.isOpen()) {
            r.fautif = source;
            break;
        }
        // A positive count is data, 0 is the end of the file and a negative count is a read error,
        // told apart after the loop.
        int64_t lus = 0;
        while ((lus = entree.read(bloc.data(), bloc.size())) > 0)
            sortie.writeBytes(std::string_view(bloc.data(), static_cast<std::size_t>(lus)));
        if (lus < 0) {
            r.fautif = source;
            break;
        }
    }
    // Write failures are asked for only here, at the close; a source that failed earlier stays the
    // one reported.
    const bool ecrit = sortie.close();
    if (r.fautif.isEmpty() && !ecrit)
        r.fautif = destination;
    r.reussi = r.fautif.isEmpty();
    if (!r.reussi)
        QFile::remove(destination);
    return r;
}

} // namespace service
