/*
 * Picks the folder for the device sockets and creates or checks it, throwing when its type, owner
 * or mode is unsuitable.
 */
#include "simulator/server/DeviceFolder.h"

#include "platform/deviceio/DriverProtocol.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

std::string resolveDeviceDir(const std::optional<std::string>& given)
{
    // An empty path counts as none given.
    return given && !given->empty() ? *given : driver::DeviceFolder();
}

void prepareDeviceDir(const std::string& dir)
{
    // An existing folder is no error here; it faces the same checks as a new one.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create the device folder " + dir + ": " + std::strerror(errno));
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0)
        throw std::runtime_error("cannot examine the device folder " + dir + ": " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        throw std::runtime_error("the device folder " + dir + " is not a directory");
    if (st.st_uid != geteuid())
        throw std::runtime_error("the device folder " + dir + " belongs to another user");
    // Reading by others is tolerated: 0755 passes, 0775 does not.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        throw std::runtime_error("the device folder " + dir + " is writable by other users");
}

} // namespace sim
