/*
 * Converts sampling periods between list entries and the logger's eighths of a second, and works
 * out when the memory fills. Sending and matching share one conversion, so a period that was sent
 * is recognised when read back.
 */
#include "mainwindow/recording/Periodes.h"

#include "foundation/Rounding.h"

namespace enregistrement {

namespace {

int64_t Huitiemes(int64_t donnee, bool personnalisee)
{
    return personnalisee ? donnee * 8 : donnee;
}

} // namespace

std::optional<uint16_t> PeriodeVersLogger(int64_t donnee, bool personnalisee)
{
    const int64_t p = Huitiemes(donnee, personnalisee);
    // Tested in 64 bits before narrowing: a custom 4095 s gives 32760 and passes, 4096 s gives
    // 32768 and yields no value.
    if (p < 0 || p > kPeriodeMaxi)
        return std::nullopt;
    return static_cast<uint16_t>(p);
}

bool PeriodeCorrespond(uint16_t lue, int64_t donnee, bool personnalisee)
{
    return Huitiemes(donnee, personnalisee) == lue;
}

double SecondesParMesure(int64_t donnee, bool personnalisee)
{
    return personnalisee ? static_cast<double>(donnee) : donnee / 8.0;
}

FinMemoire CalculeDuree(double depart, double secondesParMesure, double capacite)
{
    const double produit = secondesParMesure * capacite;
    return {produit + depart, static_cast<int64_t>(rounding::halfToEven(produit))};
}

} // namespace enregistrement
