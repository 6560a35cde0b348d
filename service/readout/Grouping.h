#pragma once
// How decoded records become the lines of a recording: pressure records are grouped by
// second, pulse records get their rate.
//
// A group holds the pressure samples of one second; its lines carry that second, with the
// milliseconds spread evenly over it (three records at t give t at 000, 333, 667). The
// group is written when a record of another second comes, and at the end. A group goes to
// the good file only when every record in it is valid. A pulse line carries its own sample
// and leaves a waiting group alone.
#include "service/readout/EnregistrementMesure.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace service {

struct MeasurementLine {
    enum class Kind { Pression, Impulsion };
    Kind genre = Kind::Pression;
    int64_t temps = 0; // seconds
    int millisecondes = 0;
    uint16_t echantillon = 0;
    double debit = 0;   // pulse lines: pulses per second
    bool valide = true; // false: the line goes to the parity-error file
};

// Pulses per second between two pulse positions in ms since 1970, rounded to four
// decimals as the display format rounds them (halves away from zero); 1 when both fall
// in the same eighth of a second.
double DebitImpulsions(double positionPrecedente, double position);

class Grouping {
public:
    // false: the line could not be written; the lines after it are not offered.
    using Sortie = std::function<bool(const MeasurementLine&)>;
    explicit Grouping(Sortie sortie);

    // false when a line could not be written.
    bool Ajoute(const Mesure& m);
    // Writes the samples still waiting; call once, at the end of the data.
    bool Termine();

    // The group's milliseconds of line j among n.
    static int MillisecondesDans(int j, int n);

private:
    bool Ecrit();

    Sortie sortie_;
    struct Sample {
        uint16_t valeur;
        bool valide;
    };
    std::vector<Sample> groupe_;
    uint32_t seconde_ = 0;            // the waiting group's second
    double impulsionPrecedente_ = -1; // ms since 1970; -1 before the first pulse
};

} // namespace service
