/*
 * Turns the replies for one or two reference points into a correction or a line, kept in the
 * device state, and returns the text to report. DeuxiemePoint reads point 1 back from that state,
 * so PremierPoint has to run first.
 */
#include "mainwindow/recording/Etalonnage.h"

#include "foundation/UserNumber.h"

namespace enregistrement {

namespace {

QString Quatre(double v)
{
    return usernumber::fixed(v, 4);
}

void SansPointHaut(liaison::EtatAppareil& e)
{
    e.valeur_etalonnage_haut = 0;
    e.mesure_etalonnage_haut = 0;
    e.pente_etalonnage = 0;
    e.offset_etalonnage = 0;
}

} // namespace

QString AucunEtalonnage(liaison::EtatAppareil& e)
{
    e.valeur_etalonnage_bas = 0;
    e.mesure_etalonnage_bas = 0;
    e.valeur_etalonnage_haut = 0;
    e.mesure_etalonnage_haut = 0;
    e.correction_etalonnage = 0;
    return Quatre(e.correction_etalonnage);
}

QString PremierPoint(liaison::EtatAppareil& e, const liaison::ReponseEtalonnage& point)
{
    e.valeur_etalonnage_bas = point.reference;
    e.mesure_etalonnage_bas = point.mesure;
    e.correction_etalonnage = e.valeur_etalonnage_bas - e.mesure_etalonnage_bas;
    SansPointHaut(e);
    return Quatre(e.correction_etalonnage);
}

void SansDeuxiemePoint(liaison::EtatAppareil& e)
{
    SansPointHaut(e);
}

// With point 1 at reference 0, measured 2, and point 2 at reference 100, measured 82, the slope is
// 100 / 80 = 1.25 and the offset 0 - 1.25 * 2 = -2.5: "1.2500 X + -2.5000" with a point as
// separator.
QString DeuxiemePoint(liaison::EtatAppareil& e, const liaison::ReponseEtalonnage& point)
{
    e.valeur_etalonnage_haut = point.reference;
    e.mesure_etalonnage_haut = point.mesure;
    e.correction_etalonnage = 0;
    // Two zeros mean that point 2 is not set; equal measures would divide by zero.
    if ((e.valeur_etalonnage_haut != 0 || e.mesure_etalonnage_haut != 0) &&
        e.mesure_etalonnage_haut != e.mesure_etalonnage_bas) {
        e.pente_etalonnage = (e.valeur_etalonnage_haut - e.valeur_etalonnage_bas) /
                             (e.mesure_etalonnage_haut - e.mesure_etalonnage_bas);
        // Equal references give slope 0, which would turn every measure into the same value. Slope
        // 1 leaves a plain shift by point 1's difference.
        if (e.pente_etalonnage == 0)
            e.pente_etalonnage = 1;
        e.offset_etalonnage = e.valeur_etalonnage_bas - e.pente_etalonnage * e.mesure_etalonnage_bas;
        return Quatre(e.pente_etalonnage) + QStringLiteral(" X + ") + Quatre(e.offset_etalonnage);
    }
    SansPointHaut(e);
    e.correction_etalonnage = e.valeur_etalonnage_bas - e.mesure_etalonnage_bas;
    return Quatre(e.correction_etalonnage);
}

} // namespace enregistrement
