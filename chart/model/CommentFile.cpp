#include "chart/model/CommentFile.h"

#include "foundation/RegularFile.h"

namespace chart {

std::string CommentFileName(const std::string& dossierProgramme, const std::string& nomEnregistrement)
{
    if (nomEnregistrement.empty())
        return {};
    const size_t barre = nomEnregistrement.find_last_of("/\\");
    std::string base = barre == std::string::npos ? nomEnregistrement : nomEnregistrement.substr(barre + 1);
    base = base.substr(0, base.find('.'));
    return dossierProgramme + "/" + base + ".cmt";
}

std::optional<std::string> LitCommentaires(const std::string& chemin)
{
    regularfile::File fichier(chemin);
    if (!fichier.isOpen())
        return std::nullopt;
    // Never more than the longest comment kept, whatever the file holds; one byte more
    // tells whether the text goes on.
    std::string texte(kTailleMaxCommentaires + 1, '\0');
    size_t lus = 0;
    while (lus < texte.size()) {
        const int64_t n = fichier.read(texte.data() + lus, texte.size() - lus);
        if (n <= 0)
            break;
        lus += static_cast<size_t>(n);
    }
    texte.resize(lus);
    // An empty first line: the recording has no comment.
    if (texte.empty() || texte.front() == '\r' || texte.front() == '\n')
        return std::string();
    if (texte.size() > kTailleMaxCommentaires) {
        texte.resize(kTailleMaxCommentaires);
        return texte;
    }
    // The writer's last line end goes.
    if (texte.ends_with('\n'))
        texte.pop_back();
    if (texte.ends_with('\r'))
        texte.pop_back();
    return texte;
}

} // namespace chart
