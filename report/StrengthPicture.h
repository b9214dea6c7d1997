#pragma once

// The blade's strength along its span for the screen: the largest tensile and compressive
// stresses of one case with the wood's strengths, and the safety factor, the weakest station
// marked.

#include "Strength.h"
#include "Units.h"

#include <QRectF>

class QPainter;

namespace tarvex::report {

/// The largest safety factor the picture's scale reaches; larger ones run off its top.
inline constexpr double StrengthPictureMaxFactor = 10;

/// Draws case `caseIndex` of `report` into `area` in `units`: radius across from the hub end to
/// the tip, stress on the left scale, safety factor on the right. A note instead when the case
/// is out of range or was not found.
void DrawStrengthPicture(QPainter& painter, const QRectF& area, const structure::StrengthReport& report, int caseIndex,
                         UnitSystem units);

}  // namespace tarvex::report
