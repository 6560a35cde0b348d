#pragma once
// Sampling periods between the lists and the logger, and the end of memory.
//
// The logger counts periods in eighths of a second, as do the list entries from 1 on.
// Entry 0 is the custom period in the seconds its box shows: it travels as seconds x 8
// and is matched as such, so the logger samples at the period the summary and the end
// date give.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace recording {

// The largest period the logger frames carry: the program keeps periods as signed
// 16-bit numbers.
inline constexpr int32_t kPeriodeMaxi = 32767;

// The period a list entry sends (personnalisee: entry 0, in seconds); no value when it
// does not fit the frame (negative or above kPeriodeMaxi eighths).
std::optional<uint16_t> PeriodeVersLogger(double donnee, bool personnalisee);
// Whether a period read from the logger is the one of a list entry.
bool PeriodeCorrespond(uint16_t lue, double donnee, bool personnalisee);

// A logger count the frames carry: date's day at heure (none: date itself), 0 or more,
// within 32 bits; no value for any other instant.
std::optional<uint32_t> CompteLogger(const QDateTime& date, std::optional<QTime> heure);

// Seconds between two measurements of a list entry: entry 0 in seconds, the others in
// eighths.
double SecondesParMesure(double donnee, bool personnalisee);

struct MemoryEnd {
    double fin;    // logger count at which the memory fills up (may pass 2038)
    int64_t duree; // seconds, rounded halves to even
};
// Recording from depart at one measurement every secondesParMesure seconds into a
// memory of capacite records; computed in double and 64 bits, as long periods times
// large memories pass 32 bits.
MemoryEnd CalculeDuree(double depart, double secondesParMesure, double capacite);

// The custom period typed in seconds: 1 to 3600.
inline constexpr double kDureeSaisieMini = 1;
inline constexpr double kDureeSaisieMaxi = 3600;

// What the custom period's box makes of a text: seconds from 1 to 3600 in whole eighths
// (typed seconds x 8 to the nearest, halves to even), the period the logger is sent.
struct DurationCorrection {
    std::optional<double> secondes; // no value: the text is no number
    std::optional<QString> texte;   // the box's new text when it does not show that period
};
DurationCorrection CorrigeDureeSaisie(const QString& texte);

// The box text of a period read from the logger, in eighths.
QString TexteDuree(uint16_t huitiemes);

} // namespace recording
