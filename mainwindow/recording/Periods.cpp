/*
 * Turns list entries, typed seconds and dates into the counts the logger frames carry, and periods
 * back into seconds and box texts. Every period entered goes through one rounding to whole
 * eighths, so the value sent, the value matched on reading and the seconds used for the end of
 * memory agree.
 */
#include "mainwindow/recording/Periods.h"

#include "foundation/Gestion_Date.h"
#include "foundation/Rounding.h"
#include "foundation/UserNumber.h"

namespace recording {

namespace {

// A period in the logger's whole eighths of a second.
double Huitiemes(double donnee, bool personnalisee)
{
    return rounding::halfToEven(personnalisee ? donnee * 8 : donnee);
}

} // namespace

std::optional<uint32_t> CompteLogger(const QDateTime& date, std::optional<QTime> heure)
{
    const std::optional<int32_t> t = Gestion_Date::DateEnSecondes(date, heure);
    // A negative count would wrap to a huge unsigned one, so it gives no value, as does a date the
    // conversion refuses.
    if (!t || *t < 0)
        return std::nullopt;
    return static_cast<uint32_t>(*t);
}

std::optional<uint16_t> PeriodeVersLogger(double donnee, bool personnalisee)
{
    const double p = Huitiemes(donnee, personnalisee);
    // Written as a negated range so that a NaN, which fails both comparisons, gives no value
    // instead of reaching the cast.
    if (!(p >= 0 && p <= kPeriodeMaxi))
        return std::nullopt;
    return static_cast<uint16_t>(p);
}

bool PeriodeCorrespond(uint16_t lue, double donnee, bool personnalisee)
{
    return Huitiemes(donnee, personnalisee) == lue;
}

double SecondesParMesure(double donnee, bool personnalisee)
{
    return Huitiemes(donnee, personnalisee) / 8.0;
}

MemoryEnd CalculeDuree(double depart, double secondesParMesure, double capacite)
{
    const double produit = secondesParMesure * capacite;
    return {produit + depart, static_cast<int64_t>(rounding::halfToEven(produit))};
}

DurationCorrection CorrigeDureeSaisie(const QString& texte)
{
    const std::optional<double> v = usernumber::parse(texte);
    if (!v)
        return {std::nullopt, QStringLiteral("1")};
    if (*v < kDureeSaisieMini)
        return {kDureeSaisieMini, QStringLiteral("1")};
    if (*v > kDureeSaisieMaxi)
        return {kDureeSaisieMaxi, QStringLiteral("3600")};
    const double envoyee = SecondesParMesure(*v, true);
    // Typed 1.3 makes 10.4 eighths, rounded to 10, so 1.25 comes back with its text; 1.5 is
    // exactly 12 eighths and the box stays as typed.
    if (envoyee != *v)
        return {envoyee, usernumber::shortest(envoyee)};
    return {envoyee, std::nullopt};
}

QString TexteDuree(uint16_t huitiemes)
{
    return usernumber::shortest(huitiemes / 8.0);
}

} // namespace recording
