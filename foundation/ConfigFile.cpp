#include "foundation/ConfigFile.h"

#include "foundation/ProgramFolder.h"
#include "foundation/RegularFile.h"
#include "foundation/Windows1252.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <map>
#include <memory>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace config {

namespace {

constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single |
                                  pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                                  pugi::parse_doctype;

// A modification time this close to the moment the file was read may hide a later
// write in the same clock tick; such a file is compared byte for byte until it is older.
constexpr int64_t kMargeHorlogeNs = 20'000'000;

enum class TextEncoding { Utf8, Ansi, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct Format {
    TextEncoding codage = TextEncoding::Utf8;
    bool bom = false;
    bool crlf = false;
};

struct Fingerprint {
    bool existe = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t taille = 0;
    int64_t mtimeNs = 0;
    bool operator==(const Fingerprint&) const = default;
};

int64_t maintenantNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

Fingerprint empreinteDe(const struct stat& s)
{
    return {true, s.st_dev, s.st_ino, s.st_size,
            int64_t{s.st_mtim.tv_sec} * 1'000'000'000 + s.st_mtim.tv_nsec};
}

Fingerprint empreinte(const QString& path)
{
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? empreinteDe(s) : Fingerprint{};
}

bool recent(const Fingerprint& e)
{
    return e.existe && e.mtimeNs + kMargeHorlogeNs > maintenantNs();
}

std::optional<QStringConverter::Encoding> large(TextEncoding c)
{
    switch (c) {
    case TextEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case TextEncoding::Utf32LE:
        return QStringConverter::Utf32LE;
    case TextEncoding::Utf32BE:
        return QStringConverter::Utf32BE;
    default:
        return std::nullopt;
    }
}

QByteArray marque(TextEncoding c)
{
    switch (c) {
    case TextEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Utf32LE:
        return QByteArray("\xFF\xFE\0\0", 4);
    case TextEncoding::Utf32BE:
        return QByteArray("\0\0\xFE\xFF", 4);
    case TextEncoding::Ansi:
        break;
    }
    return {};
}

// The encoding from the byte-order mark, else from the declaration: a file declared in
// the ANSI code page (or Latin-1, which older copies name) is read and written back in
// Windows-1252; everything else is UTF-8.
Format formatDe(const QByteArray& bytes)
{
    for (TextEncoding c : {TextEncoding::Utf32LE, TextEncoding::Utf32BE, TextEncoding::Utf8,
                           TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        if (bytes.startsWith(marque(c)))
            return {c, true, false};
    }
    if (bytes.startsWith("<?xml")) {
        const QString declaration = QString::fromLatin1(bytes.left(bytes.indexOf("?>")));
        static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
        const QString name = encoding.match(declaration).captured(1).toLower();
        if (name == u"windows-1252" || name == u"cp1252" || name == u"iso-8859-1" || name == u"latin1")
            return {TextEncoding::Ansi, false, false};
    }
    return {};
}

// The file's text as UTF-8, without its byte-order mark.
QByteArray enUtf8(const QByteArray& bytes, const Format& f)
{
    const QByteArray corps = f.bom ? bytes.mid(marque(f.codage).size()) : bytes;
    if (f.codage == TextEncoding::Ansi)
        return ansi::decode(corps).toUtf8();
    if (const auto e = large(f.codage)) {
        QStringDecoder decodeur(*e);
        return QString(decodeur(corps)).toUtf8();
    }
    return corps;
}

QByteArray versFichier(QByteArray utf8, const Format& f)
{
    if (f.crlf)
        utf8.replace("\n", "\r\n");
    QByteArray sortie = f.bom ? marque(f.codage) : QByteArray();
    if (f.codage == TextEncoding::Ansi)
        sortie += ansi::encode(QString::fromUtf8(utf8));
    else if (const auto e = large(f.codage)) {
        QStringEncoder encodeur(*e);
        sortie += QByteArray(encodeur(QString::fromUtf8(utf8)));
    } else
        sortie += utf8;
    return sortie;
}

class ByteWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray bytes;
};

QByteArray image(const pugi::xml_document& d)
{
    ByteWriter writer;
    d.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.bytes;
}

int ligneDe(const QByteArray& utf8, ptrdiff_t offset)
{
    return 1 + static_cast<int>(utf8.left(static_cast<qsizetype>(offset)).count('\n'));
}

uint64_t generationSuivante()
{
    static uint64_t derniere = 0;
    return ++derniere;
}

struct FailureTracker {
    std::function<void(const QString&)> signale;
    bool dejaSignale = false;
};

FailureTracker& suiviEchecs()
{
    static FailureTracker suivi;
    return suivi;
}

void echecEnregistrement(const QString& path)
{
    FailureTracker& s = suiviEchecs();
    if (!s.signale || s.dejaSignale)
        return;
    s.dejaSignale = true;
    s.signale(path);
}

// A config.xml holds some tens of kilobytes; a file beyond this size is not one.
constexpr uint64_t kTailleMaxi = 64 << 20;

// The bytes of the file when it is a regular file no larger than kTailleMaxi; else
// raison says why not. A pipe or a device of that name is never waited on or read.
std::optional<QByteArray> lis(const QString& path, QString& raison)
{
    const regularfile::Content lu = regularfile::readAll(QFile::encodeName(path).toStdString(), kTailleMaxi);
    if (!lu.bytes) {
        raison = QString::fromLocal8Bit(lu.error);
        return std::nullopt;
    }
    return QByteArray(lu.bytes->data(), static_cast<qsizetype>(lu.bytes->size()));
}

} // namespace

struct Document {
    pugi::xml_document doc;
    bool loaded = false;
    bool perime = true; // read again at the next access
    QString probleme;
    Format format;
    Fingerprint vue;        // the file as last seen
    bool incertain = false; // the modification time can't tell a later write apart
    QByteArray octets;      // the file as read or last written
    QByteArray ecrit;       // the document as it would be written
    uint64_t generation = 0;
    // Once the file is known unchanged, a watch on it and on its folder: while it reports
    // nothing, the path still names the file we read, and one read of the watch (no path
    // to resolve, no stat) tells so. It is read at most once per kDelaiEditionExterne:
    // every change made before the last read was reported by it.
    int surveillance = -1;
    std::chrono::steady_clock::time_point regarde{}; // when the watch last reported nothing

