#pragma once
// How full the logger's measurement memory is, from its write and read pointers.
#include <QString>
#include <cstdint>

namespace loggerlink {

// One linear byte position: page x 526 + offset (526, as the logger counts).
inline double PositionFlash(uint16_t page, uint16_t offset)
{
    return page * 526.0 + offset;
}

struct Remplissage {
    int enregistrements;    // the gauges' value: ProgressBar1's value, ProgressBar2's maximum
    QString valeurCapacite; // caption of ValeurCapacite
};

// ecriture, lecture: the positions; memoireVide: r5 of the read-pointer reply;
// depuis211: firmware 2.11 or later, which counts records without the 8 extra and
// shows no "/ capacity".
Remplissage CalculeRemplissage(double ecriture, double lecture, bool memoireVide, double capaciteMemoire,
                               double maximumProgressBar1, bool depuis211);

} // namespace loggerlink
