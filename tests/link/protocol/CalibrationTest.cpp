// The sensor calibration without a logger: one or two points, what they make of the
// correction, the slope and the offset and the report's text; the one-point rule.
#include "link/protocol/Calibration.h"

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

using loggerlink::CalibrationReply;

TEST(Calibration, OneAndTwoPointArithmetic)
{
    const testsupport::ScopedEnv point("TAVRO_DECIMAL_SEPARATOR", ".");
    const double pente = 800.0 / 770.0;
    const struct {
        const char* cas;
        CalibrationReply premier;
        std::optional<CalibrationReply> second;
        const char* texte;
        double correction, pente, offset, valeurHaut;
    } cas[] = {
        {"one point", {512, 500, 0}, std::nullopt, "12.0000", 12, 0, 0, 0},
        {"two points",
         {100, 110, 0},
         CalibrationReply{900, 880, 0},
         "1.0390 X + -14.2857",
         0,
         pente,
         100 - pente * 110,
         900},
        // An empty second point, or one measured where the first was: point 1 alone.
        {"empty point 2", {100, 110, 0}, CalibrationReply{0, 0, 0}, "-10.0000", -10, 0, 0, 0},
        {"point 2 measured as point 1",
         {100, 110, 0},
         CalibrationReply{500, 110, 0},
         "-10.0000",
         -10,
         0,
         0,
         0},
        // Equal references give a slope of 0, which is taken as 1.
        {"equal references",
         {500, 100, 0},
         CalibrationReply{500, 900, 0},
         "1.0000 X + 400.0000",
         0,
         1,
         400,
         500},
    };
    for (const auto& c : cas) {
        loggerlink::Etalonnage e = loggerlink::DuPremierPoint(c.premier);
        if (c.second)
            e.PoseDeuxiemePoint(*c.second);
        EXPECT_EQ(loggerlink::TexteEtalonnage(e), QString::fromLatin1(c.texte)) << c.cas;
        EXPECT_EQ(e.correction_etalonnage(), c.correction) << c.cas;
        EXPECT_DOUBLE_EQ(e.pente_etalonnage(), c.pente) << c.cas;
        EXPECT_DOUBLE_EQ(e.offset_etalonnage(), c.offset) << c.cas;
        EXPECT_EQ(e.valeur_etalonnage_haut, c.valeurHaut) << c.cas;
    }
    // No calibration at all.
    EXPECT_EQ(loggerlink::TexteEtalonnage({}), QStringLiteral("0.0000"));
}

TEST(Calibration, OnePointUpToFirmware2089)
{
    const struct {
        std::array<uint8_t, 9> identite;
        bool unPoint;
    } cas[] = {
        {{9, 1, 20, 0, 89}, true}, {{9, 1, 20, 0, 90}, false}, {{9, 1, 2, 0, 112}, false},
        {{9, 1, 20, 0, 5}, true},  {{0, 1, 20, 0, 89}, false}, // no echo: two points
    };
    for (const auto& c : cas)
        EXPECT_EQ(loggerlink::UnSeulPoint(c.identite), c.unPoint)
            << int{c.identite[2]} << '-' << int{c.identite[4]};
}

} // namespace
