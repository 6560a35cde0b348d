#pragma once
// The sensor calibration. A logger keeps one point or two, each the reference value the
// sensor was given and the value it measured, in raw sensor points; up to firmware 2.089
// it keeps one. Correction, slope and offset follow from the points whenever asked, so
// that whoever reads the points (the parameter read, the calibration dialog) never
// leaves them behind.
#include "link/protocol/ByteOrder.h"
#include "link/protocol/Replies.h"

#include <QString>

namespace loggerlink {

struct Etalonnage {
    double valeur_etalonnage_bas = 0; // point 1: reference and measured
    double mesure_etalonnage_bas = 0;
    double valeur_etalonnage_haut = 0; // point 2; 0 and 0: no second point
    double mesure_etalonnage_haut = 0;

    // Point 2 counts when it is set and measured apart from point 1.
    bool DeuxPoints() const;
    // Point 1's reference less its measured value; 0 when point 2 counts.
    double correction_etalonnage() const;
    // The line through both points, a slope of 0 taken as 1; 0 and 0 without point 2.
    double pente_etalonnage() const;
    double offset_etalonnage() const;
    // A measured raw point, calibrated: on the line when point 2 counts with neither of
    // its values 0, else moved by point 1's difference.
    double Corrige(double points) const;

    // Point 2 as read after point 1: kept when it counts, else there is none.
    void PoseDeuxiemePoint(const CalibrationReply& point);

    friend bool operator==(const Etalonnage&, const Etalonnage&) = default;
};

// Point 1, or the single point, as read, without point 2.
Etalonnage DuPremierPoint(const CalibrationReply& point);

// The calibration as the parameter report gives it: the correction, or "<slope> X +
// <offset>" with two points ("0.0000", the user's separator).
QString TexteEtalonnage(const Etalonnage& e);

// From the identity reply: a one-point logger answers with its echo 9 and a firmware
// version of at most 2.089; any other reply counts as a two-point logger.
bool UnSeulPoint(ReplyBytes identite);

// A calibration point reply (26) and whether it carried its echo.
struct CalibrationPointRead {
    CalibrationReply point;
    bool echo = false;
};

} // namespace loggerlink
