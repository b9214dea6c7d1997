#pragma once

#include "BuildSheet.h"

#include <string>
#include <vector>

namespace tarvex::geometry {

struct Vec3 {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

/// A facet; its corners run anticlockwise seen from outside.
struct Triangle {
    Vec3 A, B, C;
};

/// How the solid is made. Millimetres throughout.
///
/// The frame: the propeller turns about the z axis and flies towards +z; blade 1 lies along +x
/// and moves towards +y, so seen from the cockpit (from -z) the propeller turns clockwise. A
/// left-hand propeller (BuildSheetOptions::LeftHand) is mirrored in the plane y = 0: its blade
/// moves towards -y. Each
/// section is cut square to the x axis at its radius; its quarter-chord point lies on the x axis
/// (the pitch axis), its chord line at the blade angle to the plane of rotation, leading edge
/// forward, back (upper surface) facing forward.
struct BladeMeshOptions {
    /// Spanwise intervals of the loft; with the default 100 intervals a side of each section, a
    /// blade has about 40 000 facets.
    int SpanIntervals = 100;
    /// A blade whose chord runs out at the tip (elliptical) ends on a flat tip where its chord
    /// has fallen to this fraction of its largest chord: closing it on a point would need facets
    /// of no area.
    double PointedTipChordFraction = 0.05;
    bool AllBlades = false;
    double HubRadiusMm = 0;  ///< hub cylinder; 0 takes half the hub end radius
    double HubHeightMm = 0;  ///< along the axis; 0 takes the root section's depth and a tenth more
    int HubSegments = 96;
};

/// A section's outline in space as the solid places it, millimetres: the unit outline of the
/// blade's thickness at that radius scaled to the chord, turned to the blade angle about its
/// stacking point and set at the radius.
std::vector<Vec3> SectionRingMm(const BuildSheet& sheet, double radiusMm, double chordMm, double betaDegrees);

/// The hub cylinder of an all-blades solid, about the z axis and centred on z = 0, and the
/// radius down to which each blade's root section is carried into it. Millimetres.
struct HubCylinderSize {
    double RadiusMm = 0;
    double HeightMm = 0;
    double BladeRootMm = 0;  ///< the hub end itself where the hub reaches it
};
HubCylinderSize HubCylinderMm(const BuildSheet& sheet, const BladeMeshOptions& options);

/// The blade (or all blades and the hub cylinder) as closed surfaces. Each blade is one closed
/// shell lofted through the sections along the stacking line with its twist, a flat root face
/// at the hub end and a flat tip face. With AllBlades each blade reaches into the hub from half
/// the hub radius with its root section, and the hub is a closed cylinder of its own: separate,
/// overlapping shells, which slicers and CAD programs join.
std::vector<Triangle> BladeMesh(const BuildSheet& sheet, const BladeMeshOptions& options = {});

/// Binary STL of the facets: 80-byte header, count, per facet a unit normal worked out from the
/// corners as stored (32-bit floats) and the three corners, little-endian.
std::string StlBytes(const std::vector<Triangle>& triangles, const std::string& header);

/// The binary STL file of BladeMesh(sheet, options), with a header naming the section: the one
/// form every program of Tarvex writes, so the same design gives the same file everywhere.
std::string BladeStl(const BuildSheet& sheet, const BladeMeshOptions& options = {});

/// Shortest blade the solid is lofted for, hub end to tip face, and the smallest hub cylinder
/// radius and height: below a millimetre or so the corners of neighbouring rings round to the
/// same 32-bit floats and the facets have no area.
inline constexpr double MinLoftLengthMm = 5;
inline constexpr double MinHubCylinderMm = 1;

/// Why BladeMesh(sheet, options) would not be a sound solid, with the range that would be, or
/// an empty text: a loft shorter than MinLoftLengthMm, a hub cylinder radius outside
/// [MinHubCylinderMm, tip radius) or a height outside [MinHubCylinderMm, the diameter].
std::string BladeMeshProblem(const BuildSheet& sheet, const BladeMeshOptions& options);

/// The hub cylinder's part of BladeMeshProblem alone: what the strength's hub mass takes too.
std::string HubCylinderProblem(const BuildSheet& sheet, const BladeMeshOptions& options);

/// Radius of the tip face in inches: the tip itself, or for a pointed tip the radius where the
/// chord has fallen to the given fraction of its largest value.
double LoftEndInches(const BuildSheet& sheet, const BladeMeshOptions& options);

}  // namespace tarvex::geometry
