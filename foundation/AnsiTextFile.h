#pragma once
// Writes a text file in the ANSI code page with CR LF line ends, buffered, and tells at the
// end whether every byte reached the file: a short write on a full disk is a failure, never
// a file silently cut. After a failed write the file ends at its last whole line (what
// reached the disk before it stays) and nothing more is written.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

namespace ansi {

class TextFileWriter {
public:
    enum class Mode { Create, Append };

    TextFileWriter() = default;
    TextFileWriter(const QString& path, Mode mode) { open(path, mode); }
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Create empties an existing file; Append adds at its end (and creates it when missing).
    bool open(const QString& path, Mode mode);
    bool isOpen() const { return fd_ >= 0; }

    // Text is encoded to the code page; bytes are written as they are.
    void write(QStringView text);
    void writeBytes(std::string_view bytes);
    void writeLine(QStringView text);
    void writeLineBytes(std::string_view bytes);

    // Sends what is buffered to the file now; false once a write failed.
    bool flush();

    // False once a write failed; a buffered write can fail lines after the one that filled
    // the buffer, so callers that must stop at once ask after each line.
    bool good() const { return fd_ >= 0 && !failed_; }
    // Whole lines this writer put into the file so far (all of them once closed).
    int64_t linesWritten() const { return lines_; }

    // Flushes and closes; true when the file was open and every write and the close succeeded.
    bool close();

private:
    void fail();

    int fd_ = -1;
    bool failed_ = false;
    std::string buffer_;
    int64_t offset_ = 0;      // where the next flushed byte goes
    int64_t lastLineEnd_ = 0; // just past the last line end that reached the file
    int64_t lines_ = 0;
};

// Every line, each followed by CR LF; true when the file holds them all.
bool writeLines(const QString& path, TextFileWriter::Mode mode, const QStringList& lines);

} // namespace ansi
