#pragma once
// Raw 10-bit sensor points to pressures in the chosen unit and back, over the sensor
// scale selected at the time of the call. Results are rounded to three decimals as the
// display format "###0.000" rounds them (halves away from zero).
#include "link/protocol/DeviceState.h"

namespace loggerlink {

// Absolute-pressure offset, in the base unit of the scale limits.
inline constexpr double kOffsetAbsolu = 1.024;

// correction: apply the one- or two-point calibration of etat; correction_absolue:
// subtract the absolute-pressure offset. 0 when the unit factor is 0 or the scale's
// limits are equal.
double Donne_Pression(const DeviceState& etat, const Selections& selections, double points, bool correction,
                      bool correction_absolue);

// The raw point of a pressure, without calibration, limited to the scale (0 to 1024).
// Valeur is left holding the pressure in the base unit, offset added when
// correction_absolue, limited to the scale; unchanged, and 0 returned, when the unit
// factor is 0 or the scale's limits are equal.
double Donne_Points(const Selections& selections, double& Valeur, bool correction_absolue);

} // namespace loggerlink
