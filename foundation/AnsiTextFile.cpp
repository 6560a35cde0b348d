#include "foundation/AnsiTextFile.h"

#include "foundation/Windows1252.h"

#include <QFile>

namespace ansi {

namespace {
constexpr std::string_view lineEnd = "\r\n";
constexpr size_t bufferSize = 1 << 16;
} // namespace

TextFileWriter::~TextFileWriter()
{
    close();
}

bool TextFileWriter::open(const QString& path, Mode mode)
{
    close();
    failed_ = false;
    const QByteArray name = QFile::encodeName(path);
    file_ = std::fopen(name.constData(), mode == Mode::Create ? "wbe" : "abe");
    if (file_ != nullptr) {
        std::setvbuf(file_, nullptr, _IOFBF, bufferSize);
    }
    return file_ != nullptr;
}

void TextFileWriter::writeBytes(std::string_view bytes)
{
    if (file_ == nullptr || failed_ || bytes.empty()) {
        return;
    }
    failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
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

bool TextFileWriter::close()
{
    if (file_ == nullptr) {
        return false;
    }
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return flushed && closed && !failed_;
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
