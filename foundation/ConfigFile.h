#pragma once
// config.xml in memory, and its safe save.
//
// One parsed document per path lives for the whole run. It is read again only when the
// file on disk changed since it was read or last saved by us (size, modification time,
// inode; while the modification time is too recent to tell, the bytes themselves), so a
// hand edit still takes effect while a lookup costs no parse. Our own saves are seen by
// the very next access; a change that another program makes is seen by every access
// that starts kDelaiEditionExterne after it or later.
//
// The file is never lost: a file that is missing or can't be parsed gives a document
// without root, and save() refuses it; a save writes a temporary file beside it and
// renames it over the old one only when every byte was written; a save of a document
// that nothing changed writes nothing. A save keeps the file's encoding, byte-order mark
// and line ends as found.
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <pugixml.hpp>

namespace config {

struct Document;

// While a watch on the file and its folder reports nothing, accesses within this time of
// the last look at it take the document as it is: a look is a system call, and the texts
// of a read-out are looked up once per exchange with the logger.
inline constexpr std::chrono::milliseconds kDelaiEditionExterne{2};

class ConfigFile {
public:
    // An empty path means config.xml in the program folder.
    explicit ConfigFile(const QString& path = {});

    bool loaded() const;
    // What is wrong with the file when it could not be loaded; empty when it was.
    QString probleme() const;
    // The document element, whatever its name; a null node when not loaded.
    pugi::xml_node root() const;
    pugi::xml_document& document();
    // Changes with every load and every save: nodes and anything derived from them are
    // valid for one generation.
    uint64_t generation() const;
    const QString& path() const { return path_; }

    // Writes the document back when it differs from the file. False when nothing was
    // loaded or the write failed; the old file is then untouched and the next access
    // reads it again.
    bool save();

private:
    QString path_;
    Document* doc_;
};

// handler is called with the file's path at the first save that fails from now on (a
// write that the disk refused; the file is then as it was): a setting changed then does
// not last, and the user is told once. Setting a handler again starts over; nullptr
// calls nothing. It runs inside the save, while the operation that saves holds the
// document: it must not touch config.xml nor run the event loop, but may arrange for
// a message to be shown afterwards.
void onFirstSaveFailure(std::function<void(const QString& path)> handler);

// What keeps the program from using the config.xml at path (empty: the program's):
// missing, unreadable, not XML at a line. No value when the file loads.
std::optional<QString> probleme(const QString& path = {});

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