    ~Document() { lache(); }
    void lache();
    void suit(const QString& path);
    bool inchange();
    void charge(const QString& path, const Fingerprint& e, std::optional<QByteArray> lus);
    void acces(const QString& path);
};

void Document::charge(const QString& path, const Fingerprint& e, std::optional<QByteArray> lus)
{
    lache();
    doc.reset();
    loaded = false;
    perime = false;
    vue = e;
    incertain = recent(e);
    generation = generationSuivante();
    octets.clear();
    ecrit.clear();
    if (!e.existe) {
        probleme = QStringLiteral("The file %1 is missing.").arg(path);
        return;
    }
    if (!lus) {
        QString raison;
        lus = lis(path, raison);
        if (!lus) {
            probleme = QStringLiteral("The file %1 can't be read: %2.").arg(path, raison);
            return;
        }
    }
    octets = *lus;
    format = formatDe(octets);
    const QByteArray utf8 = enUtf8(octets, format);
    format.crlf = utf8.contains("\r\n");
    const pugi::xml_parse_result result = doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                                          parseOptions, pugi::encoding_utf8);
    if (!result || !doc.document_element()) {
        doc.reset(); // a half-parsed file must not answer lookups either
        probleme = QStringLiteral("The file %1 is not valid XML at line %2: %3.")
                       .arg(path)
                       .arg(ligneDe(utf8, result.offset))
                       .arg(QString::fromUtf8(result.description()));
        return;
    }
    loaded = true;
    probleme.clear();
    ecrit = image(doc);
}

void Document::lache()
{
    if (surveillance >= 0)
        ::close(surveillance);
    surveillance = -1;
}

void Document::suit(const QString& path)
{
    lache();
    // Taken before the watch: a change after this moment is either reported by the watch
    // or found by the look below.
    const auto debut = std::chrono::steady_clock::now();
    surveillance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (surveillance < 0)
        return;
    const QByteArray nom = QFile::encodeName(path);
    const QByteArray dossier = QFile::encodeName(QFileInfo(path).absolutePath());
    const bool fichier = !vue.existe || inotify_add_watch(surveillance, nom.constData(),
                                                          IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE |
                                                              IN_DELETE_SELF | IN_MOVE_SELF) >= 0;
    const bool parent = inotify_add_watch(surveillance, dossier.constData(),
                                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                              IN_DELETE_SELF | IN_MOVE_SELF) >= 0;
    // A change between the last look and the watch would go unseen: look once more.
    if (!fichier || !parent || !(empreinte(path) == vue))
        lache();
    regarde = debut;
}

bool Document::inchange()
{
    if (perime || incertain || surveillance < 0)
        return false;
    const auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - regarde < kDelaiEditionExterne)
        return true;
    alignas(inotify_event) char evenements[4096];
    if (::read(surveillance, evenements, sizeof evenements) < 0 && errno == EAGAIN) {
        regarde = maintenant;
        return true;
    }
    lache(); // something moved in the folder: look at the path
    return false;
}

