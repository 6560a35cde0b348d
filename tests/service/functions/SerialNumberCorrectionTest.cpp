// The typed serial number and clock-correction period.
#include "service/functions/SerialNumberCorrection.h"

#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

namespace {

using Issue = service::TypedCorrection::Issue;

// Feeds typed text to two parsers and compares the number, or the reason there is none. Both tests
// set the comma as decimal separator before parsing, because the inputs use it. A refused entry
// carries a message for the serial number and an Issue for the correction.
TEST(SerialNumber, AcceptedRoundedOrRefused)
{
    const testsupport::ScopedEnv virgule("TAVRO_DECIMAL_SEPARATOR", QByteArray(","));
    const QString invalide = QString::fromUtf8(service::kSerieInvalide);
    const QString tropGrand = QString::fromUtf8(service::kSerieTropGrand);
    // Halves round to the even neighbour: 12,5 gives 12 and 13,5 gives 14. "-0,4" is refused
    // although it would round to 0, so the sign counts before rounding. The limit is 2147483647;
    // "1e10" is read as a number and is then too large.
    const struct {
        const char* texte;
        std::optional<uint32_t> numero;
        const QString& refus;
    } cas[] = {
        {"2147483647", 2147483647u, QString()},
        {"2147483648", {}, tropGrand},
        {"258", 258u, QString()},
        {"12,5", 12u, QString()},
        {"13,5", 14u, QString()},
        {" 7 ", 7u, QString()},
        {"0", 0u, QString()},
        {"-1", {}, invalide},
        {"-0,4", {}, invalide},
        {"", {}, invalide},
        {"12a", {}, invalide},
        {"1e10", {}, tropGrand},
    };
    for (const auto& c : cas) {
        const service::TypedSerialNumber s = service::LitNumeroSerieSaisi(QString::fromUtf8(c.texte));
        EXPECT_EQ(s.numero, c.numero) << c.texte;
        EXPECT_EQ(s.refus, c.refus) << c.texte;
    }
}

TEST(ClockCorrection, ValueFromThePeriod)
{
    const testsupport::ScopedEnv virgule("TAVRO_DECIMAL_SEPARATOR", QByteArray(","));
    // The values fit period / (8 - period): 7 gives 7 / 1 = 7, 16 gives 16 / -8 = -2, and 2 gives
    // 0.33, cut to 0. Exactly 8 gives 0 instead of a division by zero. Closer to 8 the quotient
    // leaves 32 bits and is HorsLimites. 799999934 carries floating-point rounding, so rearranging
    // the formula can change it.
    const struct {
        const char* periode;
        Issue issue;
        int32_t valeur;
    } cas[] = {
        {"8", Issue::Valeur, 0},
        {"7", Issue::Valeur, 7},
        {"9", Issue::Valeur, -9},
        {"16", Issue::Valeur, -2},
        {"4", Issue::Valeur, 1},
        {"2", Issue::Valeur, 0},
        {"7,5", Issue::Valeur, 15},
        {"", Issue::Rien, 0},
        {"abc", Issue::Rien, 0},
        {"0", Issue::Rien, 0},
        {"7,99999999", Issue::Valeur, 799999934},
        {"7,999999999", Issue::HorsLimites, 0},
        {"8,000000001", Issue::HorsLimites, 0},
    };
    for (const auto& c : cas) {
        const service::TypedCorrection s = service::CalculeCorrection(QString::fromUtf8(c.periode));
        EXPECT_EQ(s.issue, c.issue) << c.periode;
        EXPECT_EQ(s.valeur, c.valeur) << c.periode;
    }
}

} // namespace
