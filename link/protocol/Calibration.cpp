/*
 * Derives correction, slope and offset from the stored points at each call, with DeuxPoints
 * deciding which of the two forms applies, so changing a point needs no recalculation step.
 */
#include "link/protocol/Calibration.h"

#include "link/protocol/TrameCommande.h"
#include "link/protocol/Version.h"

#include "foundation/UserNumber.h"

namespace loggerlink {

bool Etalonnage::DeuxPoints() const
{
    // Equal measured values are refused because the slope divides by their difference.
    return (valeur_etalonnage_haut != 0 || mesure_etalonnage_haut != 0) &&
           mesure_etalonnage_haut != mesure_etalonnage_bas;
}

double Etalonnage::correction_etalonnage() const
{
    return DeuxPoints() ? 0 : valeur_etalonnage_bas - mesure_etalonnage_bas;
}

double Etalonnage::pente_etalonnage() const
{
    if (!DeuxPoints())
        return 0;
    // With references 100 and 500 measured as 80 and 580, the slope is 400 / 500 = 0.8 and the
    // offset 100 - 0.8 * 80 = 36, so a raw 330 becomes 300.
    const double pente =
        (valeur_etalonnage_haut - valeur_etalonnage_bas) / (mesure_etalonnage_haut - mesure_etalonnage_bas);
    return pente == 0 ? 1 : pente;
}

double Etalonnage::offset_etalonnage() const
{
    return DeuxPoints() ? valeur_etalonnage_bas - pente_etalonnage() * mesure_etalonnage_bas : 0;
}

double Etalonnage::Corrige(double points) const
{
    if (valeur_etalonnage_haut == 0 || mesure_etalonnage_haut == 0 || !DeuxPoints())
        return (valeur_etalonnage_bas - mesure_etalonnage_bas) + points;
    return points * pente_etalonnage() + offset_etalonnage();
}

void Etalonnage::PoseDeuxiemePoint(const CalibrationReply& point)
{
    valeur_etalonnage_haut = point.reference;
    mesure_etalonnage_haut = point.mesure;
    // Clearing both values gives a rejected point the same form as an absent one, so the defaulted
    // comparison finds such calibrations equal.
    if (!DeuxPoints()) {
        valeur_etalonnage_haut = 0;
        mesure_etalonnage_haut = 0;
    }
}

Etalonnage DuPremierPoint(const CalibrationReply& point)
{
    Etalonnage e;
    e.valeur_etalonnage_bas = point.reference;
    e.mesure_etalonnage_bas = point.mesure;
    return e;
}

QString TexteEtalonnage(const Etalonnage& e)
{
    const auto quatre = [](double v) { return usernumber::fixed(v, 4); };
    if (e.DeuxPoints())
        return quatre(e.pente_etalonnage()) + QStringLiteral(" X + ") + quatre(e.offset_etalonnage());
    return quatre(e.correction_etalonnage());
}

bool UnSeulPoint(ReplyBytes identite)
{
    if (!Echo(identite, CmdLitIdentite))
        return false;
    // The + 1 turns "at least" into "later than", so 2.089 itself still counts as a one-point
    // version.
    return !AuMoins(VersionAppareilDe(DecodeIdentite(identite)), kVersion2089 + 1);
}

} // namespace loggerlink
