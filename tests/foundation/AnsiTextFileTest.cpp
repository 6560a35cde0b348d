#include "foundation/AnsiTextFile.h"
#include "foundation/Windows1252.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const QByteArray back = ansi::encode(ansi::decode(all));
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
    EXPECT_EQ(file.readAll(), QByteArray("Pression \xE0 2 \x80\r\nraw;1\r\nfin\r\n"));
}

TEST(AnsiTextFile, AWriteTheDiskRefusesIsAFailure)
{
    if (!QFile::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "no /dev/full here";
    }
    ansi::TextFileWriter out(QStringLiteral("/dev/full"), ansi::TextFileWriter::Mode::Append);
    ASSERT_TRUE(out.isOpen());
    out.writeLine(u"lost");
    EXPECT_FALSE(out.close());
}

TEST(AnsiTextFile, AFileThatCannotBeCreatedIsNotOpen)
{
    ansi::TextFileWriter out(QStringLiteral("/nonexistent-folder/x.txt"), ansi::TextFileWriter::Mode::Create);
    EXPECT_FALSE(out.isOpen());
    out.writeLine(u"ignored");
    EXPECT_FALSE(out.close());
}

} // namespace
