#pragma once

// The build sheet's two drawings for the screen: the blade's planform seen from its face, and
// one station's section as it stands against the plane of rotation.

#include "BuildSheet.h"
#include "BuildSheetTable.h"
#include "NiceScale.h"

#include <QColor>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace tarvex::report {

/// Colours of the section drawing's two reference lines, distinct from everything else drawn
/// there, so they can be told apart in the picture.
inline const QColor ChordLineColour{200, 40, 40};
inline const QColor FaceLineColour{20, 90, 210};

/// Millimetres of a station's section frame (see geometry::StationOutlineMm: leading edge at the
/// origin, chord along +x, back towards +y) to pixels of `area`: the section turned by its blade
/// angle against the plane of rotation, which runs across the picture, with the direction of
/// flight up and the leading edge to the left; one scale both ways, centred, with room for the
/// label at the top.
QTransform SectionPictureTransform(const QRectF& area, const geometry::BuildSheet& sheet,
                                   const geometry::BuildStation& station);

/// Ends of the face line in the section frame, millimetres: the straight edge under the face,
/// drawn a little beyond both edges.
QLineF FaceLineMm(const geometry::BuildSheet& sheet, const geometry::BuildStation& station);

/// Draws station `index` of `sheet` into `area`: outline, chord line, face line, a line of the
/// plane of rotation with the face angle marked against it, and a label in `unit`. Draws a
/// note instead where the station has no chord or there is none.
void DrawSectionPicture(QPainter& painter, const QRectF& area, const geometry::BuildSheet& sheet, int index,
                        geometry::LengthUnit unit);

/// Inches of radius (x) and chord offset from the pitch axis (y, leading edge positive) to
/// pixels of `area`, one scale both ways so the planform keeps its shape.
QTransform PlanformPictureTransform(const QRectF& area, const geometry::BuildSheet& sheet);

/// The radius ruler under the planform, in `unit`: round ticks from the axis, those up to the
/// tip drawn (a ruler stops at the blade's end rather than widening to the next round tick).
NiceScale PlanformRulerScale(const geometry::BuildSheet& sheet, geometry::LengthUnit unit);

/// Draws the planform seen from the face (leading edge up, hub end left): its outline from the
/// hub end to the tip, the pitch axis, a line across the blade at each build station and the
/// station `selected` marked out (none when it is out of range), with a radius scale in `unit`.
void DrawPlanformPicture(QPainter& painter, const QRectF& area, const geometry::BuildSheet& sheet, int selected,
                         geometry::LengthUnit unit);

}  // namespace tarvex::report
