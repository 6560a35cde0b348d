#pragma once
// How decoded records become the lines of a recording: pressure records are grouped by
// second, pulse records get their rate.
//
// A group holds the pressure samples that came since the second last changed, plus the
// first sample of the new second; all its lines carry the new second, with the
// milliseconds spread evenly over the group (three records at t, t, t + 1 give t + 1 at
// 000, 333, 667). A group goes to the good file only when every record in it passed its
// parity check. A pulse line carries its own sample and leaves a waiting group alone.
// At the end the waiting samples are written as the next second would have stamped them.
#include "service/EnregistrementMesure.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace service {

struct LigneMesure {
    enum class Genre { Pression, Impulsion };
    Genre genre = Genre::Pression;
    int64_t temps = 0; // seconds
    int millisecondes = 0;
    uint16_t echantillon = 0;
    double debit = 0;           // pulse lines: pulses per second
    bool pariteCorrecte = true; // false: the line goes to the parity-error file
};

// Pulses per second between two pulse positions in ms since 1970, rounded to four
// decimals as the display format rounds them (halves away from zero); 1 when both fall
// in the same eighth of a second.
double DebitImpulsions(double positionPrecedente, double position);

class Regroupement {
public:
    using Sortie = std::function<void(const LigneMesure&)>;
    explicit Regroupement(Sortie sortie);

    void Ajoute(const Mesure& m);
    // Writes the samples still waiting; call once, at the end of the data.
    void Termine();

    // The group's milliseconds of line j among n.
    static int MillisecondesDans(int j, int n);

private:
    void Ecrit(int64_t seconde);

    Sortie sortie_;
    struct Echantillon {
        uint16_t valeur;
        bool pariteCorrecte;
    };
    std::vector<Echantillon> groupe_;
    int64_t dernierTemps_ = -1;       // second of the last pressure group, -1: none yet
    double impulsionPrecedente_ = -1; // ms since 1970; -1 before the first pulse
};

} // namespace service
