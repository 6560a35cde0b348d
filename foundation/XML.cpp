/*
 * Reads and changes config.xml through a config::ConfigFile that each call opens for itself.
 * Messages are served from a static index per file path and language, rebuilt when the file's
 * generation changes; a message not found is added to the document. Lists, periods and settings
 * are searched anew at each call, by the position of child elements or by a path expression.
 * EcritPeriode and EcritConfig alter only elements that exist and return the result of saving.
 */
#include "foundation/XML.h"

#include "foundation/ConfigFile.h"
#include "foundation/NumberText.h"
#include "foundation/Rounding.h"

#include <QHash>

#include <vector>

namespace XML {

namespace {

using config::childAt;
using config::text;

QString nameOf(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.name());
}

// Text and comments between the elements are skipped, so the loops over lines and messages meet
// elements only.
std::vector<pugi::xml_node> elementChildren(const pugi::xml_node& node)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            out.push_back(child);
        }
    }
    return out;
}

// Both the attribute's name and its value match in any letter case, but blanks in them count.
bool hasNom(const pugi::xml_node& element, const QString& langue)
{
    for (const pugi::xml_attribute& a : element.attributes()) {
        if (QString::fromUtf8(a.name()).toUpper() == u"NOM" &&
            QString::fromUtf8(a.value()).toUpper() == langue.toUpper()) {
            return true;
        }
    }
    return false;
}

// The elements of the language under the root's children named section (any case).
std::vector<pugi::xml_node> languageElements(const pugi::xml_node& root, QStringView section,
                                             const QString& langue)
{
    std::vector<pugi::xml_node> out;
    for (const pugi::xml_node& s : elementChildren(root)) {
        // Only the element's name is upper-cased, so section must be passed in upper case.
        if (nameOf(s).toUpper() != section) {
            continue;
        }
        for (const pugi::xml_node& l : elementChildren(s)) {
            if (hasNom(l, langue)) {
                out.push_back(l);
            }
        }
    }
    return out;
}

// The first list of that name in document order wins. Without one the result is a null node, which
// has no children, so looping over it is harmless.
pugi::xml_node findList(const pugi::xml_node& root, const QString& langue, const QString& nomListe)
{
    const QString wanted = nomListe.trimmed().toUpper();
    for (const pugi::xml_node& l : languageElements(root, u"LISTES", langue)) {
        for (const pugi::xml_node& list : elementChildren(l)) {
            if (nameOf(list).toUpper() == wanted) {
                return list;
            }
        }
    }
    return {};
}

// Halves go to even, so "2.5" gives 2; text without a leading number, or a number beyond 32 bits,
// gives 0.
int32_t wholeNumber(const pugi::xml_node& node)
{
    return rounding::toWhole<int32_t>(numbertext::leadingNumber(text(node))).value_or(0);
}

// Field index of message, created under name when a malformed first message lacks it.
pugi::xml_node field(pugi::xml_node message, int index, const char* name)
{
    const pugi::xml_node f = childAt(message, index);
    // A created field goes after the existing ones, which is why addMessage fills field 0 before
    // field 1: in an empty message they then land in the right places.
    return f ? f : message.append_child(name);
}

pugi::xml_node addMessage(pugi::xml_node language, const QString& cle, const QString& texte)
{
    const pugi::xml_node first = childAt(language, 0);
    // Copying the language's first message keeps the element name and any further fields in use
    // there; only the key and the text are then replaced.
    const pugi::xml_node message = first ? language.append_copy(first) : language.append_child("Message");
    config::setText(field(message, 0, "Cle"), cle);
    config::setText(field(message, 1, "Texte"), texte);
    return message;
}

// The messages of one language, by key upper-cased and trimmed: the first in document
// order wins. Built once per document generation, so a lookup is one hash probe; the
// texts found are kept by the key as asked, so that a lookup repeated (one per exchange
// with the logger) converts nothing.
struct LanguageMessages {
    uint64_t generation = 0;
    std::vector<pugi::xml_node> elements; // the language's elements, in document order
    // Upper-cased, trimmed key -> message. The nodes are handles into the loaded document, so they
    // serve only while the generation matches.
    QHash<QString, pugi::xml_node> parCle;
    QHash<QString, QString> textes; // key as asked -> its message's text
};

