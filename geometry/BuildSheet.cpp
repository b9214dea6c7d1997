/*
 * Turns a design's table of stations into a blade that can be asked for its chord and angle at a
 * radius, and measures build stations from it. MakeBuildSheet fills the sheet in a fixed order:
 * section and outline, thickness curve, blade shape, radii, stations, because later steps read
 * what earlier ones stored. The thickness, section and outline helpers at the end work from that
 * filled sheet, both for the station loop and for the solid's rings.
 */
#include "BuildSheet.h"

#include "AirfoilData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::geometry {

namespace {
constexpr double InchesPerFoot = 12;
constexpr double RadiansPerDegree = std::numbers::pi / 180;
}  // namespace

BladeShape::BladeShape(const DesignResults& r, PlanformType planform)
    : thetaItself_(planform == PlanformType::MinimumInducedLoss), rootStation_(RootStation(planform))
{
    std::vector<double> radius, chordSquared, phi, theta, inducedRadius, inducedPerChord;
    // Starting at the root station makes knot 0 of the splines that station, an offset
    // StationRadiusInches has to take off again.
    for (std::size_t i = static_cast<std::size_t>(rootStation_); i < std::size_t{StationCount}; ++i) {
        radius.push_back(r.Radius[i] * InchesPerFoot);
        const double c = r.Chord[i];
        chordSquared.push_back(c * c);
        phi.push_back(r.Phi[i]);
        theta.push_back(r.Theta[i]);
        // Where the chord is zero (an elliptical tip) so is theta; the ratio there comes from
        // the spline through its neighbours.
        if (c > 0) {
            // These radii are a list of their own because stations without chord are left out; the
            // shared list would no longer match the ratios one for one.
            inducedRadius.push_back(radius.back());
            inducedPerChord.push_back(std::tan(r.Theta[i] * RadiansPerDegree) / c);
        }
    }
    // Alpha is constant along the blade, so one station gives it. Station 1 is read even when the
    // splines start further out.
    alphaDegrees_ = r.Beta[1] - r.Phi[1] - r.Theta[1];
    tipInches_ = radius.back();
    chordSquared_ = CubicSpline(radius, std::move(chordSquared));
    if (thetaItself_)
        theta_ = CubicSpline(radius, std::move(theta));
    // The radii are moved away only here, after the tip radius and the other splines have used
    // them.
    phi_ = CubicSpline(std::move(radius), std::move(phi));
    inducedPerChord_ = CubicSpline(std::move(inducedRadius), std::move(inducedPerChord));
}

double BladeShape::ChordInches(double radiusInches) const
{
    // A spline can dip just below zero where the chord runs out, and the square root would then be
    // NaN.
    return std::sqrt(std::max(0.0, chordSquared_(radiusInches)));
}

double BladeShape::BetaDegrees(double radiusInches) const
{
    // Undoes the division by chord: a ratio of 0.02 per inch at a 5 inch chord gives atan(0.1),
    // about 5.7 degrees. Zero chord gives zero theta.
    const double theta = thetaItself_
                             ? theta_(radiusInches)
                             : std::atan(inducedPerChord_(radiusInches) * ChordInches(radiusInches)) / RadiansPerDegree;
    return phi_(radiusInches) + theta + alphaDegrees_;
}

double BladeShape::StationRadiusInches(int station) const
{
    // With root station 11, station 11 is knot 0 and station 15 knot 4. A station inside the root
    // wraps to a huge index, which at() refuses.
    return phi_.Knots().at(static_cast<std::size_t>(station - rootStation_));
}

BuildStation MeasureStation(const BladeShape& blade, const SectionProperties& section, double thicknessRatio,
                            double radiusInches)
{
    BuildStation s;
    s.RadiusInches = radiusInches;
    s.RadiusPercent = 100 * radiusInches / blade.TipRadiusInches();
    const double c = s.ChordInches = blade.ChordInches(radiusInches);
    s.Properties = section;
    s.ThicknessPercent = 100 * thicknessRatio;
    s.MaxThicknessInches = c * section.MaxThickness;
    s.MaxThicknessFromLeInches = c * section.MaxThicknessPosition;
    s.BetaDegrees = blade.BetaDegrees(radiusInches);
    // A face line that rises towards the trailing edge lowers the leading edge against the chord.
    s.FaceAngleDegrees = s.BetaDegrees - section.FaceSlopeDegrees;
    const double circumference = 2 * std::numbers::pi * radiusInches;
    // At radius 10 inches the circumference is 62.8; beta 23 degrees with a face slope of 3 leaves
    // a face angle of 20 and a gauge pitch of about 22.9 inches, against 26.7 for the chord line.
    s.PitchGaugeInches = circumference * std::tan(s.FaceAngleDegrees * RadiansPerDegree);
    s.GeometricPitchInches = circumference * std::tan(s.BetaDegrees * RadiansPerDegree);
    s.LeadingEdgeHeightInches = c * section.LeadingEdgeHeight;
    s.TrailingEdgeHeightInches = c * section.TrailingEdgeHeight;
    return s;
}

