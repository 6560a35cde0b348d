// The production report's record, version line and file name.
#include "service/functions/ProductionReport.h"

#include "foundation/AnsiTextFile.h"
#include "foundation/General.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds one set of screen readings and checks the report lines made from it. The version caption
// is reworked on its own first, then seen again inside the full record, where each label is joined
// to its value. The last case turns an order number into a path under a given folder or refuses
// it. Expected device names come from General::NomTypeAppareil, so the cases follow that table if
// its wording changes.
service::ScreenReadings Releve()
{
    service::ScreenReadings r;
    r.LabelVersion = QStringLiteral("Version");
    r.Version = QStringLiteral("(20) 2.112");
    r.LabelNumeroSerie = QStringLiteral("N° Série");
    r.NumeroSerie = QStringLiteral("10042");
    r.Label2 = QStringLiteral("Date courante");
    r.DateCourante = QStringLiteral("01/01/2027 10:00:00");
    r.LabelTensionPile = QStringLiteral("Tension Pile  (Volts)");
    r.TensionPile = QStringLiteral("3,60");
    r.Label1 = QStringLiteral("Echelle");
    r.Echelle = QStringLiteral("0-10 bar");
    r.Resumes = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                 QStringLiteral("e")};
    r.Label4 = QStringLiteral("Commentaire");
    r.Commentaire = QStringLiteral("Site nord");
    return r;
}

TEST(ProductionReport, VersionLineByCaption)
{
    const QString type1 = General::NomTypeAppareil(1, false);
    const QString type20 = General::NomTypeAppareil(20, false);
    // With no version read, the dashes follow the name of type 1 directly, without a blank.
    EXPECT_EQ(service::VersionDuReleve(QStringLiteral("--"), false), type1 + QStringLiteral("--"));
    // The number in brackets is replaced by its type name, and the blank after the bracket stays:
    // "(20) 2.112" becomes the name of type 20, then " 2.112".
    EXPECT_EQ(service::VersionDuReleve(QStringLiteral("(20) 2.112"), false),
              type20 + QStringLiteral(" 2.112"));
    EXPECT_EQ(service::VersionDuReleve(QStringLiteral("(20) 2.112"), true),
              General::NomTypeAppareil(20, true) + QStringLiteral(" 2.112"));
    // Text that does not open with a bracketed number is passed through as it is, and so is empty
    // text.
    EXPECT_EQ(service::VersionDuReleve(QStringLiteral("Tavro = 1 20-98"), false),
              QStringLiteral("Tavro = 1 20-98"));
    EXPECT_EQ(service::VersionDuReleve(QString(), false), QString());
}

TEST(ProductionReport, RecordOfTwentyTwoLines)
{
    const QStringList l =
        service::LignesRapport(QStringLiteral("02/01/2027 08:30:00"), QStringLiteral("N° de Commande"),
                               QStringLiteral("123"), Releve(), QStringLiteral("ligne 1\nligne 2"), false);
    // Stops the test on a wrong count, since the checks below index up to 21.
    ASSERT_EQ(l.size(), 22);
    EXPECT_EQ(l[0], QStringLiteral(" "));
    EXPECT_EQ(l[1], QString(42, u'-'));
    EXPECT_EQ(l[2], QStringLiteral("02/01/2027 08:30:00"));
    EXPECT_EQ(l[4], QStringLiteral("N° de Commande 123"));
    EXPECT_EQ(l[6],
              QStringLiteral("Version : ") + General::NomTypeAppareil(20, false) + QStringLiteral(" 2.112"));
    EXPECT_EQ(l[7], QStringLiteral("N° Série : 10042"));
    EXPECT_EQ(l[9], QStringLiteral("Tension Pile  (Volts) : 3,60"));
    EXPECT_EQ(l[10], QStringLiteral("Echelle : 0-10 bar"));
    EXPECT_EQ(l.mid(12, 5), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(l[17], QStringLiteral("Commentaire"));
    EXPECT_EQ(l[18], QStringLiteral("Site nord"));
    // A typed line break becomes CR LF inside a single list entry, so the record stays at 22
    // entries.
    EXPECT_EQ(l[20], QStringLiteral("ligne 1\r\nligne 2"));
    EXPECT_EQ(l[21], QStringLiteral(" "));
}

TEST(ProductionReport, FileOfTheOrderNumber)
{
    // ".log" is added only when the name does not already contain it, in any case and at any
    // place: "x.Log.old" stays as typed. Both slashes, ".." and a tab are refused, which keeps the
    // file in the folder; a blank is allowed.
    const struct {
        const char* commande;
        const char* fichier; // nullptr: refused
    } cas[] = {
        {"123", "/p/123.log"},
        {"A-12.LOG", "/p/A-12.LOG"},
        {"x.Log.old", "/p/x.Log.old"},
        {"12 34", "/p/12 34.log"},
        {"../123", nullptr},
        {"a/b", nullptr},
        {"a\\b", nullptr},
        {"..", nullptr},
        {"12\t3", nullptr},
    };
    for (const auto& c : cas) {
        const std::optional<QString> f =
            service::FichierRapport(QStringLiteral("/p"), QString::fromUtf8(c.commande));
        // A refusal must be an empty optional, not an empty path, so it is checked apart.
        if (c.fichier)
            EXPECT_EQ(f, QString::fromUtf8(c.fichier)) << c.commande;
        else
            EXPECT_FALSE(f) << c.commande;
    }
}

} // namespace
