/*
 * Window-free rules of the calibration dialog: captions lose their old point number before getting
 * a new one, and scale and unit are packed only when each fits in four bits.
 */
#include "service/functions/CalibrationPoints.h"

#include "link/protocol/TrameCommande.h"

namespace service {

PointCaptions NumerotePoints(const PointCaptions& legendes, bool deuxPoints)
{
    const QString un = QStringLiteral(" 1 ");
    const QString deux = QStringLiteral(" 2 ");
    PointCaptions l;
    for (int i = 0; i < 4; ++i)
        l[i] = QString(legendes[i]).remove(i < 2 ? un : deux).trimmed();
    if (deuxPoints) {
        for (int i = 0; i < 2; ++i) {
            // Row 2 takes its text from row 1, so it is built before row 1 gains its own number.
            l[i + 2] = QString(l[i]).remove(un).trimmed() + u' ' + deux;
            l[i] = l[i] + u' ' + un;
        }
    }
    return l;
}

std::optional<uint8_t> OctetEchelleEtalonnage(int echelle, int unite)
{
    if (echelle < 0 || echelle > 15 || unite < 0 || unite > 15)
        return std::nullopt;
    return loggerlink::ComposeEchelle(echelle, unite);
}

} // namespace service
