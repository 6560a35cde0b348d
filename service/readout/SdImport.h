#pragma once
// The SD-card import: the text files the logger wrote on its card, joined unchanged, in
// the order given, into one new recording file. Bytes are copied as they are, in blocks,
// so neither the code page nor the size of a file matters; no separator is added between
// files.
#include <QString>
#include <QStringList>

namespace service {

// True when the choice must not be imported: a file the logger is still writing its
// start log into ("STARTLOG", letter case as written) is named anywhere in the paths.
bool ChoixSDRefuse(const QStringList& chemins);

struct JoinResult {
    bool reussi = false;
    QString fautif; // the file that could not be read or written, when not reussi
};

// Writes the sources one after another into destination (created or replaced). A source
// that is not a regular file (a pipe, a device, a folder) cannot be read. On a failure
// the partial destination is deleted.
JoinResult JoindreFichiers(const QStringList& sources, const QString& destination);

} // namespace service
