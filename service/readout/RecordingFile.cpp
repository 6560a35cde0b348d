/*
 * Turns measurement lines into text and keeps the .txt and .err files as a pair. The pressure
 * texts are worked out once, when RecordingFiles is built, so that writing a line comes down to
 * table look-ups and appends to one reused buffer. Cree comes first and puts a header in both
 * files; Ecrit then sends each line to one of them by its valide flag; Termine or Abandonne closes
 * both. The count of kept lines is read from the writers after that.
 */
#include "service/readout/RecordingFile.h"

#include "foundation/Gestion_Date.h"
#include "foundation/NumberText.h"
#include "foundation/Windows1252.h"
#include "link/protocol/PressureConversion.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <charconv>

namespace service {

namespace {

constexpr int64_t kSecondesParJour = 86400;
constexpr std::string_view kFinControleParite = "End Parity Control";

// The 24 characters hold the longest int64_t, 19 digits and a sign, so to_chars has room for each
// value. It writes no terminating zero, hence the append up to its end pointer.
void AjouteEntier(int64_t valeur, std::string& out)
{
    char texte[24];
    const auto fin = std::to_chars(texte, texte + sizeof texte, valeur).ptr;
    out.append(texte, fin);
}

// Three digits, 000 to 999; a wider value keeps all its digits.
void AjouteMillisecondes(int valeur, std::string& out)
{
    // 7 becomes 007 and 42 becomes 042; from 100 on the number has its three digits already.
    if (valeur >= 0 && valeur < 100)
        out.append(valeur < 10 ? "00" : "0");
    AjouteEntier(valeur, out);
}

// Takes 0 to 99 only: 100 would give '0' + 10, which is a colon and not a digit.
void AjouteDeuxChiffres(int valeur, std::string& out)
{
    out += static_cast<char>('0' + valeur / 10);
    out += static_cast<char>('0' + valeur % 10);
}

} // namespace

// 5 March 2024 at 09:07:02 gives 2024-03-05-09-07-02 with two digits and 2024-3-5-9-7-2 without: a
// field width of 0 turns the zero padding off. The year is never padded.
QString Horodatage(const QDateTime& instant, bool deuxChiffres)
{
    const QDate d = instant.date();
    const QTime t = instant.time();
    const int largeur = deuxChiffres ? 2 : 0;
    auto champ = [largeur](int v) { return QStringLiteral("%1").arg(v, largeur, 10, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3-%4-%5-%6")
        .arg(d.year())
        .arg(champ(d.month()), champ(d.day()), champ(t.hour()), champ(t.minute()), champ(t.second()));
}

QString EnteteEnregistrement(const QString& unite)
{
    return QStringLiteral("Temps;Date Heure;Valeur;Pression;") + unite + QStringLiteral(";comptage;M3/sec.");
}

// The reference points to the member text, which the next call for another second overwrites;
// Ligne appends it at once. Samples of one second share a single conversion.
const std::string& DateTexts::Texte(int64_t secondes)
{
    if (secondes == seconde_)
        return texte_;
    seconde_ = secondes;
    // Integer division rounds towards zero, so second -5 would land in day 0; negative times are
    // sent to -1 instead.
    const int64_t jour = secondes >= 0 ? secondes / kSecondesParJour : -1;
    if (jour < 0) {
        // Before 1970: no day to share; the whole text comes from Gestion_Date.
        jour_ = -1;
        texte_ = ansi::encodeString(Gestion_Date::SecondesEnDate(static_cast<double>(secondes)));
        return texte_;
    }
    if (jour != jour_) {
        jour_ = jour;
        const QString minuit = Gestion_Date::SecondesEnDate(static_cast<double>(jour * kSecondesParJour));
        // The text of midnight ends in the eight characters of its time, and cutting them off
        // leaves the date with its space. With eight characters or fewer there is no date part,
        // and the text for that day stays empty.
        valide_ = minuit.size() > 8;
        prefixe_ = valide_ ? ansi::encodeString(minuit.chopped(8)) : std::string();
    }
    texte_ = prefixe_;
    if (valide_) {
        // Second 90061 is day 1 with 3661 seconds left, which gives 01:01:01.
        const int64_t s = secondes % kSecondesParJour;
        AjouteDeuxChiffres(static_cast<int>(s / 3600), texte_);
        texte_ += ':';
        AjouteDeuxChiffres(static_cast<int>(s / 60 % 60), texte_);
        texte_ += ':';
        AjouteDeuxChiffres(static_cast<int>(s % 60), texte_);
    }
    return texte_;
}

RecordingLines::RecordingLines(const MeasurementConversion& c) : separateur_(c.separateur)
{
    // The two tables differ only in the last argument: the good one passes false, the error one
    // follows pressionAbsolue. Both keep the settings of this moment, so a later change of unit
    // cannot reach a recording under way.
    for (std::size_t i = 0; i < kNombrePoints; ++i) {
        const auto point = static_cast<double>(i);
        pressionBonne_[i] = ansi::encodeString(numbertext::shortestText(
            loggerlink::Donne_Pression(c.etat, c.selections, point, true, false), separateur_));
        pressionErreur_[i] = ansi::encodeString(numbertext::shortestText(
            loggerlink::Donne_Pression(c.etat, c.selections, point, true, c.pressionAbsolue), separateur_));
    }
}

// The milliseconds appear twice, and only a pulse line writes the second one without padding: a
// pulse 7 ms into second 90061 starts with 90061007, while its date text ends in 01:01:01:7.
void RecordingLines::Ligne(const MeasurementLine& l, std::string& out)
{
    const bool impulsion = l.genre == MeasurementLine::Kind::Impulsion;
    AjouteEntier(l.temps, out);
    AjouteMillisecondes(l.millisecondes, out);
    out += ';';
    out += dates_.Texte(l.temps);
    out += ':';
    if (impulsion)
        AjouteEntier(l.millisecondes, out);
    else
        AjouteMillisecondes(l.millisecondes, out);
    out += ';';
    AjouteEntier(l.echantillon, out);
    out += ';';
    // The remainder keeps the index inside the tables; the raw sample is written above without
    // being reduced.
    const std::size_t i = l.echantillon % kNombrePoints;
    // A pulse takes the .txt pressure rule even when it is not valid and goes to the .err file.
    out += impulsion || l.valide ? pressionBonne_[i] : pressionErreur_[i];
    out += ";;";
    if (impulsion) {
        out += ansi::encodeString(numbertext::shortestText(l.debit, separateur_));
        out += " ;";
    } else {
        out += "0;";
    }
}

RecordingFiles::RecordingFiles(const MeasurementConversion& conversion) : lignes_(conversion) {}

QString RecordingFiles::Cree(const QString& dossier, const QString& base, const QString& unite)
{
    cheminTxt_ = QDir(dossier).filePath(base + QStringLiteral(".txt"));
    cheminErr_ = QDir(dossier).filePath(base + QStringLiteral(".err"));
    if (!txt_.open(cheminTxt_, ansi::TextFileWriter::Mode::Create))
        return cheminTxt_;
    if (!err_.open(cheminErr_, ansi::TextFileWriter::Mode::Create)) {
        // The .txt was created just above, so it is closed and deleted rather than left without
        // its partner.
        txt_.close();
        QFile::remove(cheminTxt_);
        return cheminErr_;
    }
    // Both headers reach the disk before any record: a disk that fills later leaves two
    // valid recordings, never a file without its header.
    const QString entete = EnteteEnregistrement(unite);
    txt_.writeLine(entete);
    err_.writeLine(entete);
    // The .err flush is tried only after the .txt one succeeded, so the path returned is that of
    // the first failure; both files are deleted in either case.
    const QString sansEntete = !txt_.flush() ? cheminTxt_ : !err_.flush() ? cheminErr_ : QString();
    if (!sansEntete.isEmpty()) {
        Ferme();
        QFile::remove(cheminTxt_);
        QFile::remove(cheminErr_);
    }
    return sansEntete;
}

bool RecordingFiles::Ecrit(const MeasurementLine& l)
{
    ligne_.clear();
    lignes_.Ligne(l, ligne_);
    ansi::TextFileWriter& fichier = l.valide ? txt_ : err_;
    fichier.writeLineBytes(ligne_);
    return fichier.good();
}

QString RecordingFiles::Termine()
{
    err_.writeBytes(kFinControleParite);
    return Ferme();
}

QString RecordingFiles::Abandonne()
{
    return Ferme();
}

// The floor of 0 covers a file with no line at all, where taking off the header would give -1.
// With 11 and 3 lines written the result is 10 + 2 = 12.
int64_t RecordingFiles::LignesConservees() const
{
    // Each file starts with its header line.
    return std::max<int64_t>(txt_.linesWritten() - 1, 0) + std::max<int64_t>(err_.linesWritten() - 1, 0);
}

// Both files are closed before either result is looked at, so a failure on the first does not
// leave the second open. If both fail, the .txt path is returned.
QString RecordingFiles::Ferme()
{
    const bool txtComplet = txt_.close();
    const bool errComplet = err_.close();
    if (!txtComplet)
        return cheminTxt_;
    return errComplet ? QString() : cheminErr_;
}

} // namespace service
