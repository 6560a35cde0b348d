// Raw points to pressures and back.
#include "link/protocol/PressureConversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The factor counts ten-thousandths: 10000 leaves base units as they are, and 145000 multiplies by
// 14.5.
loggerlink::Selections Echelle(double mini, double maxi, int32_t facteur = 10000)
{
    loggerlink::Selections s;
    s.EchelleMini = mini;
    s.EchelleMaxi = maxi;
    s.FacteurUnite = facteur;
    return s;
}

// Point 1 alone shifts every reading by reference minus measure: 520 against 512 adds 8 points.
// Point 2 keeps the values a new DeviceState has.
loggerlink::DeviceState UnPoint(double reference, double mesure)
{
    loggerlink::DeviceState e;
    e.etalonnage.valeur_etalonnage_bas = reference;
    e.etalonnage.mesure_etalonnage_bas = mesure;
    return e;
}

// Both points, reference then measured; the slope and offset follow from them.
loggerlink::DeviceState DeuxPoints(double reference1, double mesure1, double reference2, double mesure2)
{
    loggerlink::DeviceState e = UnPoint(reference1, mesure1);
    e.etalonnage.valeur_etalonnage_haut = reference2;
    e.etalonnage.mesure_etalonnage_haut = mesure2;
    return e;
}

// The calibration is applied to the points first, then the scale, then the unit factor. The result
// is rounded to thousandths, which the two exact-half cases pin down in both signs.
TEST(Pressure, PointsToPressure)
{
    struct Cas {
        const char* nom;
        loggerlink::DeviceState etat;
        loggerlink::Selections sel;
        double points;
        bool correction, absolue;
        double attendu;
    };
    // 10.24 over 1024 points makes each point worth 0.01, so the expected pressures can be read
    // off the points. With the one-point calibration, 512 becomes 520 and gives 5.2; the absolute
    // case takes 1.024 off 5.12.
    const auto base = Echelle(0, 10.24);
    const std::vector<Cas> cas = {
        {"mid scale", {}, base, 512, false, false, 5.12},
        {"absolute offset", {}, base, 512, false, true, 4.096},
        {"top point is one step below the limit", {}, base, 1023, false, false, 10.23},
        {"zero", {}, base, 0, false, false, 0},
        {"one-point calibration", UnPoint(520, 512), base, 512, true, false, 5.2},
        {"calibration ignored without correction", UnPoint(520, 512), base, 512, false, false, 5.12},
        // Slope 808 / 800 = 1.01, offset 99 - 1.01 x 100 = -2.
        {"two-point calibration", DeuxPoints(99, 100, 907, 900), base, 200, true, false, 2},
        // Equal references: the slope 0 is taken as 1, the offset 400 - 100.
        {"slope 0 is taken as 1", DeuxPoints(400, 100, 400, 900), base, 700, true, false, 10},
        // Point 2 measured where point 1 was gives no line: point 1's difference.
        {"point 2 measured as point 1", DeuxPoints(100, 110, 500, 110), base, 512, true, false, 5.02},
        // A point 2 with a value 0 is no point 2 for the conversion.
        {"point 2 reference 0", DeuxPoints(100, 110, 0, 500), base, 512, true, false, 5.02},
        {"unit factor 14.5", {}, Echelle(0, 10.24, 145000), 512, false, false, 74.24},
        {"scale not from zero", {}, Echelle(-1.024, 9.216), 512, false, false, 4.096},
        // 1 x 625 / 10000 = 0.0625 exactly: halves go away from zero, not to even.
        {"exact half thousandth", {}, Echelle(0, 1024, 625), 1, false, false, 0.063},
        {"exact negative half thousandth", {}, Echelle(-1024, 0, 625), 1023, false, false, -0.063},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so decimal results such as 5.12 need
    // not match bit for bit.
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(loggerlink::Donne_Pression(c.etat, c.sel, c.points, c.correction, c.absolue),
                         c.attendu)
            << c.nom;
}

// The value is passed by reference and comes back changed: divided by the unit factor, moved by
// the absolute offset and held within the scale. Callers that still need the figure as typed must
// keep a copy.
TEST(Pressure, PressureToPoints)
{
    // valeurApres is in base units: 74.24 at a factor of 14.5 comes back as 5.12, and 20 on a
    // scale ending at 10.24 comes back as 10.24. The points are rounded to thousandths but the
    // value is not, hence 0.063 beside 0.0625.
    struct Cas {
        const char* nom;
        loggerlink::Selections sel;
        double valeur;
        bool absolue;
        double points;
        double valeurApres;
    };
    const auto base = Echelle(0, 10.24);
    const std::vector<Cas> cas = {
        {"mid scale", base, 5.12, false, 512, 5.12},
        {"above the scale stops at 1024", base, 20, false, 1024, 10.24},
        {"below the scale stops at 0", base, -1, false, 0, 0},
        {"absolute offset added", base, 4.096, true, 512, 5.12},
        {"unit factor 14.5", Echelle(0, 10.24, 145000), 74.24, false, 512, 5.12},
        // 0.0625 / 1 = 0.0625 points on a scale of 1024 base units per 1024 points.
        {"exact half thousandth", Echelle(0, 1024), 0.0625, false, 0.063, 0.0625},
    };
    for (const auto& c : cas) {
        double v = c.valeur;
        EXPECT_DOUBLE_EQ(loggerlink::Donne_Points(c.sel, v, c.absolue), c.points) << c.nom;
        EXPECT_DOUBLE_EQ(v, c.valeurApres) << c.nom;
    }
}

// A factor of 0 or a scale of no width would be a divisor in one direction or the other. Both
// functions then return 0, and Donne_Points leaves the value alone: 3.5 stays 3.5 even with the
// absolute offset asked for.
TEST(Pressure, NoDivisionByAZeroFactorOrAnEmptyScale)
{
    const loggerlink::DeviceState etat = DeuxPoints(99, 100, 907, 900);
    for (const auto& sel : {Echelle(0, 10.24, 0), Echelle(5, 5)}) {
        EXPECT_EQ(loggerlink::Donne_Pression(etat, sel, 512, true, true), 0);
        double v = 3.5;
        EXPECT_EQ(loggerlink::Donne_Points(sel, v, true), 0);
        EXPECT_EQ(v, 3.5);
    }
}

} // namespace
