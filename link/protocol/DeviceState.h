#pragma once
// The connected-device state: which device the program works with, what it is,
// whether the link has failed and how its sensor is calibrated. The main window owns
// the one instance; the device list, the device-type selection, parameter reading,
// the calibration dialog and the link write it, every window reads it.
#include "link/protocol/Calibration.h"

#include <QString>
#include <cstdint>

// The link's namespace is loggerlink: a namespace named link cannot live beside POSIX
// link() from <unistd.h>, which the standard library and Qt headers pull in.
namespace loggerlink {

// The capacity of memory-size code 4, taken until config.xml or a logger says otherwise.
inline constexpr double kCapaciteParDefaut = 540606;

struct DeviceState {
    int32_t UsbID = 0;      // unique identifier of the chosen device; 0 = none chosen
    bool TimeOut = false;   // the last read got no reply: link closed, reads short-circuited
    int32_t TypeTavro = 0;  // device-type code
    QString NomTavro;       // product name
    bool Connected = false; // a device was chosen in the device list during this run

    Etalonnage etalonnage; // the sensor's calibration points

    double VersionAppareil = 0; // firmware version number, e.g. 2.098; 0 before the first identity reply

    // Capacity of the measurement memory in 8-byte records: from config.xml's "Taille" at
    // start-up, then from each identity reply (CapaciteMemoireDe in Version.h).
    double CapaciteMemoire = kCapaciteParDefaut;
};

// The main window's current list selections that the conversions and texts read.
struct Selections {
    QString Langue;               // text of the language list
    int32_t FacteurUnite = 10000; // item data of the selected pressure unit: factor x 10000
    double EchelleMini = 0;       // limits of the selected sensor scale, base unit
    double EchelleMaxi = 0;
};

} // namespace loggerlink
