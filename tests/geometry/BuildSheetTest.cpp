#include "BuildSheet.h"
#include "BuildSheetTable.h"

#include "DesignCalculation.h"
#include "TestDesigns.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tarvex::geometry {
namespace {

using testing::DesignWith;
using testing::PlanformDesign;

constexpr std::array<PlanformType, 3> Planforms = {PlanformType::RectangularChord, PlanformType::TaperedChord,
                                                   PlanformType::EllipticalChord};

/// The planform's own chord law at radius r (inches), from the hub chord the design settled on.
double PlanformChordInches(const PlanformDesign& d, double r)
{
    const double hub = d.Results.HubChord * 12;
    const double x = r / (d.Results.TipRadius * 12);
    switch (d.Inputs.Planform) {
    case PlanformType::RectangularChord: return hub;
    case PlanformType::TaperedChord:
        return hub * (d.Inputs.TipHubChordRatio + (1 - x) * (1 - d.Inputs.TipHubChordRatio));
    case PlanformType::EllipticalChord: return hub * std::sqrt(std::max(0.0, 1 - x * x));
    case PlanformType::MinimumInducedLoss: break;  // no chord law: see OptimumChordAndBeta
    }
    return 0;
}

/// The blade angle that the blade-element relation gives at radius r (inches): the flow angle
/// of the airspeed against the blade speed, the induced angle of the lifting line, and alpha.
double BladeElementBetaDegrees(const PlanformDesign& d, double r)
{
    const double rFeet = r / 12;
    const double V = 1.466 * d.Inputs.CruiseAirspeed;
    const double omega = d.Inputs.CruiseRPM * 2 * M_PI / 60;
    const double phi = std::atan(V / (omega * rFeet));
    const double chordFeet = PlanformChordInches(d, r) / 12;
    const double induced = d.Inputs.NumberBlades * chordFeet * d.Results.Polar.DesignCL / (8 * M_PI * rFeet);
    return (phi + std::atan(induced / std::sin(phi))) * 180 / M_PI + d.Inputs.Alpha;
}

TEST(BladeShape, AtTheDesignStationsItIsTheDesign)
{
    for (const PlanformType planform : Planforms) {
        const PlanformDesign d = DesignWith(planform);
        const BladeShape blade(d.Results);
        const SectionProperties section = MeasureSection(*ParseNacaDesignation("NACA 4415"));
        for (const int j : {1, 11, 25, 38, 49, 50}) {
            const double r = d.Results.Radius[static_cast<std::size_t>(j)] * 12;
            const BuildStation s = MeasureStation(blade, section, 0.15, r);
            EXPECT_NEAR(s.ChordInches, d.Results.Chord[static_cast<std::size_t>(j)], 1e-12) << j;
            EXPECT_NEAR(s.BetaDegrees, d.Results.Beta[static_cast<std::size_t>(j)], 1e-12) << j;
            EXPECT_NEAR(s.GeometricPitchInches / d.Results.StationPitch[static_cast<std::size_t>(j)], 1, 1e-12) << j;
        }
    }
}

struct BetweenCase {
    double RadiusFraction;
    double BetaToleranceDegrees;
};

TEST(BladeShape, BetweenStationsItFollowsThePlanformAndTheBladeElementRelation)
{
    // Half-way between design stations, from the innermost hub end allowed out to the tip.
    const std::array<BetweenCase, 6> cases = {{
        {0.11, 0.005},
        {0.23, 0.0005},
        {0.37, 0.0005},
        {0.61, 0.0005},
        {0.85, 0.0005},
        {0.99, 0.0005},
    }};
    for (const PlanformType planform : Planforms) {
        const PlanformDesign d = DesignWith(planform);
        const BladeShape blade(d.Results);
        for (const BetweenCase& c : cases) {
            const double r = c.RadiusFraction * d.Results.TipRadius * 12;
            const double chord = PlanformChordInches(d, r);
            EXPECT_NEAR(blade.ChordInches(r), chord, 1e-9 * chord + 1e-12)
                << static_cast<int>(planform) << " at " << c.RadiusFraction;
            EXPECT_NEAR(blade.BetaDegrees(r), BladeElementBetaDegrees(d, r), c.BetaToleranceDegrees)
                << static_cast<int>(planform) << " at " << c.RadiusFraction;
        }
    }
}

TEST(BladeShape, HubEndIsTheFirstShownStationUnlessStated)
{
    const PlanformDesign d = DesignWith(PlanformType::TaperedChord);
    const BuildSheet sheet = testing::SheetOf(d);
    ASSERT_FALSE(sheet.Stations.empty());
    const BuildStation& hub = sheet.Stations.front();
    EXPECT_EQ(hub.RadiusInches, d.Results.Radius[FirstShownStation] * 12);
    EXPECT_NEAR(hub.RadiusPercent, 22, 1e-12);
    EXPECT_NEAR(hub.ChordInches, d.Results.Chord[FirstShownStation], 1e-12);
    EXPECT_NEAR(hub.BetaDegrees, d.Results.Beta[FirstShownStation], 1e-12);

    BuildSheetOptions options;
    options.HubEndInches = 5.5;
    BuildSheet stated;
    ASSERT_EQ(MakeBuildSheet(d.Inputs, d.Results, options, stated), "");
    EXPECT_EQ(stated.Stations.front().RadiusInches, 5.5);
    EXPECT_NEAR(stated.Stations.front().ChordInches, PlanformChordInches(d, 5.5), 1e-9);
    // Inside a tenth of the radius the flow angle turns too fast for the design's stations.
    for (const double outside : {0.09 * d.Results.TipRadius * 12, d.Results.TipRadius * 12}) {
        options.HubEndInches = outside;
        EXPECT_NE(MakeBuildSheet(d.Inputs, d.Results, options, stated), "") << outside;
    }
}

TEST(BladeShape, EllipticalTipRunsToZeroAlongTheEllipse)
{
    const PlanformDesign d = DesignWith(PlanformType::EllipticalChord);
    const BladeShape blade(d.Results);
    const double tip = d.Results.TipRadius * 12;
    EXPECT_LT(blade.ChordInches(tip), 1e-6);
    double previous = blade.ChordInches(0.96 * tip);
    for (int k = 1; k <= 400; ++k) {
        const double r = tip * (0.96 + 0.04 * k / 400);
        const double c = blade.ChordInches(r);
        ASSERT_LE(c, previous) << r;
        ASSERT_NEAR(c, PlanformChordInches(d, r), 1e-6) << r;
        previous = c;
    }
    // With no chord there is no induced angle: the blade angle is the flow angle plus alpha.
    EXPECT_NEAR(blade.BetaDegrees(tip), BladeElementBetaDegrees(d, tip), 1e-9);

    const BuildSheet sheet = testing::SheetOf(d);
    EXPECT_EQ(sheet.Stations.back().ChordInches, blade.ChordInches(tip));
    EXPECT_TRUE(StationOutlineMm(sheet, sheet.Stations.back()).empty());
    EXPECT_FALSE(StationOutlineMm(sheet, sheet.Stations[sheet.Stations.size() - 2]).empty());
}

}  // namespace
}  // namespace tarvex::geometry

