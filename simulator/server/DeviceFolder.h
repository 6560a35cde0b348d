#pragma once
// The folder the driver's sockets live in, and the checks that keep other users out.
#include <optional>
#include <string>

namespace sim {

// The given folder, else the one the device I/O layer looks in.
std::string resolveDeviceDir(const std::optional<std::string>& given);

// Creates the folder 0700 when it is missing. Throws std::runtime_error when it is not
// a directory of ours (a symbolic link counts as not ours) or others may write into it.
void prepareDeviceDir(const std::string& dir);

} // namespace sim
