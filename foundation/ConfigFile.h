#pragma once
// One load of config.xml, and its safe save. Each operation of the XML module loads
// the file afresh (a hand edit takes effect at the next lookup) and saves the whole
// document after a change.
//
// The file is never lost: a file that is missing or can't be parsed gives a document
// without root, and save() refuses it, so a broken file stays as it is; a save writes a
// temporary file beside it and renames it over the old one.
#include <QString>
#include <pugixml.hpp>

namespace config {

class ConfigFile {
public:
    // An empty path means config.xml in the program folder.
    explicit ConfigFile(const QString& path = {});

    bool loaded() const { return loaded_; }
    // The document element, whatever its name; a null node when not loaded.
    pugi::xml_node root() const { return document_.document_element(); }
    pugi::xml_document& document() { return document_; }

    // Writes the document back in the encoding it was read in. False when nothing was
    // loaded or the write failed; the old file is then untouched.
    bool save() const;

private:
    QString path_;
    pugi::xml_document document_;
    pugi::xml_encoding encoding_ = pugi::encoding_utf8;
    bool loaded_ = false;
};

// The text of an element (its first text child), as stored.
QString text(const pugi::xml_node& node);
// Makes value the only content of node.
void setText(pugi::xml_node node, const QString& value);
// The element child of node at position index, counting elements only; null when none.
pugi::xml_node childAt(const pugi::xml_node& node, int index);
// The first node of an XPath query from the document; null when none or when the
// query is not valid XPath.
pugi::xml_node selectFirst(const pugi::xml_node& from, const QString& query);

} // namespace config
