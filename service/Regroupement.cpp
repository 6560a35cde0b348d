/*
 * Turns decoded records into output lines as they arrive. A pulse goes out at once with a rate
 * taken from the previous pulse; pressure samples wait in groupe_ until one with another second
 * arrives, and Ecrit then sends them all.
 */
#include "service/Regroupement.h"

#include "foundation/Rounding.h"

#include <algorithm>

namespace service {

namespace {

// At eight samples a second a group holds nine: room for that without reallocating.
constexpr std::size_t kTailleGroupeUsuelle = 16;

} // namespace

double DebitImpulsions(double positionPrecedente, double position)
{
    const double intervalle = (position - positionPrecedente) / 1000;
    if (intervalle == 0)
        return 1;
    // Positions 250 ms apart give 1 / 0.25 = 4 pulses per second.
    return rounding::halfAwayFromZero(1 / intervalle, 4);
}

Regroupement::Regroupement(Sortie sortie) : sortie_(std::move(sortie))
{
    groupe_.reserve(kTailleGroupeUsuelle);
}

int Regroupement::MillisecondesDans(int j, int n)
{
    return static_cast<int>(rounding::halfToEven(j * 1000.0 / n));
}

void Regroupement::Ajoute(const Mesure& m)
{
    if (m.EstImpulsion()) {
        LigneMesure l;
        l.genre = LigneMesure::Genre::Impulsion;
        l.temps = m.temps;
        l.millisecondes = m.MillisecondesImpulsion();
        l.echantillon = m.echantillon;
        const double position = m.temps * 1000.0 + l.millisecondes;
        // The first pulse is measured from -1, so with a present-day position in milliseconds its
        // rate rounds to 0.
        l.debit = DebitImpulsions(impulsionPrecedente_, position);
        impulsionPrecedente_ = position;
        l.pariteCorrecte = m.pariteCorrecte;
        sortie_(l);
        return;
    }
    // Added before the second is compared, so the sample that brings the new second closes the
    // group it belongs to.
    groupe_.push_back({m.echantillon, m.pariteCorrecte});
    if (dernierTemps_ != -1 && m.temps != dernierTemps_) {
        Ecrit(m.temps);
    } else if (dernierTemps_ == -1) {
        dernierTemps_ = m.temps;
    }
}

void Regroupement::Termine()
{
    // A waiting sample implies that dernierTemps_ was set, so the -1 marker is never used as a
    // second here.
    if (!groupe_.empty())
        Ecrit(dernierTemps_ + 1);
}

void Regroupement::Ecrit(int64_t seconde)
{
    const bool correct =
        std::all_of(groupe_.begin(), groupe_.end(), [](const Echantillon& e) { return e.pariteCorrecte; });
    const int n = static_cast<int>(groupe_.size());
    LigneMesure l;
    l.temps = seconde;
    l.pariteCorrecte = correct;
    for (int j = 0; j < n; ++j) {
        l.millisecondes = MillisecondesDans(j, n);
        l.echantillon = groupe_[static_cast<std::size_t>(j)].valeur;
        sortie_(l);
    }
    groupe_.clear();
    dernierTemps_ = seconde;
}

} // namespace service
