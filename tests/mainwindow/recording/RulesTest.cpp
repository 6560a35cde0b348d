// The rules of the settings panel without a window: periods between the lists and the
// logger, the end of memory, threshold corrections in either decimal separator and the
// summary captions.
#include "foundation/Gestion_Date.h"
#include "mainwindow/recording/Periods.h"
#include "mainwindow/recording/Summary.h"
#include "mainwindow/recording/Thresholds.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

using recording::ThresholdCorrection;
using testsupport::ScopedEnv;

// A custom period is in seconds and is multiplied by 8; a list period is already in eighths and
// passes unchanged. The result must not exceed 32767: 4095 s gives 32760 and fits, 4096 s gives
// 32768 and is refused, as is a negative value.
TEST(Periods, CustomSecondsTravelAsEighthsAndWhatDoesNotFitIsRefused)
{
    EXPECT_EQ(recording::PeriodeVersLogger(45, true), 360);
    EXPECT_EQ(recording::PeriodeVersLogger(4095, true), 32760);
    EXPECT_EQ(recording::PeriodeVersLogger(4096, true), std::nullopt);
    EXPECT_EQ(recording::PeriodeVersLogger(32767, false), 32767);
    EXPECT_EQ(recording::PeriodeVersLogger(32768, false), std::nullopt);
    EXPECT_EQ(recording::PeriodeVersLogger(-8, false), std::nullopt);

    // The logger's period comes first, then the choice in its own unit: 360 matches a custom 45
    // because 45 x 8 = 360, while a raw 45 matches only a list entry of 45.
    EXPECT_TRUE(recording::PeriodeCorrespond(360, 45, true));
    EXPECT_FALSE(recording::PeriodeCorrespond(45, 45, true));
    EXPECT_TRUE(recording::PeriodeCorrespond(45, 45, false));
}

// The custom box keeps to 1 to 3600 s in the logger's eighths, in either separator.
TEST(Periods, CustomBoxShowsThePeriodTheLoggerIsSent)
{
    // Each row is a separator, the typed text, the seconds understood and the text to put back.
    // 2.1 s is 16.8 eighths, so it becomes 17, or 2.125 s. Exact halves go to the even eighth:
    // 2.0625 s is 16.5 and drops to 16, 2.1875 s is 17.5 and rises to 18. With a comma as
    // separator a typed point is still accepted and left as it is.
    const struct {
        const char* separateur;
        const char* tape;
        std::optional<double> secondes;
        const char* corrige; // nullptr: the text stays
    } cas[] = {
        {".", "45", 45, nullptr},
        {".", "2.5", 2.5, nullptr},
        {",", "7,5", 7.5, nullptr},
        {",", "7.5", 7.5, nullptr},
        {".", "2.1", 2.125, "2.125"},
        {",", "2,1", 2.125, "2,125"},
        {".", "2.0625", 2, "2"},
        {".", "2.1875", 2.25, "2.25"},
        {".", "0", 1, "1"},
        {".", "0.9", 1, "1"},
        {".", "4000", 3600, "3600"},
        {".", "3600", 3600, nullptr},
        {".", "abc", std::nullopt, "1"},
        {".", "", std::nullopt, "1"},
    };
    for (const auto& c : cas) {
        // The separator is read from the environment, so it has to be set before the correction
        // runs; the scope ends with each row.
        const ScopedEnv s("TAVRO_DECIMAL_SEPARATOR", QByteArray(c.separateur));
        const recording::DurationCorrection r = recording::CorrigeDureeSaisie(QString::fromUtf8(c.tape));
        EXPECT_EQ(r.secondes, c.secondes) << c.tape;
        EXPECT_EQ(r.texte, c.corrige ? std::optional(QString::fromUtf8(c.corrige)) : std::nullopt) << c.tape;
        if (r.secondes) {
            // The corrected value must be a whole number of eighths that fits the logger, so the
            // conversion neither rounds nor refuses it.
            EXPECT_EQ(recording::PeriodeVersLogger(*r.secondes, true), *r.secondes * 8) << c.tape;
        }
    }
}

TEST(Periods, EndOfMemoryAndDurationIn64Bits)
{
    // One measurement a second into 540606 records.
    auto d = recording::CalculeDuree(1000, recording::SecondesParMesure(8, false), 540606);
    EXPECT_EQ(d.duree, 540606);
    EXPECT_EQ(d.fin, 1000 + 540606);
    // A custom 45 s.
    d = recording::CalculeDuree(0, recording::SecondesParMesure(45, true), 540606);
    EXPECT_EQ(d.duree, 45LL * 540606);
    // The longest list period passes 32 bits.
    d = recording::CalculeDuree(0, recording::SecondesParMesure(32767, false), 540606);
    // This is above 2147483647, so a signed 32-bit count would overflow. The quarter second is cut
    // off.
    EXPECT_EQ(d.duree, 2214254600LL); // 4095.875 x 540606 = 2214254600.25
    // 25627 days take 2214172800 s and leave 81800 s: 22 hours, 43 minutes and 20 seconds, and the
    // seconds are not shown.
    EXPECT_EQ(Gestion_Date::FormateDuree(d.duree, QStringLiteral("Jour(s)")),
              QStringLiteral("25627 Jour(s) 22 H 43 Mn "));
}

