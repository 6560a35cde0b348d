#include "foundation/ConfigFile.h"

#include "foundation/ProgramFolder.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace config {

namespace {

constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single |
                                  pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                                  pugi::parse_doctype;

// pugixml reads UTF-8 unless told otherwise; a file declared Latin-1 (as older copies
// of config.xml are) is read and written back in Latin-1 so its accents survive a save.
pugi::xml_encoding declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml")) {
        return pugi::encoding_auto;
    }
    const QString declaration = QString::fromLatin1(bytes.left(bytes.indexOf("?>")));
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QString name = encoding.match(declaration).captured(1).toLower();
    if (name == u"iso-8859-1" || name == u"latin1" || name == u"windows-1252") {
        return pugi::encoding_latin1;
    }
    return pugi::encoding_auto;
}

class ByteWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray bytes;
};

} // namespace

ConfigFile::ConfigFile(const QString& path)
    : path_(path.isEmpty() ? programfolder::file(QStringLiteral("config.xml")) : path)
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray bytes = file.readAll();
    const pugi::xml_encoding encoding = declaredEncoding(bytes);
    const pugi::xml_parse_result result =
        document_.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), parseOptions, encoding);
    loaded_ = result && document_.document_element();
    if (!loaded_) {
        document_.reset(); // a half-parsed file must not answer lookups either
        return;
    }
    // A copy saved as UTF-16 by a text editor stays UTF-16, matching its declaration.
    encoding_ = result.encoding;
}

bool ConfigFile::save() const
{
    if (!loaded_) {
        return false;
    }
    // UTF-16 and UTF-32 must start with a byte-order mark.
    const bool wide = encoding_ != pugi::encoding_utf8 && encoding_ != pugi::encoding_latin1;
    ByteWriter writer;
    document_.save(writer, "  ", pugi::format_default | (wide ? pugi::format_write_bom : 0u), encoding_);
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(writer.bytes);
    return file.commit();
}

QString text(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.text().get());
}

void setText(pugi::xml_node node, const QString& value)
{
    node.remove_children();
    node.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

pugi::xml_node childAt(const pugi::xml_node& node, int index)
{
    int i = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && i++ == index) {
            return child;
        }
    }
    return {};
}

pugi::xml_node selectFirst(const pugi::xml_node& from, const QString& query)
{
    try {
        return from.select_node(query.toUtf8().constData()).node();
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

} // namespace config
