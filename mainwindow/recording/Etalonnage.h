#pragma once
// The sensor calibration a parameter read takes from the logger's calibration replies:
// the values that the pressure conversion applies, and the report line's value.
#include "link/EtatAppareil.h"
#include "link/Reponses.h"

#include <QString>

namespace enregistrement {

// Each returns the value of the report line "mnuEtalonnage" ("0.0000", the user's
// separator).

// No reply to the first calibration request: no calibration at all.
QString AucunEtalonnage(liaison::EtatAppareil& e);
// Point 1 (or the single point): reference minus measured is the correction; no line.
QString PremierPoint(liaison::EtatAppareil& e, const liaison::ReponseEtalonnage& point);
// No reply to the second request: point 1 stands alone; no report line follows.
void SansDeuxiemePoint(liaison::EtatAppareil& e);
// Point 2: a line through both points when point 2 is set and measured apart from
// point 1 ("<slope> X + <offset>"), else point 1 alone.
QString DeuxiemePoint(liaison::EtatAppareil& e, const liaison::ReponseEtalonnage& point);

} // namespace enregistrement
