/*
 * Turns measurements into output lines placed to the millisecond. A pulse goes out at once, while
 * pressure samples wait until one of another second arrives, because their spacing depends on how
 * many share the second. Termine must follow the last measurement, or the last group is not sent.
 * A false from sortie_ is passed back to the caller.
 */
#include "service/readout/Grouping.h"

#include "foundation/Rounding.h"

#include <algorithm>

namespace service {

namespace {

// At eight samples a second a group holds nine: room for that without reallocating.
constexpr std::size_t kTailleGroupeUsuelle = 16;

} // namespace

double DebitImpulsions(double positionPrecedente, double position)
{
    // Positions are in milliseconds: 250 ms apart gives 1 / 0.25 = 4 per second. Two pulses at the
    // same position give 1, avoiding a division by zero.
    const double intervalle = (position - positionPrecedente) / 1000;
    if (intervalle == 0)
        return 1;
    return rounding::halfAwayFromZero(1 / intervalle, 4);
}

Grouping::Grouping(Sortie sortie) : sortie_(std::move(sortie))
{
    groupe_.reserve(kTailleGroupeUsuelle);
}

int Grouping::MillisecondesDans(int j, int n)
{
    // Three samples fall at 0, 333 and 667 ms.
    return static_cast<int>(rounding::halfToEven(j * 1000.0 / n));
}

bool Grouping::Ajoute(const Mesure& m)
{
    if (m.EstImpulsion()) {
        MeasurementLine l;
        l.genre = MeasurementLine::Kind::Impulsion;
        l.temps = m.temps;
        l.millisecondes = m.MillisecondesImpulsion();
        l.echantillon = m.echantillon;
        const double position = m.temps * 1000.0 + l.millisecondes;
        l.debit = DebitImpulsions(impulsionPrecedente_, position);
        impulsionPrecedente_ = position;
        l.valide = m.valide;
        return sortie_(l);
    }
    // When writing the previous second fails, m is not stored.
    if (!groupe_.empty() && m.temps != seconde_ && !Ecrit())
        return false;
    seconde_ = m.temps;
    groupe_.push_back({m.echantillon, m.valide});
    return true;
}

bool Grouping::Termine()
{
    return Ecrit();
}

bool Grouping::Ecrit()
{
    // One invalid sample marks every line of its second invalid.
    const bool correct =
        std::all_of(groupe_.begin(), groupe_.end(), [](const Sample& e) { return e.valide; });
    const int n = static_cast<int>(groupe_.size());
    MeasurementLine l;
    l.temps = seconde_;
    l.valide = correct;
    bool ecrit = true;
    for (int j = 0; j < n && ecrit; ++j) {
        l.millisecondes = MillisecondesDans(j, n);
        l.echantillon = groupe_[static_cast<std::size_t>(j)].valeur;
        ecrit = sortie_(l);
    }
    // Cleared even after a refused line, so the unsent rest is dropped. An empty group sends
    // nothing and returns true.
    groupe_.clear();
    return ecrit;
}

} // namespace service
