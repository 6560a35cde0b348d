/*
 * Maps bytes and UTF-16 units one to one: most values pass straight through, and a 32-entry table
 * covers 0x80-0x9F in both directions. decode and encode size their result up front and fill it
 * unit by unit, so input and output have the same length.
 */
#include "foundation/Windows1252.h"

#include <array>

namespace ansi {

namespace {

// 0x80-0x9F; the unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own value.
constexpr std::array<char16_t, 32> high = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char16_t toUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte);
}

unsigned char fromUnicode(char16_t character)
{
    // U+0080 to U+009F are left out here and go to the table: U+0081 is found there as itself,
    // while U+0080 isn't and gives '?'.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
        return static_cast<unsigned char>(character);
    }
    // The position in the table gives the byte: U+2019 stands at index 18, hence 0x92.
    for (size_t i = 0; i < high.size(); ++i) {
        if (high[i] == character) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return '?';
}

QString decode(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        *out++ = QChar(toUnicode(static_cast<unsigned char>(c)));
    }
    return text;
}

QByteArray encode(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        *out++ = static_cast<char>(fromUnicode(c.unicode()));
    }
    return bytes;
}

} // namespace ansi
