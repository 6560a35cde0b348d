/*
 * Builds the text of a production record and the path of its file, without writing anything.
 * LignesRapport copies the screen readings in a fixed order and passes the version caption through
 * VersionDuReleve. The date text is a parameter, which TexteDateGenerale can supply.
 */
#include "service/functions/ProductionReport.h"

#include "foundation/General.h"
#include "foundation/Gestion_Date.h"
#include "foundation/RegionalSettings.h"

namespace service {

QString VersionDuReleve(const QString& captionVersion, bool editionK508)
{
    if (captionVersion == QStringLiteral("--"))
        return General::NomTypeAppareil(1, editionK508) + QStringLiteral("--");
    // "(20) 2.112" gives "(20" and " 2.112": the first becomes 20, the second keeps its blank as
    // the gap after the product name. An empty caption still gives one piece, so front() is valid.
    const QStringList morceaux = captionVersion.split(u')');
    bool ok = false;
    const int type = QString(morceaux.front()).remove(u'(').trimmed().toInt(&ok);
    if (morceaux.size() < 2 || !ok)
        return captionVersion;
    return General::NomTypeAppareil(type, editionK508) + morceaux[1];
}

QString TexteDateGenerale(const QDateTime& maintenant)
{
    const QTime t = maintenant.time();
    return regional::formatDate(maintenant.date(), Gestion_Date::LitFormatDate()) + u' ' +
           Gestion_Date::FormateHeure(static_cast<int16_t>(t.hour()), static_cast<int16_t>(t.minute()),
                                      static_cast<int16_t>(t.second()));
}

QStringList LignesRapport(const QString& maintenant, const QString& legendeCommande, const QString& commande,
                          const ScreenReadings& r, const QString& commentaires, bool editionK508)
{
    const QString blanc = QStringLiteral(" ");
    const QString deuxPoints = QStringLiteral(" : ");
    // These 12 lines, the 5 summaries and the last 5 make the 22 of a record; adding one here
    // shifts all that follow.
    QStringList l{blanc,
                  QString(42, u'-'),
                  maintenant,
                  blanc,
                  legendeCommande + blanc + commande,
                  blanc,
                  r.LabelVersion + deuxPoints + VersionDuReleve(r.Version, editionK508),
                  r.LabelNumeroSerie + deuxPoints + r.NumeroSerie,
                  r.Label2 + deuxPoints + r.DateCourante,
                  r.LabelTensionPile + deuxPoints + r.TensionPile,
                  r.Label1 + deuxPoints + r.Echelle,
                  blanc};
    for (const QString& resume : r.Resumes)
        l << resume;
    QString texte = commentaires;
    // CR LF is first reduced to LF; otherwise the second replacement would turn it into CR CR LF.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    l << r.Label4 << r.Commentaire << blanc << texte << blanc;
    return l;
}

std::optional<QString> FichierRapport(const QString& dossier, const QString& commande)
{
    if (commande.contains(u'/') || commande.contains(u'\\') || commande.contains(QStringLiteral("..")))
        return std::nullopt;
    for (const QChar c : commande) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    // The extension is looked for anywhere, not just at the end: "A12.LOG" stays as it is and
    // "A12" becomes "A12.log".
    const bool avecExtension = commande.contains(QStringLiteral(".log"), Qt::CaseInsensitive);
    return dossier + u'/' + commande + (avecExtension ? QString() : QStringLiteral(".log"));
}

} // namespace service
