#pragma once
// The program folder: where config.xml, the recording files, the chart template and the
// firmware tool live.
#include <QString>

namespace programfolder {

// TAVRO_PROGRAM_DIR when it is set and not empty, else the folder of the running
// executable; absolute, without a trailing separator. Read afresh at every call.
QString path();

// A file of the program folder.
QString file(const QString& name);

// The K508 edition: the program folder's path contains "K508", letter case included.
bool isK508Edition();

} // namespace programfolder
