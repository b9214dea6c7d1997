#include "BuildSheet.h"

#include "TestDesigns.h"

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
            const BuildStation s = MeasureStation(blade, section, r);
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
