#pragma once

#include "BuildSheet.h"

#include <string>

namespace tarvex::geometry {

/// Layer name of a build station's outline: "STATION_01", "STATION_02", ...
std::string StationLayerName(const BuildStation& station);
inline constexpr const char* PlanformLayerName = "PLANFORM";

/// Where the planform's stacking line (the pitch axis) lies in the drawing, millimetres:
/// clear above every section outline.
double PlanformAxisYMm(const BuildSheet& sheet);

/// The build sheet as a DXF drawing in the R12 form (AC1009), millimetres.
///
/// Each station with a chord has a layer of its own holding its outline as one closed
/// POLYLINE in the section's own frame (leading edge at the origin, chord along +x, the back
/// towards +y; see StationOutlineMm) and a TEXT with its number, radius and face angle, so a
/// CAM program can cut one layer at a time. Layer PLANFORM holds the blade seen from its face
/// with the chord unrolled: x is the radius, the leading edge a quarter chord above the pitch
/// axis at y = PlanformAxisYMm() and the trailing edge three quarters below it, closed across
/// the hub end and the tip.
std::string BuildSheetDxf(const BuildSheet& sheet);

}  // namespace tarvex::geometry
