#pragma once
// Writes a text file in the ANSI code page with CR LF line ends, buffered, and tells at the
// end whether every byte reached the file: a short write on a full disk is a failure, never
// a file silently cut.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdio>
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
    bool isOpen() const { return file_ != nullptr; }

    // Text is encoded to the code page; bytes are written as they are.
    void write(QStringView text);
    void writeBytes(std::string_view bytes);
    void writeLine(QStringView text);
    void writeLineBytes(std::string_view bytes);

    // Flushes and closes; true when the file was open and every write and the close succeeded.
    bool close();

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Every line, each followed by CR LF; true when the file holds them all.
bool writeLines(const QString& path, TextFileWriter::Mode mode, const QStringList& lines);

} // namespace ansi