std::string MakeBuildSheet(const DesignInputs& inputs, const DesignResults& results, const BuildSheetOptions& options,
                           BuildSheet& sheet)
{
    // Clearing comes first, so `options` must not refer to this same sheet's Options. After an
    // error the sheet stays partly filled.
    sheet = {};
    sheet.Options = options;
    sheet.NumberBlades = inputs.NumberBlades;
    sheet.AirfoilName = AirfoilTable.at(static_cast<std::size_t>(inputs.Airfoil)).Name;
    const auto section = ParseNacaDesignation(sheet.AirfoilName);
    if (!section)
        return "The airfoil '" + sheet.AirfoilName + "' has no NACA four-digit shape";
    sheet.Section = *section;
    sheet.Properties = MeasureSection(sheet.Section);
    sheet.UnitOutline = NacaOutline(sheet.Section, options.SurfaceIntervals);
    // A table is checked before the curve is built from it; other root kinds skip the check.
    if (options.Thickness.Root == ThicknessLaw::Kind::Table) {
        if (std::string problem = ThicknessTableProblem(options.Thickness.Table); !problem.empty())
            return problem;
    }
    sheet.Thickness = ThicknessCurve(options.Thickness, sheet.Section.Thickness);

    sheet.Blade = BladeShape(results, inputs.Planform);
    const BladeShape& blade = sheet.Blade;
    sheet.TipInches = blade.TipRadiusInches();
    // Zero or a negative value selects the design's first shown station.
    sheet.HubEndInches = options.HubEndInches > 0 ? options.HubEndInches : blade.StationRadiusInches(FirstShownStation);
    // Inside a tenth of the radius the flow angle turns too fast for the design's stations to
    // pin it down, and no propeller has blade there.
    if (sheet.HubEndInches < MinHubEndFraction * sheet.TipInches || sheet.HubEndInches >= sheet.TipInches)
        return "The hub end of the blade must lie between 10 % of the radius and the tip";
    // A blade designed with a root of its own has no shape inside it to cut.
    if (sheet.HubEndInches < blade.RootInches() * (1 - 1e-12))
        return "The minimum-induced-loss blade starts at 22 % of the radius: its hub end must lie between there "
               "and the tip";

    std::vector<double> radii;
    if (std::string problem = BuildStationRadii(options.Stations, sheet.HubEndInches, sheet.TipInches, radii);
        !problem.empty())
        return problem;
    for (const double r : radii) {
        // Where the thickness equals the design section's exactly, the measurement already made is
        // reused.
        const double t = ThicknessRatioAt(sheet, r);
        const SectionProperties section =
            t == sheet.Section.Thickness ? sheet.Properties : MeasureSection(SectionAt(sheet, r));
        sheet.Stations.push_back(MeasureStation(blade, section, t, r));
        // Numbered after the push, so the hub end's station is 1.
        sheet.Stations.back().Number = static_cast<int>(sheet.Stations.size());
    }
    return {};
}

std::vector<Point2> StationOutlineMm(const BuildSheet& sheet, const BuildStation& station)
{
    const double scale = station.ChordInches * MillimetresPerInch;
    // Written as a negation so that a NaN chord also gives an empty outline.
    if (!(scale > 0))
        return {};
    std::vector<Point2> outline = UnitOutlineAt(sheet, station.RadiusInches);
    for (Point2& p : outline) {
        p.X *= scale;
        p.Y *= scale;
    }
    return outline;
}

double ThicknessRatioAt(const BuildSheet& sheet, double radiusInches)
{
    // The curve takes a fraction of the tip radius: 4 inches on a 10 inch blade asks for 0.4.
    // Without a tip radius the design thickness stands in, avoiding a division by zero.
    return sheet.TipInches > 0 ? sheet.Thickness(radiusInches / sheet.TipInches) : sheet.Section.Thickness;
}

NacaFourDigit SectionAt(const BuildSheet& sheet, double radiusInches)
{
    NacaFourDigit section = sheet.Section;
    section.Thickness = ThicknessRatioAt(sheet, radiusInches);
    return section;
}

std::vector<Point2> UnitOutlineAt(const BuildSheet& sheet, double radiusInches)
{
    const NacaFourDigit section = SectionAt(sheet, radiusInches);
    if (section.Thickness == sheet.Section.Thickness)
        return sheet.UnitOutline;
    // Halving recovers the intervals per side, 201 points giving 100, so the count matches the
    // design outline. Skin in the mesh indexes two rings together and relies on equal sizes.
    return NacaOutline(section, static_cast<int>(sheet.UnitOutline.size() / 2));
}

}  // namespace tarvex::geometry
