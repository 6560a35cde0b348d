#pragma once
// config.xml: translated messages, the combo-box lists, the languages, the sensor-scale
// limits, the custom sampling period and the settings. Every operation sees the file in
// the program folder as it is on disk now (a hand edit takes effect at the first lookup
// kDelaiEditionExterne after it, our own saves at once; the parsed document and the
// texts found in it are kept while the file is unchanged) and saves it whole after a
// change. A file that is missing or can't be parsed answers every lookup as a missing
// key and is never written (ConfigFile.h).
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace XML {

// The message of key in language, as stored: names and keys compared without letter
// case, keys without their leading and trailing blanks. A key the language lacks is
// added (a copy of the language's first message holding the key and the default, or the
// key itself when the default is empty) and the first lookup yields "", as does every
// lookup in a language the file lacks.
QString LitMessage(const QString& langue, const QString& cle, const QString& defaut);

// One entry of a list, in document order.
struct ListEntry {
    int position = 0;   // its Index
    QString libelle;    // shown in the combo box
    int32_t valeur = 0; // item data: the value as a number with ".", rounded half to even
};

// The entries of a named list of the language (list name without letter case, trimmed);
// no value when the language has no such list.
std::optional<QList<ListEntry>> LitListe(const QString& langue, const QString& nomListe);

// The language names (NOM attributes under MESSAGES), in document order.
QStringList LitLangues();

struct ScaleLimits {
    double bas = 0;
    double haut = 0;
};
// The limits of the sensor scale whose Index is index; no value without such an entry.
std::optional<ScaleLimits> LitLimitesEchelle(const QString& langue, int16_t index);

// Stores value x 10 in the sampling-period line with that Index (the first one in the
// file, whatever its language). False, and nothing written, when the line is missing or
// value x 10 doesn't fit 32 bits.
bool EcritPeriode(int16_t index, int32_t valeur);
// The stored value / 10, rounded half to even; 1 when the line is missing.
int32_t LitPeriode(int16_t index);

// "Splash" as "True" or "False"; false when the setting is missing (nothing is created).
bool EcritSplash(bool afficher);
// The Boolean settings: "True"/"False" in any case, or a number (0 false). Missing, or
// another text: Splash true, Maintenance false.
bool LitSplash();
bool LitMaintenance();

// The text of the setting; no value when it is missing: a missing setting reads as
// False (its text is "False", and it counts as 0 where a caller converts it). An empty
// file means the program's config.xml.
std::optional<QString> LitConfig(const QString& cle, const QString& fichier = {});
// The text of the setting; a missing setting reads as False, so its text is "False".
QString LitConfigTexte(const QString& cle);
// The setting as a number (blanks around it allowed); no value when it is missing or not
// a number.
std::optional<double> LitConfigNombre(const QString& cle);
// Stores the text of an existing setting (numbers as the caller formats them); false
// when the setting is missing, which is then not created.
bool EcritConfig(const QString& cle, const QString& valeur, const QString& fichier = {});

} // namespace XML
