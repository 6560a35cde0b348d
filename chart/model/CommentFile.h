#pragma once
// Where the comment of a recording lives: the program folder, "/", the recording's file
// name (without folder) up to its first ".", then ".cmt". A name without "." is taken
// whole. And the comment read back from that file.
#include <cstddef>
#include <optional>
#include <string>

namespace chart {

// Empty when nomEnregistrement is empty.
std::string CommentFileName(const std::string& dossierProgramme, const std::string& nomEnregistrement);

// A comment is a few lines; a longer file is read up to this many bytes.
inline constexpr size_t kTailleMaxCommentaires = 64 * 1024;

// The comment a comment file holds, bytes as in the file: "" when its first line is
// empty (an empty file included), else the whole file without the line end written after
// the comment. No value when the path names no regular file that can be opened; a missing
// file is not created.
std::optional<std::string> LitCommentaires(const std::string& chemin);

} // namespace chart
