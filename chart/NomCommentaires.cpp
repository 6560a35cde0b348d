/*
 * Builds the path of a recording's comment file and reads such a file, up to
 * kTailleMaxCommentaires bytes. A file that cannot be opened gives no value, while one with an
 * empty first line gives an empty text.
 */
#include "chart/NomCommentaires.h"

#include "chart/LecteurMorceaux.h"

namespace chart {

std::string NomCommentaires(const std::string& dossierProgramme, const std::string& nomEnregistrement)
{
    if (nomEnregistrement.empty())
        return {};
    // Both slashes count as folder marks: "C:\rec\a.b.txt" gives "a.cmt" in the program folder.
    const size_t barre = nomEnregistrement.find_last_of("/\\");
    std::string base = barre == std::string::npos ? nomEnregistrement : nomEnregistrement.substr(barre + 1);
    base = base.substr(0, base.find('.'));
    return dossierProgramme + "/" + base + ".cmt";
}

std::optional<std::string> LitCommentaires(const std::string& chemin)
{
    LecteurMorceaux fichier;
    if (!fichier.Ouvre(chemin))
        return std::nullopt;
    // The pieces between LFs, joined again: the file's last LF goes, and the CR before it.
    std::string texte;
    for (bool premiere = true; texte.size() < kTailleMaxCommentaires; premiere = false) {
        const std::optional<std::string_view> ligne = fichier.Suivant('\n');
        if (!ligne)
            break;
        // An empty first line, or one starting with a CR, makes the whole comment empty, whatever
        // follows it.
        if (premiere && ligne->substr(0, ligne->find('\r')).empty())
            return std::string();
        if (!premiere)
            texte += '\n';
        // Copied before the next Suivant ends the view. "ab", CR, LF, "cd", CR, LF comes out as
        // "ab", CR, LF, "cd".
        texte += *ligne;
    }
    if (texte.size() > kTailleMaxCommentaires)
        texte.resize(kTailleMaxCommentaires);
    else if (texte.ends_with('\r'))
        texte.pop_back();
    return texte;
}

} // namespace chart
