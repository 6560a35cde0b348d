// Firmware file names, their version and the programming tool's arguments.
#include "service/functions/FirmwareUpdate.h"

#include <gtest/gtest.h>

namespace {

using service::FileVerdict;

// Runs tables of paths through the checks made before a firmware file is programmed, then pins the
// words handed to the tool. VersionDuFichier takes the version out of the file name, and
// VerifieFichier judges the whole path for an edition, a device type and a maintenance flag.
// MotifNomFirmware gives the name pattern for an edition and type. The last case settles which
// updates pass version 2.098.
TEST(FirmwareNames, VersionComesFromTheFileNameAlone)
{
    const struct {
        const char* chemin;
        const char* texte;
        bool nombre;
        // The version in thousandths, 2.120 as 2120; it stays 0 when the text is not a number,
        // even though the text itself is kept, as for "2.1a".
        int milliemes;
    } cas[] = {
        {"/fw/K508FPT_V2_120.HEX", "2.120", true, 2120},
        {"/fw/K508FPT_V2.112.HEX", "2.112", true, 2112},
        {"/fw/TAVRO_V2_098.hex", "2.098", true, 2098},
        {"/fw/TAVRO_V2_110/TAVRO_V.HEX", "", false, 0}, // folders named like firmware count for nothing
        {"/fw/TAVRO_V2_096/notes.HEX", "", false, 0},
        {"/fw/TAVRO_V2_1a.HEX", "2.1a", false, 0},
        {"/fw/TAVRO_V2_098_beta.HEX", "2.098.beta", false, 0},
        {"/fw/k508fpt_v2_120.hex", "", false, 0}, // "_V" is searched in its exact case
        {"/fw/TAVRO_V.HEX", "", false, 0},
    };
    for (const auto& c : cas) {
        const service::FileVersion v = service::VersionDuFichier(QString::fromUtf8(c.chemin));
        EXPECT_EQ(v.texte, QString::fromUtf8(c.texte)) << c.chemin;
        EXPECT_EQ(v.nombre, c.nombre) << c.chemin;
        EXPECT_EQ(v.milliemes, c.milliemes) << c.chemin;
    }
}

TEST(FirmwareNames, RulesByEditionAndDeviceType)
{
    // The same name can pass for one type and fail for another: K508FPT 2.112 suits type 19 but
    // not 20, which takes 2.120. A name that fits but has an unreadable version gets
    // VersionRefusee, not NomRefuse. Type 5 is taken only with the maintenance flag, which also
    // lets a free name through. A semicolon or a control character refuses the path; a blank does
    // not.
    const struct {
        const char* chemin;
        bool k508;
        int type;
        bool maintenance;
        FileVerdict verdict;
    } cas[] = {
        {"/fw/K508FPT_V2_120.HEX", true, 20, false, FileVerdict::Accepte},
        {"/fw/K508FPT_V2_112.HEX", true, 20, false, FileVerdict::NomRefuse},
        {"/fw/K508FPT_V2_112.HEX", true, 19, false, FileVerdict::Accepte},
        {"/fw/k508fpt_V2_112.hex", true, 19, false, FileVerdict::Accepte}, // name part upper-cased
        {"/fw/K508PT_V2_100.HEX", true, 1, false, FileVerdict::Accepte},
        {"/fw/K508PT_V2_110.HEX", true, 1, false, FileVerdict::NomRefuse},
        {"/fw/TAVRO_V2_110.HEX", false, 1, false, FileVerdict::NomRefuse},
        {"/fw/TAVRO_V2_098.HEX", false, 1, false, FileVerdict::Accepte},
        {"/fw/TAVRO_V2_112.HEX", false, 19, false, FileVerdict::NomRefuse},
        {"/fw/TAVRO-33_V2_112.HEX", false, 19, false, FileVerdict::Accepte},
        {"/fw/TAVRO-33_V2_112.HEX", false, 20, false, FileVerdict::NomRefuse},
        {"/fw/TAVRO-33_V2_120.HEX", false, 20, false, FileVerdict::Accepte},
        {"/fw/TAVRO-33_V2_120.HEX", true, 20, false, FileVerdict::NomRefuse},
        {"/TAVRO_V2_098/other.HEX", false, 1, false, FileVerdict::NomRefuse},
        {"/fw/TAVRO_V2_09x.HEX", false, 1, false, FileVerdict::VersionRefusee},
        {"/fw/TAVRO_V.HEX", false, 1, false, FileVerdict::VersionRefusee},
        {"/fw/anything_V3.HEX", false, 5, true, FileVerdict::Accepte},
        {"/fw/anything_V3.HEX", false, 5, false, FileVerdict::TypeNonProgramme},
        {"/fw/a;b/TAVRO_V2_098.HEX", false, 1, false, FileVerdict::CheminRefuse},
        {"/fw/TAVRO_V2_098\x01.HEX", false, 1, false, FileVerdict::CheminRefuse},
        {"/fw/with blank/TAVRO_V2_098.HEX", false, 1, false, FileVerdict::Accepte},
    };
    for (const auto& c : cas) {
        // The message carries the type because several rows share a path.
        EXPECT_EQ(service::VerifieFichier(QString::fromUtf8(c.chemin), c.k508, c.type, c.maintenance),
                  c.verdict)
            << c.chemin << " type " << c.type;
    }
}

TEST(FirmwareNames, RefusalPatterns)
{
    // Type 1 has its own pattern in each edition, while 19 and 5 get the FPT and -33 names.
    EXPECT_EQ(service::MotifNomFirmware(true, 1), QStringLiteral("K508PT_VX.XXX.HEX"));
    EXPECT_EQ(service::MotifNomFirmware(true, 19), QStringLiteral("K508FPT_VX.XXX.HEX"));
    EXPECT_EQ(service::MotifNomFirmware(false, 1), QStringLiteral("TAVRO_VX.XXX.HEX"));
    EXPECT_EQ(service::MotifNomFirmware(false, 5), QStringLiteral("TAVRO-33_VX.XXX.HEX"));
}

TEST(FirmwareTool, ArgumentsCarryTheCommandLineInTwoWords)
{
    // The folder holds a blank and "%1" on purpose: both must arrive unchanged, though
    // QString::arg would take "%1" for a placeholder.
    const QStringList a = service::ArgumentsOutil(QStringLiteral("Français"), 6699,
                                                  QStringLiteral("/fw/my %1 dir/K508FPT_V2_120.HEX"), 20,
                                                  QStringLiteral("2.120"));
    // Semicolons separate the fields of the second word, so one inside the path would split it.
    EXPECT_EQ(a, (QStringList{QStringLiteral("LANGUE=Français"),
                              QStringLiteral(";device=tavro;USBID=6699;prg=/fw/my %1 dir/K508FPT_V2_120.HEX;"
                                             "prodcode=20:2.120")}));
}

TEST(FirmwareTool, CrossingVersion2098)
{
    // Crossing means starting below 2.098 and ending at or above it; starting at 2.098 is not a
    // crossing.
    EXPECT_TRUE(service::TraverseVersion2098(2.096, 2.112));
    EXPECT_FALSE(service::TraverseVersion2098(2.098, 2.112));
    EXPECT_FALSE(service::TraverseVersion2098(2.096, 2.097));
    // The target is in thousandths here, like milliemes above, so 2098 is the first value that
    // crosses.
    EXPECT_TRUE(service::PeutTraverser2098(2.096, true, 2112));
    EXPECT_FALSE(service::PeutTraverser2098(2.098, true, 2112));
    EXPECT_TRUE(service::PeutTraverser2098(0, false, 2098));
    EXPECT_FALSE(service::PeutTraverser2098(0, false, 2097));
}

} // namespace
