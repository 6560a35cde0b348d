#pragma once
// Opening a file that the user or a setting names. Whatever the name leads to (a pipe, a
// device, a folder, a link to any of them), the open never waits on it, and only a regular
// file is kept open: anything else counts as a file that cannot be opened, so no reader
// hangs on a pipe or reads a device without end. Plain C++.
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/types.h>

namespace regularfile {

class File {
public:
    File() = default;
    // flags as for open(2): O_RDONLY to read; O_WRONLY | O_CREAT | O_APPEND to make a file
    // exist or add to it.
    explicit File(const std::string& path, int flags = O_RDONLY) { open(path, flags); }
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // False when the name leads to nothing that opens, or to something else than a regular
    // file; error() then says which.
    bool open(const std::string& path, int flags = O_RDONLY);
    // The file another File has open, opened once more: the same file even when its name
    // has gone or leads elsewhere since. False when the other is not open.
    bool open(const File& other);
    bool isOpen() const { return fd_ >= 0; }

    // The length when it was opened.
    uint64_t size() const { return size_; }
    // Bytes read into `into`, at most n: 0 at the end of the file, -1 when the read failed.
    int64_t read(char* into, size_t n);
    // The same from the given offset, leaving the file's own position alone; several
    // threads may read one file so at once.
    int64_t readAt(char* into, size_t n, uint64_t offset) const;

    // Why the last open failed: the system's text, or "not a regular file".
    const std::string& error() const { return error_; }

private:
    void close();

    int fd_ = -1;
    uint64_t size_ = 0;
    std::string error_;
};

// The whole content of a regular file of at most limit bytes; the file is read to limit + 1
// bytes at most, so one that grows while it is read is refused too.
struct Content {
    std::optional<std::string> bytes;
    std::string error; // why there are none
};
Content readAll(const std::string& path, uint64_t limit);

} // namespace regularfile
