#pragma once
// The pressure thresholds: their text in the boxes, their raw points in the frames, and
// the correction of a typed value.
#include "link/protocol/DeviceState.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace recording {

// The highest threshold: the scale's upper limit in the chosen unit, to one decimal.
double SeuilMaximum(int32_t facteurUnite, double echelleMaxi);

// What a change of a threshold box's text leads to.
struct ThresholdCorrection {
    enum class Kind {
        Nombre,   // a number: corrected to the maximum when above it
        Signe,    // "-" alone, the start of a negative value: left as typed
        Invalide, // anything else: the box is set to "0"
    };
    Kind genre;
    std::optional<QString> texte; // the box's new text when it must change
};
// Above the maximum means: the value taken to the nearest whole number (halves to
// even) is above it, so 16.4 stays under a maximum of 16 and 16.6 becomes "16". No
// lower limit.
ThresholdCorrection CorrigeSeuil(const QString& texte, double maximum);

// The whole value that orders a band's two limits; a text that is no number counts as 0.
double ValeurEntiere(const QString& texte);

// The box text of a raw threshold read from the logger ("#0.0", user's separator).
QString TexteSeuil(const loggerlink::DeviceState& etat, const loggerlink::Selections& selections,
                   uint16_t points, bool absolu);
// The raw points a threshold box writes: its number (0 when it is none) converted
// without calibration, limited to the scale, to the nearest whole point.
uint16_t PointsSeuil(const loggerlink::Selections& selections, const QString& texte, bool absolu);

} // namespace recording
