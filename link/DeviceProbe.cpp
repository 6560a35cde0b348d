/*
 * Points the shared DeviceState at each attached device in turn, so that the ordinary logger
 * commands, which open whatever UsbID names, describe them one by one.
 */
#include "link/DeviceProbe.h"

namespace loggerlink {

std::vector<ProbedDevice> ProbeDevices(TavroCommands& commandes, DeviceState& etat, OstrelLibrary& ostrel)
{
    const int32_t usbIdSauve = etat.UsbID;
    std::vector<ProbedDevice> appareils;
    const int32_t n = ostrel.USB_GetDeviceCount();
    for (int32_t i = 0; i < n; ++i) {
        ProbedDevice a;
        a.identifiant = ostrel.USB_GetDeviceUniqueID(i);
        etat.UsbID = a.identifiant;
        // The version read starts afresh, whatever the device before left.
        a.version = commandes.LitVersionTavro(a.logger);
        // Without the echo the text is "", which toInt turns into 0. The serial read comes last
        // because it opens without clearing TimeOut.
        etat.TypeTavro = commandes.LitTypeTavro().toInt();
        if (!etat.TimeOut)
            a.serie = a.logger ? commandes.LitNumeroSerieTavro() : NumeroSerieVide();
        a.repond = !etat.TimeOut;
        appareils.push_back(a);
    }
    if (usbIdSauve != 0)
        etat.UsbID = usbIdSauve;
    return appareils;
}

} // namespace loggerlink
