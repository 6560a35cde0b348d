#pragma once
// A window text as the recording files hold it: bytes in the ANSI code page.
#include "foundation/Windows1252.h"

#include <QString>
#include <string>

namespace chart {

inline std::string Octets(const QString& texte)
{
    const QByteArray b = ansi::encode(texte);
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

} // namespace chart