namespace tarvex::geometry {
namespace {

/// The minimum-induced-loss blade's chord (inches) and blade angle (degrees) at radius r
/// (inches) from its closed form: the one wake advance ratio lambda_w of the design's flow
/// angles, tan(phi) = lambda_w R / r, the swirl (v'/2) sin(phi) cos(phi) with v' = 2 (omega R
/// lambda_w - V), the circulation 4 pi r F S vt / B, and c = 2 Gamma / (W CL).
std::pair<double, double> OptimumChordAndBeta(const PlanformDesign& d, double r)
{
    const double R = d.Results.TipRadius, x = r / 12 / R, B = d.Inputs.NumberBlades;
    const double V = 1.466 * d.Inputs.CruiseAirspeed, omega = d.Inputs.CruiseRPM * M_PI / 30;
    const double lambda = 0.76 * std::tan(d.Results.Phi0[ReferenceStation] * M_PI / 180);
    const double displacement = 2 * (omega * R * lambda - V);
    const double phi = std::atan(lambda / x);
    const double swirl = 0.5 * displacement * std::sin(phi) * std::cos(phi);
    const double wa = V + 0.5 * displacement * std::cos(phi) * std::cos(phi), wt = omega * x * R - swirl;
    const double F = d.Inputs.AllowTipLoss ? 2 / M_PI * std::acos(std::exp(-B * (1 - x) / (2 * lambda))) : 1;
    const double S = std::sqrt(1 + std::pow(4 * std::tan(phi) / (M_PI * B), 2));
    const double gamma = 4 * M_PI * x * R * F * S * swirl / B;
    const double chordFeet = 2 * gamma / (std::hypot(wa, wt) * d.Results.Polar.DesignCL);
    return {chordFeet * 12, phi * 180 / M_PI + d.Inputs.Alpha};
}

TEST(BladeShape, TheMinimumInducedLossBladeFromItsRootToTheTip)
{
    for (const bool tipLoss : {true, false}) {
        PlanformDesign d;
        d.Inputs = tarvex::testing::StartUpInputs();
        d.Inputs.Planform = PlanformType::MinimumInducedLoss;
        d.Inputs.AllowTipLoss = tipLoss;
        ASSERT_EQ(ComputeDesign(d.Inputs, d.Results), DesignOutcome::Success);
        const BuildSheet sheet = testing::SheetOf(d);
        EXPECT_EQ(sheet.HubEndInches, d.Results.Radius[FirstShownStation] * 12);
        const BladeShape& blade = sheet.Blade;
        for (int j = FirstShownStation; j < StationCount; ++j) {
            const double r = d.Results.Radius[static_cast<std::size_t>(j)] * 12;
            EXPECT_NEAR(blade.ChordInches(r), d.Results.Chord[static_cast<std::size_t>(j)], 1e-12) << j;
            EXPECT_NEAR(blade.BetaDegrees(r), d.Results.Beta[static_cast<std::size_t>(j)], 1e-12) << j;
        }
        // Half-way between stations the splines follow the closed form: the chord squared runs
        // to the tip about as 1 - r/R does, and the flow angle is smooth.
        for (const double x : {0.23, 0.37, 0.61, 0.85, 0.97, 0.99}) {
            const double r = x * d.Results.TipRadius * 12;
            const auto [chord, beta] = OptimumChordAndBeta(d, r);
            EXPECT_NEAR(blade.ChordInches(r), chord, 2e-3 * d.Results.HubChord * 12) << x;
            EXPECT_NEAR(blade.BetaDegrees(r), beta, 2e-3) << x;
        }
        // A hub end inside the root would cut air.
        BuildSheetOptions options;
        options.HubEndInches = 0.15 * d.Results.TipRadius * 12;
        BuildSheet inside;
        EXPECT_NE(MakeBuildSheet(d.Inputs, d.Results, options, inside), "");
    }
}

}  // namespace
}  // namespace tarvex::geometry

