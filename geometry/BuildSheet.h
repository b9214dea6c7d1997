#pragma once

#include "BuildStations.h"
#include "CubicSpline.h"
#include "DesignModel.h"
#include "NacaSection.h"
#include "ThicknessLaw.h"

#include <string>
#include <vector>

namespace tarvex::geometry {

/// The blade of a successful design as a continuous shape: chord and blade angle at any radius
/// between the innermost design station and the tip.
///
/// Both come from not-a-knot cubic splines through the design's stations 1 to 50 (a spline that
/// reproduces any cubic exactly, unlike a natural spline with its forced zero curvature at the
/// ends), each through a quantity that is smooth along the whole blade:
/// - the chord through its square: for each planform the square of the chord is a polynomial of
///   degree two or less in the radius (constant, a squared straight taper, the ellipse
///   c^2 = c_hub^2 (1 - (r/R)^2)), so the spline returns the design's own planform between
///   stations, and an elliptical tip runs to exactly zero along the ellipse where a spline
///   through the chord itself would ripple against its infinite slope;
/// - the blade angle in the design's own three parts, beta = phi + theta + alpha: the flow
///   angle phi, smooth; alpha, constant; and the induced angle theta through tan(theta) / chord,
///   which the lifting line makes independent of the chord. theta itself follows the square
///   root of an elliptical tip, which no cubic follows.
/// The minimum-induced-loss blade is splined from its root station out, where it has blade: its
/// chord squared runs to zero at the tip as Prandtl's factor squared does, about linearly, and
/// its induced angle is smooth along the blade and finite at a tip without chord, so theta is
/// splined itself.
class BladeShape {
public:
    BladeShape() = default;
    /// `results` must hold a successful design (degrees and inches) of `planform`.
    explicit BladeShape(const DesignResults& results, PlanformType planform = PlanformType::RectangularChord);

    double ChordInches(double radiusInches) const;
    double BetaDegrees(double radiusInches) const;
    /// Radius of design station `station` (the root station to 50), inches.
    double StationRadiusInches(int station) const;
    /// Radius where the blade begins, inches: the axis for a chord law, else the root station.
    double RootInches() const { return rootStation_ > 1 ? StationRadiusInches(rootStation_) : 0; }
    double TipRadiusInches() const { return tipInches_; }

private:
    CubicSpline chordSquared_;
    CubicSpline phi_;              // degrees
    CubicSpline inducedPerChord_;  // tan(theta) per inch of chord
    CubicSpline theta_;            // degrees, when splined itself
    bool thetaItself_ = false;
    int rootStation_ = 1;
    double alphaDegrees_ = 0;
    double tipInches_ = 0;
};

/// How the sections sit on the blade. The sections are flat, cut square to the blade's radial
/// axis at their radius, the way templates are held against a carved blank.
/// Innermost hub end, as a fraction of the tip radius.
inline constexpr double MinHubEndFraction = 0.1;

struct BuildSheetOptions {
    StationSpacing Stations;
    /// Radius where the blade meets the hub, inches, at least MinHubEndFraction of the tip
    /// radius; 0 takes the design's first shown station (22 percent of the tip radius).
    double HubEndInches = 0;
    /// Chord fraction from the leading edge that lies on the pitch axis: the stacking line.
    double StackingChordFraction = 0.25;
    int SurfaceIntervals = DefaultSurfaceIntervals;
    /// How thick the blade is from the hub end out: by default a carved root.
    ThicknessLaw Thickness;
    /// Which way the propeller turns seen from behind, as builders state it: clockwise (right
    /// hand) or anticlockwise (left hand). A left-hand propeller's solids are the right-hand
    /// one's mirror images; its sections, templates and station table are the same shapes.
    bool LeftHand = false;
};

/// One build station as a builder measures it. Lengths in inches; the _mm() helpers convert.
struct BuildStation {
    int Number = 0;  ///< 1 at the hub end
    double RadiusInches = 0;
    double RadiusPercent = 0;  ///< of the tip radius
    double ChordInches = 0;
    double ThicknessPercent = 0;  ///< thickness over chord, percent
    double MaxThicknessInches = 0;
    double MaxThicknessFromLeInches = 0;  ///< from the leading edge along the chord
    double BetaDegrees = 0;               ///< chord line against the plane of rotation
    double FaceAngleDegrees = 0;          ///< face line against the plane of rotation
    /// What a pitch gauge set on the face at this radius reads: the face's pitch, 2 pi r tan(face).
    double PitchGaugeInches = 0;
    double GeometricPitchInches = 0;      ///< of the chord line, 2 pi r tan(beta)
    double LeadingEdgeHeightInches = 0;   ///< above the face line
    double TrailingEdgeHeightInches = 0;  ///< above the face line
    SectionProperties Properties;         ///< of this station's section at unit chord
};

/// Everything the outputs draw from: stations, the unit section, the blade shape.
struct BuildSheet {
    std::string AirfoilName;
    NacaFourDigit Section;
    SectionProperties Properties;     ///< of the design's unit-chord section
    std::vector<Point2> UnitOutline;  ///< the design section's unit-chord outline (see NacaOutline)
    ThicknessCurve Thickness;         ///< t/c along the blade
    BuildSheetOptions Options;
    double HubEndInches = 0;
    double TipInches = 0;
    int NumberBlades = 0;
    BladeShape Blade;
    std::vector<BuildStation> Stations;
};

/// Works out the build sheet of a successful design. Returns an empty text on success or why
/// the options do not fit the blade (a station off the blade, say).
std::string MakeBuildSheet(const DesignInputs& inputs, const DesignResults& results, const BuildSheetOptions& options,
                           BuildSheet& sheet);

/// Measures one radius of the blade as a build station whose unit section is `section`, of
/// thickness over chord `thicknessRatio`.
BuildStation MeasureStation(const BladeShape& blade, const SectionProperties& section, double thicknessRatio,
                            double radiusInches);

/// Thickness over chord of the blade at `radiusInches`.
double ThicknessRatioAt(const BuildSheet& sheet, double radiusInches);
/// The section at `radiusInches`: the design's camber line at the blade's thickness there.
NacaFourDigit SectionAt(const BuildSheet& sheet, double radiusInches);
/// Its unit-chord outline, with the design outline's points (the same count, at the same
/// mean-line stations), so that outlines at any two radii can be joined point for point.
std::vector<Point2> UnitOutlineAt(const BuildSheet& sheet, double radiusInches);

/// Outline of a station's section in millimetres, in the section's own frame: leading edge at
/// (0, 0), chord along +x to the trailing edge at (chord, 0), y towards the blade's back. Empty
/// where the chord is zero (the tip of an elliptical blade).
std::vector<Point2> StationOutlineMm(const BuildSheet& sheet, const BuildStation& station);

}  // namespace tarvex::geometry
