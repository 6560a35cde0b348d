#pragma once
// The firmware update's rules: which Intel HEX file fits the connected device, the
// version its name carries, and the programming tool's command line.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace service {

// The tool, in the program folder.
#ifdef _WIN32
inline constexpr const char* kOutilProgrammation = "Vektil.exe";
#else
inline constexpr const char* kOutilProgrammation = "Vektil";
#endif

// The name pattern shown when a file is refused.
QString MotifNomFirmware(bool editionK508, int32_t typeTavro);

// The version a firmware file name carries after its first "_V" (letter case kept), up
// to the 4-character extension, "_" read as ".": K508FPT_V2_120.HEX gives "2.120". Only
// the file name counts, never the folders above it.
struct FileVersion {
    QString texte;
    bool nombre = false; // the text is a number: digits, at most one "." between digits
    int milliemes = 0;   // its value in thousandths when it is one (2.12 -> 2120)
};
FileVersion VersionDuFichier(const QString& chemin);

enum class FileVerdict {
    Accepte,
    NomRefuse,        // "Invalid File Name" with the pattern
    VersionRefusee,   // "Invalid Version Number"
    CheminRefuse,     // a ";" or a control character the command line cannot carry
    TypeNonProgramme, // a device type the program does not update: end silently
};
// The rules by edition and device type; any other type passes without name or version
// test when maintenance is set.
FileVerdict VerifieFichier(const QString& chemin, bool editionK508, int32_t typeTavro, bool maintenance);

// The tool's arguments: LANGUE=<language>, then
// ;device=tavro;USBID=<id>;prg=<firmware path>;prodcode=<type>:<version text>.
QStringList ArgumentsOutil(const QString& langue, int32_t usbId, const QString& cheminFirmware,
                           int32_t typeTavro, const QString& versionTexte);

// The update carries the logger across 2.098, where the serial number is lost.
bool TraverseVersion2098(double ancienne, double nouvelle);
// The same, judged before the update from the file's version; an unread old version may
// lie below.
bool PeutTraverser2098(double ancienne, bool ancienneLue, int milliemesFichier);

} // namespace service