// The top of the scale is divided by 10000 and multiplied by the unit's factor, then rounded to
// one decimal: 14.5 x 10.24 = 148.48 gives 148.5.
TEST(Thresholds, MaximumIsTheScaleTopInTheUnitToOneDecimal)
{
    EXPECT_EQ(recording::SeuilMaximum(10000, 10), 10);
    EXPECT_EQ(recording::SeuilMaximum(145000, 10.24), 148.5); // 148.48
    EXPECT_EQ(recording::SeuilMaximum(10000, 20.48), 20.5);
}

// One typed threshold: the text, the highest value allowed, the kind it is recognised as and the
// text that replaces it, if any.
struct CasSeuil {
    const char* tape;
    double maximum;
    ThresholdCorrection::Kind genre;
    const char* corrige; // nullptr: the text stays
};

// The separator argument only labels failures. The caller must already have set
// TAVRO_DECIMAL_SEPARATOR to the same character.
void Verifie(const std::vector<CasSeuil>& cas, const char* separateur)
{
    for (const CasSeuil& c : cas) {
        const ThresholdCorrection r = recording::CorrigeSeuil(QString::fromUtf8(c.tape), c.maximum);
        EXPECT_EQ(r.genre, c.genre) << c.tape << " in " << separateur;
        EXPECT_EQ(r.texte, c.corrige ? std::optional(QString::fromUtf8(c.corrige)) : std::nullopt)
            << c.tape << " in " << separateur;
    }
}

TEST(Thresholds, TypedValuesAreCorrectedInEitherSeparator)
{
    using G = ThresholdCorrection::Kind;
    {
        // The inner scope ends this setting before the comma is set further down, so the two never
        // overlap.
        const ScopedEnv point("TAVRO_DECIMAL_SEPARATOR", QByteArray("."));
        // With a maximum of 16, 16.4 stays and 16.6 becomes 16, which fits a limit applied to the
        // value rounded to a whole number. A lone minus sign is left alone, since it may be the
        // start of a negative number; empty text and non-numbers become 0. With a point as
        // separator, a comma makes the text invalid.
        Verifie({{"25", 10, G::Nombre, "10"},
                 {"16.4", 16, G::Nombre, nullptr},
                 {"16.6", 16, G::Nombre, "16"},
                 {"200", 148.5, G::Nombre, "148.5"},
                 {" 3 ", 10, G::Nombre, nullptr},
                 {"-5", 10, G::Nombre, nullptr}, // no lower limit
                 {"99999999", 10, G::Nombre, "10"},
                 {"-", 10, G::Signe, nullptr},
                 {"", 10, G::Invalide, "0"},
                 {"x", 10, G::Invalide, "0"},
                 {"1,5", 10, G::Invalide, "0"}},
                ".");
    }
    const ScopedEnv virgule("TAVRO_DECIMAL_SEPARATOR", QByteArray(","));
    // The comma setting is more lenient: 16.6 with a point still counts as a number. Replacement
    // text uses the comma, as in 148,5.
    Verifie({{"16,4", 16, G::Nombre, nullptr},
             {"16,6", 16, G::Nombre, "16"},
             {"16.6", 16, G::Nombre, "16"},
             {"200", 148.5, G::Nombre, "148,5"},
             {"1,2,3", 10, G::Invalide, "0"}},
            ",");
    EXPECT_EQ(recording::ValeurEntiere(QStringLiteral("8,5")), 8);
    EXPECT_EQ(recording::ValeurEntiere(QStringLiteral("abc")), 0);
}

// In this unit 1024 points are 10.24, so 512 points are 5.12, shown to one decimal as 5,1. With
// the last argument true the same 512 points stand for 4.096, and both conversions must be given
// the same value. Text that is no number gives 0 points, and 20, beyond the scale, stops at 1024.
TEST(Thresholds, RawPointsAndTextBothWays)
{
    loggerlink::DeviceState etat;
    loggerlink::Selections bar{QStringLiteral("Français"), 10000, 0, 10.24};
    const ScopedEnv virgule("TAVRO_DECIMAL_SEPARATOR", QByteArray(","));
    EXPECT_EQ(recording::TexteSeuil(etat, bar, 512, false), QStringLiteral("5,1"));
    EXPECT_EQ(recording::TexteSeuil(etat, bar, 512, true), QStringLiteral("4,1"));
    EXPECT_EQ(recording::TexteSeuil(etat, bar, 0, false), QStringLiteral("0,0"));
    EXPECT_EQ(recording::PointsSeuil(bar, QStringLiteral("5,12"), false), 512);
    EXPECT_EQ(recording::PointsSeuil(bar, QStringLiteral("4,096"), true), 512);
    EXPECT_EQ(recording::PointsSeuil(bar, QStringLiteral("abc"), false), 0);
    EXPECT_EQ(recording::PointsSeuil(bar, QStringLiteral("20"), false), 1024);
}

