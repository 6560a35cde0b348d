#include "foundation/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <string>

namespace programfolder {

QString path()
{
    // Looked up for every translated text: the cleaned path is kept while the setting
    // stays the same.
    const char* overridden = std::getenv("TAVRO_PROGRAM_DIR");
    if (overridden != nullptr && *overridden != '\0') {
        static std::string lastSetting;
        static QString lastPath;
        if (lastPath.isEmpty() || lastSetting != overridden) {
            lastSetting = overridden;
            lastPath = QDir::cleanPath(QDir(QString::fromLocal8Bit(overridden)).absolutePath());
        }
        return lastPath;
    }
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    // Before the application object exists (and in tests without one).
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QString file(const QString& name)
{
    return path() + u'/' + name;
}

bool isK508Edition()
{
    return path().contains(QLatin1String("K508"), Qt::CaseSensitive);
}

} // namespace programfolder