namespace tarvex::geometry {
namespace {

// NACA 5868-9's thickness given as a table: every build station at its radii carries its t/c,
// in the station table, the CSV and the section drawn there (measured across its chord line).
TEST(BuildSheetThickness, ATableOfNaca5868IsReproducedAtItsStations)
{
    const PlanformDesign d = DesignWith(PlanformType::RectangularChord);
    BuildSheetOptions options;
    options.Thickness.Root = ThicknessLaw::Kind::Table;
    options.Thickness.Table.assign(Naca5868Thickness.begin(), Naca5868Thickness.end());
    std::string list;
    for (const ThicknessPoint& p : Naca5868Thickness)
        list += (list.empty() ? "" : ",") + std::to_string(100 * p.RadiusFraction) + "%";
    ASSERT_EQ(ParseStationSpacing(list, options.Stations), "");
    options.HubEndInches = 0.2 * d.Results.TipRadius * 12;
    BuildSheet sheet;
    ASSERT_EQ(MakeBuildSheet(d.Inputs, d.Results, options, sheet), "");
    ASSERT_EQ(sheet.Stations.size(), Naca5868Thickness.size());
    const std::string csv = StationTableCsv(sheet);
    EXPECT_NE(csv.find(",Thickness_in,Thickness_mm,ThickRatio_percent,"), std::string::npos);
    for (std::size_t k = 0; k < sheet.Stations.size(); ++k) {
        const BuildStation& s = sheet.Stations[k];
        const double expected = Naca5868Thickness[k].Ratio;
        EXPECT_NEAR(s.ThicknessPercent / 100, expected, 0.01 * expected) << s.RadiusPercent;
        EXPECT_NEAR(s.Properties.MaxThickness, expected, 0.01 * expected) << s.RadiusPercent;
        EXPECT_NEAR(s.MaxThicknessInches / s.ChordInches, expected, 0.01 * expected) << s.RadiusPercent;
    }
    EXPECT_NE(csv.find(",100.00,"), std::string::npos) << "the round shank's 100 % in the CSV";
}

}  // namespace
}  // namespace tarvex::geometry