// Gives the index of one language, brought up to date first. Use the reference before the next
// call: a new path or language may make the hashes move their entries.
LanguageMessages& messagesOf(const config::ConfigFile& file, const QString& langue)
{
    // The user-interface thread is the only one that reads config.xml.
    static QHash<QString, QHash<QString, LanguageMessages>> index; // path, language as asked
    LanguageMessages& m = index[file.path()][langue];
    if (m.generation == file.generation()) {
        return m;
    }
    m.generation = file.generation();
    m.elements = languageElements(file.root(), u"MESSAGES", langue);
    m.parCle.clear();
    m.textes.clear();
    for (const pugi::xml_node& l : m.elements) {
        for (const pugi::xml_node& message : elementChildren(l)) {
            // Both sides trimmed: keys stored with their blanks (summary fragments) must
            // be found again, not added at every lookup.
            const QString cle = text(childAt(message, 0)).trimmed().toUpper();
            // Without this test, a later duplicate would replace the first message, as
            // QHash::insert overwrites.
            if (!m.parCle.contains(cle)) {
                m.parCle.insert(cle, message);
            }
        }
    }
    return m;
}

// The value field of the sampling-period line with that Index; null without one.
pugi::xml_node periodValue(const pugi::xml_node& document, int16_t index)
{
    // Without such a line the null node goes on to childAt, and callers test the final result
    // alone.
    const pugi::xml_node line = config::selectFirst(
        document, QStringLiteral("//Configuration/Listes/Langue/ListePeriode//Ligne[Index='%1']").arg(index));
    return childAt(line, 2);
}

