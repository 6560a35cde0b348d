#pragma once
// The ANSI code page of the files the program reads and writes: config.xml when declared so,
// recording files, dumps and reports. Bytes below 0x80 and from 0xA0 are Latin-1; 0x80-0x9F
// carry the typographic characters (€, ’, œ, …). The five bytes that have no character there
// map to the C1 control of the same value, both ways, so no byte is ever lost on a round trip.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace ansi {

// The character of one byte.
char16_t toUnicode(unsigned char byte);
// The byte of one character; '?' for a character the code page lacks.
unsigned char fromUnicode(char16_t character);

QString decode(std::string_view bytes);
inline QString decode(const QByteArray& bytes)
{
    return decode(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}
QByteArray encode(QStringView text);
// The same bytes as a std::string, for the plain code that writes and reads the files.
inline std::string encodeString(QStringView text)
{
    const QByteArray bytes = encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace ansi
