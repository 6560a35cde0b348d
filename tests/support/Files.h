#pragma once
// Whole files for tests: what a fixture puts on disk and what a test reads back.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// The file's bytes; `missing` when it cannot be opened.
inline QByteArray readFile(const QString& path, const QByteArray& missing = {})
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : missing;
}

// Creates or replaces the file; false when it could not be written whole.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace testsupport
