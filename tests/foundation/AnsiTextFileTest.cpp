/*
 * Checks the conversion between Unicode text and one-byte Windows-1252, then the writer that
 * stores such text in a file. The conversion tests compare bytes in memory. The writer tests close
 * the writer first and reopen the file with QFile, so encoding and line ends are checked as
 * stored. Failures are provoked by a full device, a size limit and a missing folder, and close()
 * has to return false for each of them.
 */
#include "foundation/AnsiTextFile.h"
#include "foundation/Windows1252.h"
#include "tests/support/DiskLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    // Windows-1252 leaves a few bytes unassigned, such as 0x81 and 0x9D. They are in this string
    // too, so decode must give each a character of its own that encode can turn back.
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const QByteArray back = ansi::encode(ansi::decode(all));
    // The length is passed because the first byte is 0: built from the pointer alone, the string
    // would be empty.
    EXPECT_EQ(std::string(back.constData(), static_cast<size_t>(back.size())), all);
}

TEST(Windows1252, TypographicCharactersTakeTheirCodePagePlace)
{
    struct Case {
        char16_t character;
        unsigned char byte;
    };
    for (const Case c : {Case{u'€', 0x80}, Case{u'’', 0x92}, Case{u'œ', 0x9C}, Case{u'Ÿ', 0x9F},
                         Case{u'é', 0xE9}, Case{u'°', 0xB0}, Case{u'A', 0x41}}) {
        EXPECT_EQ(ansi::fromUnicode(c.character), c.byte) << int(c.character);
        EXPECT_EQ(ansi::toUnicode(c.byte), c.character) << int(c.byte);
    }
}

TEST(Windows1252, ACharacterOutsideTheCodePageBecomesAQuestionMark)
{
    // Each of the two foreign characters is one UTF-16 unit and gives one question mark, so four
    // characters stay four bytes.
    EXPECT_EQ(ansi::encode(u"a\u0416b\u4E2D"), QByteArray("a?b?"));
}

TEST(AnsiTextFile, LinesEndInCrLfInTheCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    {
        ansi::TextFileWriter out(path, ansi::TextFileWriter::Mode::Create);
        out.writeLine(u"Pression à 2 €");
        out.writeLineBytes("raw;1");
        ASSERT_TRUE(out.close());
    }
    {
        ansi::TextFileWriter out(path, ansi::TextFileWriter::Mode::Append);
        out.writeLine(u"fin");
        ASSERT_TRUE(out.close());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 0xE0 is à and 0x80 is €. The last line comes from the second writer, which had to keep what
    // the first one stored.
    EXPECT_EQ(file.readAll(), QByteArray("Pression \xE0 2 \x80\r\nraw;1\r\nfin\r\n"));
}

TEST(AnsiTextFile, AWriteTheDiskRefusesIsAFailure)
{
    if (!QFile::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "no /dev/full here";
    }
    ansi::TextFileWriter out(QStringLiteral("/dev/full"), ansi::TextFileWriter::Mode::Append);
    // /dev/full opens normally and refuses the data only when it is written, so the error can
    // first show in close().
    ASSERT_TRUE(out.isOpen());
    out.writeLine(u"lost");
    EXPECT_FALSE(out.close());
}

// The disk fills in the middle of a line: the file keeps the whole lines before it, the
// writer says so at once and writes nothing more.
TEST(AnsiTextFile, AFullDiskLeavesWholeLines)
{
    for (const auto mode : {ansi::TextFileWriter::Mode::Create, ansi::TextFileWriter::Mode::Append}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        // Eight bytes with the line end. Create must discard them and Append must keep them, which
        // the start offset below accounts for.
        ASSERT_TRUE(ansi::writeLines(path, ansi::TextFileWriter::Mode::Create, {QStringLiteral("before")}));
        const std::string line(99, 'x'); // 101 bytes with its line end
        int64_t lines = 0;
        {
            // Declared before the writer, so the writer is destroyed while the limit still holds.
            testsupport::ScopedFileSizeLimit disk(100000);
            ansi::TextFileWriter out(path, mode);
            // 5000 lines would be 505000 bytes, far over the limit; the bound ends the loop even
            // if good() stays true.
            while (out.good() && lines < 5000) {
                out.writeLineBytes(line);
                ++lines;
            }
            EXPECT_LT(lines, 5000);
            EXPECT_FALSE(out.close());
            // Until here the variable counted attempts, the refused one included. The writer's own
            // count replaces it and must match the file size.
            lines = out.linesWritten();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        const bool append = mode == ansi::TextFileWriter::Mode::Append;
        const qsizetype start = append ? 8 : 0;
        EXPECT_EQ(content.startsWith("before\r\n"), append);
        EXPECT_TRUE(content.endsWith("\r\n"));
        EXPECT_EQ(content.size(), start + lines * 101);
        // Shows that no line that still fitted was given up: 990 lines make 99990 bytes, or 99998
        // after the eight kept by Append.
        EXPECT_GT(content.size(), 100000 - 101);
        EXPECT_LE(content.size(), 100000);
    }
}

TEST(AnsiTextFile, AFileThatCannotBeCreatedIsNotOpen)
{
    ansi::TextFileWriter out(QStringLiteral("/nonexistent-folder/x.txt"), ansi::TextFileWriter::Mode::Create);
    EXPECT_FALSE(out.isOpen());
    out.writeLine(u"ignored");
    EXPECT_FALSE(out.close());
}

} // namespace