void Document::acces(const QString& path)
{
    if (inchange())
        return;
    const Fingerprint e = empreinte(path);
    if (perime || !(e == vue)) {
        charge(path, e, std::nullopt);
        return;
    }
    if (!incertain) {
        suit(path);
        return;
    }
    QString raison;
    const std::optional<QByteArray> lus = lis(path, raison);
    if (!lus || *lus != octets) {
        charge(path, e, lus);
        return;
    }
    incertain = recent(e);
    if (!incertain)
        suit(path);
}

namespace {

// The program's config.xml, worked out again only when the program folder changes.
const QString& cheminProgramme()
{
    static QString dossier;
    static QString chemin;
    if (const QString d = programfolder::path(); d != dossier || chemin.isEmpty()) {
        dossier = d;
        chemin = programfolder::file(QStringLiteral("config.xml"));
    }
    return chemin;
}

Document& documentDe(const QString& path)
{
    // The user-interface thread is the only one that reads config.xml.
    static std::map<QString, std::unique_ptr<Document>> documents;
    std::unique_ptr<Document>& d = documents[path];
    if (!d)
        d = std::make_unique<Document>();
    d->acces(path);
    return *d;
}

} // namespace

ConfigFile::ConfigFile(const QString& path)
    : path_(path.isEmpty() ? cheminProgramme() : path), doc_(&documentDe(path_))
{
}

bool ConfigFile::loaded() const
{
    return doc_->loaded;
}

QString ConfigFile::probleme() const
{
    return doc_->loaded ? QString() : doc_->probleme;
}

pugi::xml_node ConfigFile::root() const
{
    return doc_->doc.document_element();
}

pugi::xml_document& ConfigFile::document()
{
    return doc_->doc;
}

uint64_t ConfigFile::generation() const
{
    return doc_->generation;
}

bool ConfigFile::save()
{
    Document& d = *doc_;
    if (!d.loaded)
        return false;
    QByteArray nouvelle = image(d.doc);
    if (nouvelle == d.ecrit)
        return true;
    const QByteArray octets = versFichier(nouvelle, d.format);
    // Unbuffered, so that write() reports what the disk took: a buffered write counts
    // the bytes as written and a short flush would let commit() rename a cut file.
    QSaveFile file(path_);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                    file.write(octets) == octets.size() && file.commit();
    d.generation = generationSuivante();
    if (!ok) {
        file.cancelWriting();
        d.perime = true; // the document no longer matches the file: read it again
        echecEnregistrement(path_);
        return false;
    }
    d.ecrit = std::move(nouvelle);
    d.octets = octets;
    d.lache();
    d.vue = empreinte(path_);
    d.incertain = true;
    return true;
}

void onFirstSaveFailure(std::function<void(const QString& path)> handler)
{
    suiviEchecs() = {std::move(handler), false};
}

std::optional<QString> probleme(const QString& path)
{
    const ConfigFile file(path);
    if (file.loaded())
        return std::nullopt;
    return file.probleme();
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
