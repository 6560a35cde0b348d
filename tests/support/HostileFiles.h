#pragma once
// Files that a careless reader hangs on or reads without end: names that lead to no
// regular file, and a huge sparse file without line ends. Plain C++.
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

enum class NonRegular {
    Pipe,          // nobody writes to it: a blocking open waits for ever
    LinkToDevZero, // zero bytes without end
    Folder,
};
inline constexpr NonRegular kNonRegular[] = {NonRegular::Pipe, NonRegular::LinkToDevZero, NonRegular::Folder};

inline const char* kindName(NonRegular kind)
{
    switch (kind) {
    case NonRegular::Pipe:
        return "pipe";
    case NonRegular::LinkToDevZero:
        return "link to /dev/zero";
    case NonRegular::Folder:
        return "folder";
    }
    return "";
}

// Makes path that kind of entry; false when it could not.
inline bool makeNonRegular(NonRegular kind, const std::string& path)
{
    switch (kind) {
    case NonRegular::Pipe:
        return mkfifo(path.c_str(), 0600) == 0;
    case NonRegular::LinkToDevZero:
        return symlink("/dev/zero", path.c_str()) == 0;
    case NonRegular::Folder:
        return mkdir(path.c_str(), 0700) == 0;
    }
    return false;
}

inline constexpr uint64_t kSparseSize = uint64_t{3} << 30;

// head, then zero bytes (a hole that takes no disk) up to size, then tail.
inline bool writeSparseFile(const std::string& path, std::string_view head, uint64_t size,
                            std::string_view tail = {})
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                    ftruncate(fd, static_cast<off_t>(size)) == 0 &&
                    lseek(fd, 0, SEEK_END) == static_cast<off_t>(size) &&
                    ::write(fd, tail.data(), tail.size()) == static_cast<ssize_t>(tail.size());
    return ::close(fd) == 0 && ok;
}

// The most memory the process has held so far, in bytes.
inline uint64_t peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

} // namespace testsupport
