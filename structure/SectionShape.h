#pragma once

#include "NacaSection.h"

#include <vector>

namespace tarvex::structure {

using geometry::Point2;

/// What a beam calculation needs of a section, for a section of unit chord in its own frame
/// (leading edge at the origin, chord along +x, y towards the back). Scale lengths by the chord,
/// the area by its square and the second moments by its fourth power.
struct SectionShape {
    double Area = 0;
    Point2 Centroid;
    /// Second moments about axes through the centroid parallel to x and y: Ixx = integral of
    /// y^2 dA (bending across the chord), Iyy = integral of x^2 dA, Ixy = integral of x y dA.
    double Ixx = 0, Iyy = 0, Ixy = 0;
    /// The principal axes through the centroid: unit directions in the section's frame and the
    /// second moment of the area about each, I1 = integral of s1^2 dA with s1 the distance along
    /// Axis1 (so I1 governs bending in the direction of Axis1). Axis1 is the stiff one, nearly
    /// along the chord; Axis2 is Axis1 turned anticlockwise by a right angle.
    Point2 Axis1, Axis2;
    double I1 = 0, I2 = 0;
    /// Extreme fibres: the largest and smallest distances of the outline along each axis from
    /// the centroid (the smallest negative).
    double Fibre1Max = 0, Fibre1Min = 0, Fibre2Max = 0, Fibre2Min = 0;
    /// The corners of the outline's convex hull, as (s1, s2) about the centroid on the principal
    /// axes: a stress that varies linearly over the section is largest at one of them.
    std::vector<Point2> Hull;
};

/// Area, centroid, second moments and principal axes of the closed polygon `outline`, in
/// either direction, by Green's theorem over its edges (exact for the polygon).
SectionShape MeasureShape(const std::vector<Point2>& outline);

/// Intervals a side of the outline the strength works from: fine enough that the polygon's
/// integrals are within a few parts in a million of the smooth section's.
inline constexpr int ShapeSurfaceIntervals = 400;

/// The shape of a NACA four-digit section from the outline the templates and the solid use
/// (NacaOutline), drawn with ShapeSurfaceIntervals a side.
SectionShape NacaShape(const geometry::NacaFourDigit& section);

}  // namespace tarvex::structure
