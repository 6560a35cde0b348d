/*
 * Wraps one file descriptor that is kept only once fstat has shown a regular file behind it. Both
 * opens first release what was held, so a failed one leaves the object closed with its reason in
 * error(). The reads go through that descriptor, and readAll builds on them to load a whole file
 * within a size limit.
 */
#include "foundation/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

File::~File()
{
    close();
}

bool File::open(const std::string& path, int flags)
{
    close();
    error_.clear();
    // Without O_NONBLOCK, opening a pipe waits for its other end; O_NOCTTY keeps a terminal
    // from becoming ours.
    int fd = -1;
    // A signal may interrupt the call before it has done anything, so EINTR means trying again;
    // the reads below do the same.
    do
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    struct stat etat {};
    // The test is made on the open descriptor and not on the path, so it concerns the very file
    // that will be read, even if the name changes meanwhile.
    if (fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        error_ = "not a regular file";
        ::close(fd);
        return false;
    }
    // Reads of a regular file never wait anyway; the flag goes so that nothing later sees it.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<uint64_t>(etat.st_size);
    return true;
}

bool File::open(const File& other)
{
    // The other must be a different File: given itself, this would close it and then report "not
    // open".
    close();
    error_.clear();
    // The duplicate shares its file position with the original, so a read on one moves the other;
    // readAt is unaffected.
    const int fd = other.fd_ >= 0 ? ::fcntl(other.fd_, F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0) {
        error_ = other.fd_ >= 0 ? std::strerror(errno) : "not open";
        return false;
    }
    fd_ = fd;
    size_ = other.size_;
    return true;
}

void File::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

int64_t File::read(char* into, size_t n)
{
    if (fd_ < 0)
        return -1;
    ssize_t lus = -1;
    do
        lus = ::read(fd_, into, n);
    while (lus < 0 && errno == EINTR);
    return lus;
}

int64_t File::readAt(char* into, size_t n, uint64_t offset) const
{
    if (fd_ < 0)
        return -1;
    ssize_t lus = -1;
    do
        lus = ::pread(fd_, into, n, static_cast<off_t>(offset));
    while (lus < 0 && errno == EINTR);
    return lus;
}

Content readAll(const std::string& path, uint64_t limit)
{
    File f(path);
    if (!f.isOpen())
        return {std::nullopt, f.error()};
    const std::string tooLarge = "larger than " + std::to_string(limit) + " bytes";
    if (f.size() > limit)
        return {std::nullopt, tooLarge};
    constexpr uint64_t kBlock = 1 << 16;
    std::string bytes;
    for (;;) {
        const size_t used = bytes.size();
        // Asking for up to one byte past the limit is what reveals a file that has grown: with a
        // limit of 100, the first block is 101 bytes. As used never exceeds limit here, the block
        // is at least 1.
        const size_t block = static_cast<size_t>(std::min(kBlock, limit + 1 - used));
        bytes.resize(used + block);
        const int64_t lus = f.read(bytes.data() + used, block);
        if (lus < 0)
            return {std::nullopt, std::strerror(errno)};
        bytes.resize(used + static_cast<size_t>(lus));
        if (bytes.size() > limit)
            return {std::nullopt, tooLarge};
        // A read may return fewer bytes than asked, so only 0 marks the end.
        if (lus == 0)
            return {std::move(bytes), {}};
    }
}

} // namespace regularfile
