/*
 * Decides from its name alone whether a firmware file suits the connected device, and builds the
 * programming tool's arguments. VerifieFichier finds the rule for the edition and device type in a
 * constant table, then tests the path, the name and the version in that order, taking the version
 * from VersionDuFichier. The first test that fails gives the verdict. The 2.098 functions work on
 * version numbers only and need no earlier call.
 */
#include "service/functions/FirmwareUpdate.h"

#include "link/protocol/Version.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace service {

namespace {

struct NameRule {
    bool k508;
    int32_t type;
    const char* partie;
    bool auMoins; // the version must be at least seuil; else below it
    int seuil;    // thousandths
};

// Each pair of edition and type occurs once, so the order of the rows does not matter. partie must
// stay in upper case, because it is searched for in the upper-cased file name.
constexpr NameRule kRegles[] = {
    {true, 20, "K508FPT_V", true, loggerlink::kVersion212},
    {true, 19, "K508FPT_V", true, loggerlink::kVersion2112},
    {true, 1, "K508PT_V", false, loggerlink::kVersion211},
    {false, 20, "TAVRO-33_V", true, loggerlink::kVersion212},
    {false, 19, "TAVRO-33_V", true, loggerlink::kVersion2112},
    {false, 1, "TAVRO_V", false, loggerlink::kVersion211},
};

const NameRule* RegleDe(bool k508, int32_t type)
{
    for (const NameRule& r : kRegles) {
        if (r.k508 == k508 && r.type == type)
            return &r;
    }
    return nullptr;
}

bool CheminTransmissible(const QString& chemin)
{
    // The tool's second argument separates its fields with ";", so a path holding one would be cut
    // there.
    for (const QChar c : chemin) {
        if (c == u';' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

QString MotifNomFirmware(bool editionK508, int32_t typeTavro)
{
    if (editionK508)
        return typeTavro == 1 ? QStringLiteral("K508PT_VX.XXX.HEX") : QStringLiteral("K508FPT_VX.XXX.HEX");
    return typeTavro == 1 ? QStringLiteral("TAVRO_VX.XXX.HEX") : QStringLiteral("TAVRO-33_VX.XXX.HEX");
}

FileVersion VersionDuFichier(const QString& chemin)
{
    const QString nom = QFileInfo(chemin).fileName();
    FileVersion v;
    // The search is case-sensitive: a name with "_v" can pass the upper-cased name test and still
    // give no version here.
    const qsizetype p = nom.indexOf(QStringLiteral("_V"));
    if (p < 0 || p + 2 > nom.size() - 4)
        return v;
    // TAVRO_V2_098.HEX has 16 characters and p = 5, so 5 characters from position 7 give "2_098",
    // then "2.098". The text stays in the result even when it proves not to be a number.
    v.texte = nom.mid(p + 2, nom.size() - 4 - (p + 2)).replace(u'_', u'.');
    static const QRegularExpression forme(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!forme.match(v.texte).hasMatch())
        return v;
    bool ok = false;
    const double valeur = v.texte.toDouble(&ok);
    // Below 1e6 the thousandths stay under 1e9, which fits an int.
    v.nombre = ok && valeur < 1e6;
    v.milliemes = v.nombre ? loggerlink::VersionMilliemes(valeur) : 0;
    return v;
}

FileVerdict VerifieFichier(const QString& chemin, bool editionK508, int32_t typeTavro, bool maintenance)
{
    const NameRule* regle = RegleDe(editionK508, typeTavro);
    // In maintenance the rule may stay null: the name and threshold tests are then skipped, but
    // the path test and the need for a numeric version still apply.
    if (!regle && !maintenance)
        return FileVerdict::TypeNonProgramme;
    if (!CheminTransmissible(chemin))
        return FileVerdict::CheminRefuse;
    const QString nom = QFileInfo(chemin).fileName();
    if (regle && !nom.toUpper().contains(QLatin1String(regle->partie)))
        return FileVerdict::NomRefuse;
    const FileVersion v = VersionDuFichier(chemin);
    if (!v.nombre)
        return FileVerdict::VersionRefusee;
    // A version exactly at seuil counts as reaching it, so it fits a rule with auMoins set and is
    // refused by one without.
    if (regle && (v.milliemes >= regle->seuil) != regle->auMoins)
        return FileVerdict::NomRefuse;
    return FileVerdict::Accepte;
}

QStringList ArgumentsOutil(const QString& langue, int32_t usbId, const QString& cheminFirmware,
                           int32_t typeTavro, const QString& versionTexte)
{
    // One multi-argument arg(): a "%" in the path is never taken for a marker.
    return {QStringLiteral("LANGUE=") + langue,
            QStringLiteral(";device=tavro;USBID=%1;prg=%2;prodcode=%3:%4")
                .arg(QString::number(usbId), cheminFirmware, QString::number(typeTavro), versionTexte)};
}

bool TraverseVersion2098(double ancienne, double nouvelle)
{
    return !loggerlink::AuMoins(ancienne, loggerlink::kVersion2098) &&
           loggerlink::AuMoins(nouvelle, loggerlink::kVersion2098);
}

// ancienne is ignored when ancienneLue is false; the file's version alone then decides.
bool PeutTraverser2098(double ancienne, bool ancienneLue, int milliemesFichier)
{
    const double fichier = milliemesFichier / 1000.0;
    return ancienneLue ? TraverseVersion2098(ancienne, fichier)
                       : loggerlink::AuMoins(fichier, loggerlink::kVersion2098);
}

} // namespace service
