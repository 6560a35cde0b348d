/*
 * Checks how a message is found by language and key in the program folder's configuration, and how
 * the product word in it becomes the name of the current device type. Each case writes the
 * configuration to a temporary folder whose name also selects the edition, and with it the set of
 * names. The last test keeps one translator while its language and type change.
 */
#include "foundation/Message.h"

#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

using testsupport::ScopedEnv;
using testsupport::TemporaryProgramFolder;

namespace {

// The XML declaration must be the very first thing in the document, so it follows the opening
// parenthesis directly. The second key is written "Deux" here and looked up as "deux" below, so
// keys match whatever their case.
const QByteArray config = R"(<?xml version="1.0" encoding="UTF-8"?>
<Configuration>
  <MESSAGES>
    <Langue NOM="Français">
      <Message><Cle>Tavro Absent</Cle><Texte>Tavro Absent</Texte></Message>
      <Message><Cle>Deux</Cle><Texte>Tavro ou tavro, Tavro</Texte></Message>
    </Langue>
    <Langue NOM="English">
      <Message><Cle>Tavro Absent</Cle><Texte>No Tavro</Texte></Message>
    </Langue>
  </MESSAGES>
</Configuration>
)";

TEST(TexteTraduit, ProductWordFollowsTheDeviceTypeAndTheEdition)
{
    // Type 5 keeps the word as it is even in the K508 edition. The replacement "Tavro 33" contains
    // the searched word itself, so a repeated search would extend it again.
    const struct {
        const char* folder;
        int16_t type;
        const char* key;
        const char* text;
    } cases[] = {
        {"K508-XXXXXX", 20, "Tavro Absent", "K508FPT Absent"},
        {"K508-XXXXXX", 19, "Tavro Absent", "K508FPT Absent"},
        {"K508-XXXXXX", 1, "Tavro Absent", "K508PT Absent"},
        {"K508-XXXXXX", 5, "Tavro Absent", "Tavro Absent"},
        {"tavro-XXXXXX", 19, "Tavro Absent", "Tavro 33 Absent"},
        {"tavro-XXXXXX", 1, "Tavro Absent", "Tavro Absent"},
        {"k508-XXXXXX", 20, "Tavro Absent", "Tavro 33 Absent"}, // the edition word is case-sensitive
        {"tavro-XXXXXX", 0, "Tavro Absent", "Tavro Absent"},
        // Every occurrence, letter case included, and the new name is not searched again.
        {"tavro-XXXXXX", 20, "deux", "Tavro 33 ou tavro, Tavro 33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const TemporaryProgramFolder folder{QString::fromUtf8(c.folder)};
        folder.writeConfig(config);
        EXPECT_EQ(
            Message::TexteTraduit(QStringLiteral("Français"), QString::fromUtf8(c.key), c.type, QString()),
            QString::fromUtf8(c.text))
            << c.type;
    }
}

// A window's translator follows the language and the device type it was given as they
// change: the device list's probe changes the type while the list is open.
TEST(Translate, ReadsTheLanguageAndTheDeviceTypeAtEachLookup)
{
    const TemporaryProgramFolder folder{QStringLiteral("tavro-XXXXXX")};
    folder.writeConfig(config);
    QString langue = QStringLiteral("Français");
    int32_t type = 0;
    // Both variables are changed below without a new call to Translate, so the translator has to
    // refer to them and not to copies. They must therefore outlive it.
    const auto T = Message::Translate(langue, type);
    EXPECT_EQ(T(QStringLiteral("Tavro Absent"), QString()), QStringLiteral("Tavro Absent"));
    type = 19;
    EXPECT_EQ(T(QStringLiteral("Tavro Absent"), QString()), QStringLiteral("Tavro 33 Absent"));
    langue = QStringLiteral("English");
    // The type is still 19, so the English text gets the new name too.
    EXPECT_EQ(T(QStringLiteral("Tavro Absent"), QString()), QStringLiteral("No Tavro 33"));
}

} // namespace
