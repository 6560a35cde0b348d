// Point captions, the calibration scale byte; service-test texts.
#include "service/functions/CalibrationPoints.h"
#include "service/functions/ServiceTests.h"

#include <gtest/gtest.h>

namespace {

// Calls free functions with fixed inputs and compares what they return; the cases share no state
// and can run in any order. Captions go through NumerotePoints twice, so the second pass works on
// text the first one numbered. The byte cases pin how two indices are packed and how answer bytes
// become numbers.
TEST(CalibrationPoints, CaptionsCarryTheirNumberOnceWithTwoPoints)
{
    const service::PointCaptions design{QStringLiteral("Pression réelle"), QStringLiteral("Pression lue"),
                                        QStringLiteral("Pression réelle"), QStringLiteral("Pression lue 2")};
    // The design text already ends in 2, yet the result holds a single number: an old one is
    // dropped before the new one is added.
    const service::PointCaptions deux = service::NumerotePoints(design, true);
    EXPECT_EQ(deux[0], QStringLiteral("Pression réelle  1 "));
    EXPECT_EQ(deux[1], QStringLiteral("Pression lue  1 "));
    EXPECT_EQ(deux[2], QStringLiteral("Pression réelle  2 "));
    EXPECT_EQ(deux[3], QStringLiteral("Pression lue  2 "));
    EXPECT_EQ(service::NumerotePoints(deux, true), deux);
    const service::PointCaptions un = service::NumerotePoints(deux, false);
    EXPECT_EQ(un[0], QStringLiteral("Pression réelle"));
    EXPECT_EQ(un[3], QStringLiteral("Pression lue"));
}

TEST(CalibrationPoints, ScaleByteOnlyForIndicesThatFit)
{
    // The first index fills the high four bits: 1 * 16 + 8 = 0x18. Outside 0 to 15 there is no
    // byte.
    EXPECT_EQ(service::OctetEchelleEtalonnage(1, 8), 0x18);
    EXPECT_EQ(service::OctetEchelleEtalonnage(15, 15), 0xFF);
    EXPECT_FALSE(service::OctetEchelleEtalonnage(-1, 0));
    EXPECT_FALSE(service::OctetEchelleEtalonnage(0, -1));
    EXPECT_FALSE(service::OctetEchelleEtalonnage(16, 0));
    EXPECT_FALSE(service::OctetEchelleEtalonnage(0, 16));
}

TEST(ServiceTests, SelfTestAndSensorDetectionTexts)
{
    // Bytes 2 and 3 are read high byte first, 1 * 256 + 44 = 300; code 1 leaves the measure empty.
    const std::array<uint8_t, 8> code2{29, 2, 1, 44}, code1{29, 1, 1, 44};
    EXPECT_EQ(service::DecodeTextesAutoTest(code2).code, QStringLiteral("2"));
    EXPECT_EQ(service::DecodeTextesAutoTest(code2).mesure, QStringLiteral("300"));
    EXPECT_EQ(service::DecodeTextesAutoTest(code1).code, QStringLiteral("1"));
    EXPECT_TRUE(service::DecodeTextesAutoTest(code1).mesure.isEmpty());
    EXPECT_EQ(service::TexteDetectionCapteur(std::array<uint8_t, 4>{0x34, 0x12}), QStringLiteral("4660"));
}

} // namespace
