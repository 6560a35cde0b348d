#include "chart/NomCommentaires.h"

namespace chart {

std::string NomCommentaires(const std::string& dossierProgramme, const std::string& nomEnregistrement)
{
    if (nomEnregistrement.empty())
        return {};
    const size_t barre = nomEnregistrement.find_last_of("/\\");
    std::string base = barre == std::string::npos ? nomEnregistrement : nomEnregistrement.substr(barre + 1);
    base = base.substr(0, base.find('.'));
    return dossierProgramme + "/" + base + ".cmt";
}

} // namespace chart
