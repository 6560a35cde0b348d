#pragma once
// The probe of the attached devices that the device list shows: each device's identity,
// read through the logger commands on the device's own identifier.
#include "link/TavroCommands.h"
#include "link/ostrel/OstrelLibrary.h"
#include "link/protocol/DeviceState.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace loggerlink {

struct ProbedDevice {
    int32_t identifiant = 0; // the device's unique identifier
    QString version;         // LitVersionTavro's text; "" without the identity echo
    QString serie;           // the serial number's text; "" for a device that isn't a logger
    bool logger = false;     // the version reply carried the identity echo
    bool repond = false;     // the type and serial reads left the link flag clear
};

// The serial text of a device that isn't a logger.
inline QString NumeroSerieVide()
{
    return QString();
}

// Probes every device in index order. For each: UsbID := its identifier, TimeOut
// cleared, then the version, the type (TypeTavro) and, while the link flag stays clear,
// the serial number of a logger. Afterwards UsbID goes back to the identifier it had
// when that was not 0, else keeps the last device's; TypeTavro keeps the last device's.
std::vector<ProbedDevice> ProbeDevices(TavroCommands& commandes, DeviceState& etat, OstrelLibrary& ostrel);

} // namespace loggerlink
