#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tarvex::geometry {

/// A point of a section or planform drawing.
struct Point2 {
    double X = 0;
    double Y = 0;
};

/// The three numbers of a NACA four-digit designation, as fractions of the chord.
struct NacaFourDigit {
    double Camber = 0;          ///< maximum camber m (first digit / 100)
    double CamberPosition = 0;  ///< chordwise place of the maximum camber p (second digit / 10)
    double Thickness = 0;       ///< maximum thickness t (last two digits / 100)
};

/// The designation in an airfoil name: "NACA 4415/Clark Y" gives 4415. Empty when the name
/// holds no four digits after "NACA".
std::optional<NacaFourDigit> ParseNacaDesignation(std::string_view name);

/// Mean line height yc at chord fraction x (0 to 1), from the published two-parabola mean line.
double NacaMeanLine(const NacaFourDigit& section, double x);
/// Slope dyc/dx of the mean line at x.
double NacaMeanLineSlope(const NacaFourDigit& section, double x);
/// Half thickness yt at x. The published coefficients, -0.1015 on x^4, leave the trailing edge
/// open: its thickness is 0.0021 t / 0.2 of the chord (0.16 % for 15 % thick).
double NacaHalfThickness(const NacaFourDigit& section, double x);

/// Upper and lower surface points at mean-line station x, the thickness laid off perpendicular
/// to the mean line as the published equations do (x_u = x - yt sin(theta), ...).
Point2 NacaUpperPoint(const NacaFourDigit& section, double x);
Point2 NacaLowerPoint(const NacaFourDigit& section, double x);

/// Default number of intervals along each surface of an outline.
inline constexpr int DefaultSurfaceIntervals = 100;

/// The closed outline of a section of unit chord, leading edge at (0, 0), trailing edge (the
/// end of the mean line) at (1, 0), y towards the upper surface (the blade's back). Points run
/// from the upper trailing-edge corner over the upper surface to the leading edge and back along
/// the lower surface to the lower trailing-edge corner: 2n + 1 points for n intervals a side,
/// the leading edge at index n; the closing segment is the open trailing edge. The mean-line
/// stations follow x = (1 - cos(phi)) / 2 with phi evenly spaced, so points crowd at both edges.
std::vector<Point2> NacaOutline(const NacaFourDigit& section, int surfaceIntervals = DefaultSurfaceIntervals);

/// What a builder measures on a section of unit chord; the blade scales it by its chord.
struct SectionProperties {
    double MaxThickness = 0;          ///< largest thickness across the chord line, chord fractions
    double MaxThicknessPosition = 0;  ///< where it lies, chord fraction from the leading edge
    /// The face line: the straight edge under the lower surface (the blade's face) at mid-chord.
    /// Where the face is hollow it bridges the hollow, touching near the leading edge and at the
    /// trailing edge; where the face bulges it is the tangent at mid-chord.
    Point2 FaceFrom;
    Point2 FaceTo;
    double FaceSlopeDegrees = 0;    ///< face line against the chord line, + when it rises aft
    double LeadingEdgeHeight = 0;   ///< leading edge (0, 0) above the face line
    double TrailingEdgeHeight = 0;  ///< trailing edge (1, 0) above the face line
    double Area = 0;                ///< cross-section area in chord squared
};

/// Properties of `section`, worked out on a fine outline of its own (a few thousand points), so
/// they do not depend on how finely the drawings are made.
SectionProperties MeasureSection(const NacaFourDigit& section);

/// Area enclosed by a closed polygon; positive when its points run anticlockwise.
double PolygonArea(const std::vector<Point2>& polygon);

}  // namespace tarvex::geometry