// "true" in any letter case and non-zero numbers are true, "false" and "0" are false; anything
// else, empty text included, has no value.
std::optional<bool> asBoolean(const QString& value)
{
    const QString s = value.trimmed();
    if (s.compare(u"True", Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (s.compare(u"False", Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool isNumber = false;
    const double n = s.toDouble(&isNumber);
    if (isNumber) {
        return n != 0;
    }
    return std::nullopt;
}

// The value of missing also stands in for a setting that is present but not readable as a boolean.
bool readBoolean(const QString& key, bool missing)
{
    const std::optional<QString> value = LitConfig(key);
    return value ? asBoolean(*value).value_or(missing) : missing;
}

} // namespace

// Tries the texts kept by exact key, then the index by folded key, and finally adds the message.
// The call that adds it returns an empty text; a later one finds the stored default.
QString LitMessage(const QString& langue, const QString& cle, const QString& defaut)
{
    config::ConfigFile file;
    LanguageMessages& messages = messagesOf(file, langue);
    if (const auto it = messages.textes.constFind(cle); it != messages.textes.cend()) {
        return *it;
    }
    const QString wanted = cle.trimmed().toUpper();
    if (const auto it = messages.parCle.constFind(wanted); it != messages.parCle.cend()) {
        // Kept under the key as asked, so " Ok" and "OK" get separate entries here though they
        // share one message.
        return *messages.textes.insert(cle, text(childAt(*it, 1)));
    }
    // Where the language has no element under the messages section, there is no place to add to
    // and the document stays as it is. An empty default stores the key itself as the text.
    if (!messages.elements.empty()) {
        messages.parCle.insert(wanted,
                               addMessage(messages.elements.front(), cle, defaut.isEmpty() ? cle : defaut));
    }
    file.save();
    messages.generation = file.generation(); // the message added is the only change
    return {};
}

// No value means that the list doesn't exist; an existing list without lines gives an empty QList.
std::optional<QList<ListEntry>> LitListe(const QString& langue, const QString& nomListe)
{
    const config::ConfigFile file;
    const pugi::xml_node list = findList(file.root(), langue, nomListe);
    if (!list) {
        return std::nullopt;
    }
    QList<ListEntry> entries;
    for (const pugi::xml_node& line : elementChildren(list)) {
        // The fields are stored in another order than ListEntry takes them: the text is field 0,
        // the numbers are fields 1 and 2.
        entries.append(
            {wholeNumber(childAt(line, 1)), text(childAt(line, 0)), wholeNumber(childAt(line, 2))});
    }
    return entries;
}

// Names come in document order and as written; one that appears in two message sections is listed
// twice.
QStringList LitLangues()
{
    const config::ConfigFile file;
    QStringList names;
    for (const pugi::xml_node& s : elementChildren(file.root())) {
        if (nameOf(s).toUpper() != u"MESSAGES") {
            continue;
        }
        for (const pugi::xml_node& l : elementChildren(s)) {
            for (const pugi::xml_attribute& a : l.attributes()) {
                if (QString::fromUtf8(a.name()).toUpper() == u"NOM") {
                    names.append(QString::fromUtf8(a.value()));
                }
            }
        }
    }
    return names;
}

std::optional<ScaleLimits> LitLimitesEchelle(const QString& langue, int16_t index)
{
    const config::ConfigFile file;
    const pugi::xml_node list = findList(file.root(), langue, QStringLiteral("ListeEchelles"));
    for (const pugi::xml_node& line : elementChildren(list)) {
        // Compared as doubles, so a line with "3.5" matches no index. A line without a number
        // there reads as 0 and matches index 0.
        if (numbertext::leadingNumber(text(childAt(line, 1))) == index) {
            return ScaleLimits{numbertext::leadingNumber(text(childAt(line, 2))),
                               numbertext::leadingNumber(text(childAt(line, 3)))};
        }
    }
    return std::nullopt;
}

bool EcritPeriode(int16_t index, int32_t valeur)
{
    // The file holds ten times the value: 30 is stored as "300". Multiplying as double can't
    // overflow, so 300000000 gives 3000000000, which doesn't fit and is refused before the file is
    // opened.
    const std::optional<int32_t> stored = rounding::toWhole<int32_t>(valeur * 10.0);
    if (!stored) {
        return false;
    }
    config::ConfigFile file;
    const pugi::xml_node value = periodValue(file.document(), index);
    if (!value) {
        return false;
    }
    config::setText(value, QString::number(*stored));
    return file.save();
}

int32_t LitPeriode(int16_t index)
{
    config::ConfigFile file;
    const pugi::xml_node value = periodValue(file.document(), index);
    if (!value) {
        return 1;
    }
    // Undoes the factor of ten with halves to even: "300" gives 30, "25" gives 2. Text without a
    // number gives 0; the fallback of 1 covers a missing line or a result beyond 32 bits.
    return rounding::toWhole<int32_t>(numbertext::leadingNumber(text(value)) / 10).value_or(1);
}

bool EcritSplash(bool afficher)
{
    return EcritConfig(QStringLiteral("Splash"), afficher ? QStringLiteral("True") : QStringLiteral("False"));
}

bool LitSplash()
{
    return readBoolean(QStringLiteral("Splash"), true);
}

bool LitMaintenance()
{
    return readBoolean(QStringLiteral("Maintenance"), false);
}

// The key is appended to a path expression, so it may name a nested element such as "A/B"; the
// first match counts. An empty element gives an empty text, a missing one no value.
std::optional<QString> LitConfig(const QString& cle, const QString& fichier)
{
    config::ConfigFile file(fichier);
    const pugi::xml_node node =
        config::selectFirst(file.document(), QStringLiteral("//Configuration/") + cle);
    if (!node) {
        return std::nullopt;
    }
    return text(node);
}

// Only a missing element gives "False"; an empty one gives an empty text.
QString LitConfigTexte(const QString& cle)
{
    return LitConfig(cle).value_or(QStringLiteral("False"));
}

// The whole text must be a number with "." as its point: "12 V" gives no value, where
// leadingNumber would read 12.
std::optional<double> LitConfigNombre(const QString& cle)
{
    const std::optional<QString> texte = LitConfig(cle);
    if (!texte) {
        return std::nullopt;
    }
    bool ok = false;
    const double v = texte->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// False means either that no element has this key, since none is created, or that saving failed.
bool EcritConfig(const QString& cle, const QString& valeur, const QString& fichier)
{
    config::ConfigFile file(fichier);
    const pugi::xml_node node =
        config::selectFirst(file.document(), QStringLiteral("//Configuration/") + cle);
    if (!node) {
        return false;
    }
    config::setText(node, valeur);
    return file.save();
}

} // namespace XML
