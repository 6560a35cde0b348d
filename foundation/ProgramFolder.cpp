#include "foundation/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace programfolder {

QString path()
{
    const QString overridden = qEnvironmentVariable("TAVRO_PROGRAM_DIR");
    if (!overridden.isEmpty()) {
        return QDir::cleanPath(QDir(overridden).absolutePath());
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
