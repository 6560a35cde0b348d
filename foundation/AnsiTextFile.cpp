/*
 * Collects encoded text in memory and writes it to a file in large blocks, keeping track of where
 * the last whole line ends. Bytes reach the file when the buffer fills or at close(). A failed
 * write cuts the file back to that line end and marks the writer as failed until the next open().
 * Callers can therefore write without checking each call and take the verdict from close().
 */
#include "foundation/AnsiTextFile.h"

#include "foundation/Windows1252.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ansi {

namespace {
constexpr std::string_view lineEnd = "\r\n";
// A threshold of 65536 bytes, not a limit: a longer piece is appended whole and then flushed.
constexpr size_t bufferSize = 1 << 16;
} // namespace

// The result is lost here; a caller who needs it calls close() first.
TextFileWriter::~TextFileWriter()
{
    close();
}

bool TextFileWriter::open(const QString& path, Mode mode)
{
    close();
    failed_ = false;
    buffer_.clear();
    buffer_.reserve(bufferSize);
    lines_ = 0;
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Create ? O_TRUNC : O_APPEND);
    fd_ = ::open(name.constData(), flags, 0666);
    if (fd_ < 0)
        return false;
    // O_APPEND places the writes by itself, but the line tracking needs the starting length. Where
    // seeking fails, counting starts at 0.
    const off_t end = mode == Mode::Append ? ::lseek(fd_, 0, SEEK_END) : 0;
    offset_ = end < 0 ? 0 : end;
    // An appended file keeps what it held, whole lines or not.
    lastLineEnd_ = offset_;
    return true;
}

void TextFileWriter::writeBytes(std::string_view bytes)
{
    if (!good() || bytes.empty())
        return;
    buffer_.append(bytes);
    if (buffer_.size() >= bufferSize)
        flush();
}

void TextFileWriter::write(QStringView text)
{
    const QByteArray bytes = encode(text);
    writeBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void TextFileWriter::writeLine(QStringView text)
{
    write(text);
    writeBytes(lineEnd);
}

void TextFileWriter::writeLineBytes(std::string_view bytes)
{
    writeBytes(bytes);
    writeBytes(lineEnd);
}

bool TextFileWriter::flush()
{
    if (!good())
        return false;
    std::string_view rest = buffer_;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        // An interrupted call has written nothing and is repeated. A result of 0 ends the loop,
        // which might otherwise never finish.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const std::string_view written = rest.substr(0, static_cast<size_t>(n));
        const auto last = written.rfind('\n');
        // With offset_ at 100 and ten bytes written whose last line feed is at index 6,
        // lastLineEnd_ becomes 107 and offset_ 110; a failure after that cuts three bytes.
        if (last != std::string_view::npos) {
            lines_ += std::count(written.begin(), written.end(), '\n');
            lastLineEnd_ = offset_ + static_cast<int64_t>(last) + 1;
        }
        offset_ += n;
        rest.remove_prefix(static_cast<size_t>(n));
    }
    const bool complete = rest.empty();
    // Emptied on failure too, so the unwritten rest is dropped and not tried again.
    buffer_.clear();
    if (!complete)
        fail();
    return complete;
}

void TextFileWriter::fail()
{
    failed_ = true;
    // Cut a line that reached the file only in part; a device that cannot be cut is left.
    if (offset_ > lastLineEnd_)
        (void)::ftruncate(fd_, lastLineEnd_);
}

// False also when no file is open, so a second call does not repeat the first one's success.
bool TextFileWriter::close()
{
    if (fd_ < 0)
        return false;
    flush();
    const bool closed = ::close(fd_) == 0;
    // Reset even if closing failed, so the descriptor is not closed twice.
    fd_ = -1;
    return closed && !failed_;
}

bool writeLines(const QString& path, TextFileWriter::Mode mode, const QStringList& lines)
{
    TextFileWriter file(path, mode);
    for (const QString& line : lines) {
        file.writeLine(line);
    }
    return file.close();
}

} // namespace ansi
