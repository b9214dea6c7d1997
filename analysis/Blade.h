#pragma once

#include "DesignModel.h"
#include "SectionPolar.h"
#include "ThicknessLaw.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvex::analysis {

/// One element of the blade where the flow is solved. SI units.
struct BladeElement {
    double Radius = 0;   ///< m
    double Chord = 0;    ///< m
    double BetaRad = 0;  ///< blade angle from the disk plane to the section's datum line
    double Weight = 0;   ///< m of span this element stands for in the radial integrals
    std::shared_ptr<const SectionPolar> Polar;
};

/// A propeller blade as the analysis sees it: elements with their quadrature weights.
struct Blade {
    std::string Name;
    int BladeCount = 2;
    double TipRadius = 0;  ///< m
    std::vector<BladeElement> Elements;
};

/// A station of a measured or designed blade, before it is cut into elements. SI units.
struct BladeStation {
    double Radius = 0, Chord = 0, BetaRad = 0;
    std::shared_ptr<const SectionPolar> Polar;
};

/// The elements QPROP uses: `count` equal elements between the first station (or the hub
/// radius, if larger) and the last, each solved at its middle, with chord and blade angle taken
/// from cubic splines through the stations whose end intervals are parabolas (straight lines
/// would miss the curvature of a real blade's chord and twist, and a measured blade's ends are
/// better continued by a parabola than by a curve forced straight at the ends). Each element takes the polar of the
/// station at or inward of its middle.
Blade ResampleBlade(const std::string& name, int bladeCount, double tipRadius,
                    const std::vector<BladeStation>& stations, int count, double hubRadius = 0);

/// The hub radius (m) of BladeFromDesign that starts the blade where the build sheet starts it:
/// at design station FirstShownStation, 22 % of the tip radius.
inline constexpr double BuildSheetHubEnd = -1;

/// The designed blade: the stations of a successful design from its root station (1, or 11 for
/// the minimum-induced-loss blade) to the tip. A hub radius of zero keeps them all with the
/// design's own radial quadrature (RadialWeights), so that the analysis counts the span the
/// design counts. A hub radius above zero (BuildSheetHubEnd for the build sheet's) drops the
/// stations inside it and counts the rest by the trapezoidal rule from the hub radius (or the
/// blade's root, if further out): no blade is built inside the hub, and the design's inner
/// stations, twisted past 90 degrees, are no blade a builder can carve. Each station's section
/// is the design's section with stall at `clmin`/`clmax`, its drag holding at the station's
/// Reynolds number at the design point in `air`. With `thickness`, each station's section is the
/// design's camber family at the blade's thickness there (SectionOfThickness): the carved blade
/// rather than the design's.
Blade BladeFromDesign(const DesignInputs& inputs, const DesignResults& results, double clmin, double clmax,
                      double airDensity, double airViscosity, double hubRadius = BuildSheetHubEnd,
                      const ThicknessLaw* thickness = nullptr);

/// The radius (m) the blade of BladeFromDesign starts at for `hubRadius` (BuildSheetHubEnd, 0
/// or a radius).
double DesignHubRadius(const DesignResults& results, double hubRadius);

/// Cubic spline through (x[i], y[i]), x strictly increasing, with zero third derivative over
/// the first and last intervals; a straight line through two knots. Outside the knots it
/// continues the end piece.
class CubicSpline {
public:
    CubicSpline(std::vector<double> x, std::vector<double> y);
    double operator()(double at) const;

private:
    std::vector<double> x_, y_, slope_;  ///< slope_: dy/dx at the knots
};

}  // namespace tarvex::analysis