// French fragments are their own keys; English ones come from a table.
QString Anglais(const QString& cle)
{
    static const QHash<QString, QString> t = {
        {QStringLiteral(" Acquisition toutes les"), QStringLiteral(" Acquisition every")},
        {QStringLiteral("Seconde(s)"), QStringLiteral("Second(s)")},
        {QStringLiteral(" Les anciennes valeurs seront écrasées"),
         QStringLiteral(" Old values will be overwritten")},
        {QStringLiteral(" Acquisition immédiate"), QStringLiteral(" Immediate acquisition")},
        {QStringLiteral(" Acquisition entre"), QStringLiteral(" Acquisition between")},
        {QStringLiteral("et"), QStringLiteral("and")},
        {QStringLiteral(" Echantillonnage après trigger toutes les "),
         QStringLiteral(" Sampling after trigger every ")},
        {QStringLiteral(" Mode mono coup armé"), QStringLiteral(" One-shot mode armed")},
    };
    // A key that is not in the table gives an empty QString. The leading blanks belong to the
    // keys, so they must match exactly.
    return t.value(cle);
}

// One Panel is changed step by step, so each block inherits what the earlier ones set; unCoup, for
// example, stays on from the second block. The captions are built from translated fragments with
// blanks and values between them.
TEST(Summary, CaptionsFragmentByFragmentInBothLanguages)
{
    recording::Panel p;
    p.textePeriode = QStringLiteral("1 mn");
    p.seuil = loggerlink::ThresholdMode::Aucun;
    const auto francais = [](const QString& cle) { return cle; };

    auto r = recording::Donne_Resume(p, francais);
    // One blank, the fragment with its own leading blank, another blank, then the period text.
    // This explains the doubled blank at the start.
    EXPECT_EQ(r.acquisition, QStringLiteral("  Acquisition toutes les 1 mn"));
    EXPECT_EQ(r.buffer, QStringLiteral("  Les anciennes valeurs seront écrasées"));
    EXPECT_EQ(r.seuil, QStringLiteral("  Acquisition immédiate"));
    EXPECT_EQ(r.periodeTrigger, QString());
    // An inactive one-shot mode leaves a single blank, while the trigger period above is really
    // empty.
    EXPECT_EQ(r.monoCoup, QStringLiteral(" "));

    p.periodePersonnalisee = true;
    p.dureeSaisie = QStringLiteral("45");
    p.tournant = false;
    p.seuil = loggerlink::ThresholdMode::Un;
    p.unCoup = true;
    p.seuil1 = QStringLiteral("5.0");
    r = recording::Donne_Resume(p, francais);
    EXPECT_EQ(r.acquisition, QStringLiteral("  Acquisition toutes les 45 Seconde(s)"));
    EXPECT_EQ(r.buffer, QStringLiteral("  Les anciennes valeurs ne seront pas écrasées"));
    EXPECT_EQ(r.seuil, QStringLiteral("  Acquisition immédiate")); // without the advanced mode
    EXPECT_EQ(r.monoCoup, QStringLiteral("  Mode mono coup armé"));

    // Rotation goes back on before the English pass, whose table has no entry for values that are
    // not overwritten.
    p.tournant = true;
    p.modeAvance = true;
    p.seuil = loggerlink::ThresholdMode::Bande;
    p.auDessous = true;
    p.seuil2 = QStringLiteral("8.0");
    p.unite = QStringLiteral("bar");
    p.textePeriodeTrigger = QStringLiteral("10 s");
    r = recording::Donne_Resume(p, Anglais);
    EXPECT_EQ(r.acquisition, QStringLiteral("  Acquisition every 45 Second(s)"));
    EXPECT_EQ(r.buffer, QStringLiteral("  Old values will be overwritten"));
    EXPECT_EQ(r.seuil, QStringLiteral("  Acquisition between 5.0 bar and 8.0 bar"));
    EXPECT_EQ(r.periodeTrigger, QStringLiteral("  Sampling after trigger every 10 s"));
    EXPECT_EQ(r.monoCoup, QStringLiteral("  One-shot mode armed"));

    // For a band, auDessous chooses between inside and outside; for a single threshold, as just
    // below, clearing it means above.
    p.auDessous = false;
    r = recording::Donne_Resume(p, francais);
    EXPECT_EQ(r.seuil, QStringLiteral("  Acquisition en dehors de 5.0 bar et de 8.0 bar"));
    p.seuil = loggerlink::ThresholdMode::Un;
    EXPECT_EQ(recording::Donne_Resume(p, francais).seuil,
              QStringLiteral("  Acquisition au dessus de  5.0 bar"));
    p.seuil.reset();
    // With no threshold mode chosen there is no caption at all, which is distinct from an empty
    // one.
    EXPECT_EQ(recording::Donne_Resume(p, francais).seuil, std::nullopt);

    // A missing fragment reads as empty: only the blanks and the values stay.
    p = {};
    p.textePeriode = QStringLiteral("1 mn");
    r = recording::Donne_Resume(p, [](const QString&) { return QString(); });
    EXPECT_EQ(r.acquisition, QStringLiteral("  1 mn"));
    EXPECT_EQ(r.buffer, QStringLiteral(" "));
}

} // namespace
