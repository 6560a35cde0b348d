#pragma once
// Where the comment of a recording lives: the program folder, "/", the recording's file
// name (without folder) up to its first ".", then ".cmt". A name without "." is taken
// whole.
#include <string>

namespace chart {

// Empty when nomEnregistrement is empty.
std::string NomCommentaires(const std::string& dossierProgramme, const std::string& nomEnregistrement);

} // namespace chart
