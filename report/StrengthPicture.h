#pragma once

// The blade's strength along its span for the screen: the largest tensile and compressive
// stresses of one case with the wood's strengths, and the safety factor, the weakest station
// marked.

#include "NiceScale.h"
#include "Strength.h"
#include "Units.h"

#include <QRectF>
#include <QString>

class QFont;
class QFontMetricsF;
class QPaintDevice;
class QPainter;

namespace tarvex::report {

/// The largest safety factor the picture's scale reaches; larger ones run off its top.
inline constexpr double StrengthPictureMaxFactor = 10;

/// The picture's three scales, each in `units`: radius along the bottom (hub end to tip), stress
/// at the left (from zero or the lowest stress, taking in both stresses at every station and the wood's strengths),
/// safety factor at the right (zero to StrengthPictureMaxFactor).
struct StrengthScales {
    NiceScale Radius, Stress, Factor;
};

/// Room between the plot's frame and the radius labels under it, in the painter's units.
inline constexpr double StrengthTickGap = 3;

/// Where the plot's frame goes in `area`, the rest left for what `metrics` says the labels need:
/// the heading above, the stress labels at the left, the factor labels at the right, and below
/// the radius labels with the radius title under them.
QRectF StrengthPlotFrame(const QRectF& area, const QFontMetricsF& metrics);

/// The heading above the plot, naming the stress unit of `units`.
QString StrengthPictureHeading(UnitSystem units);

/// The font the picture draws its labels with in `area` on `device`: `given` where the plot's
/// frame keeps at least half the area's width and height and `heading` fits across, otherwise
/// `given` made smaller step by step until they do, down to a line of StrengthSmallestLine
/// units (then the picture says that it has no room rather than draw an empty frame).
QFont StrengthPictureFont(const QFont& given, const QRectF& area, QPaintDevice* device, const QString& heading);

/// The smallest line height, in the painter's units, that the picture's labels are shrunk to.
inline constexpr double StrengthSmallestLine = 7;

/// The scales of case `caseIndex`, which must be a found case of `report`.
StrengthScales StrengthPictureScales(const structure::StrengthReport& report, int caseIndex, UnitSystem units);

/// Draws case `caseIndex` of `report` into `area` in `units`: radius across from the hub end to
/// the tip, stress on the left scale, safety factor on the right. A note instead when the case
/// is out of range or was not found.
void DrawStrengthPicture(QPainter& painter, const QRectF& area, const structure::StrengthReport& report, int caseIndex,
                         UnitSystem units);

}  // namespace tarvex::report
