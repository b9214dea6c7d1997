#include "Strength.h"

#include "Air.h"
#include "OperatingCases.h"
#include "PerformanceStudy.h"
#include "SectionPolar.h"
#include "TestDesigns.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <numbers>

namespace tarvex::structure {
namespace {

constexpr double Density = 600;    // kg/m^3
constexpr double Thickness = 0.2;  // of the chord
constexpr double Hub = 0.1, Tip = 1.0;

/// A straight bar of rectangular section, chord c(r) across the plane of rotation and thickness
/// 0.2 c along the axis, centroid on the radial axis: the beam of the textbooks.
BladeStructure Bar(const std::function<double(double)>& chord)
{
    BeamShape shape;
    shape.Section = MeasureShape({{0, -Thickness / 2}, {1, -Thickness / 2}, {1, Thickness / 2}, {0, Thickness / 2}});
    shape.StackingChordFraction = 0.5;
    for (int i = 0; i < BeamStationCount; ++i) {
        const double r = Hub + (Tip - Hub) * i / (BeamStationCount - 1);
        shape.Radius.push_back(r);
        shape.Chord.push_back(chord(r));
        shape.BetaRad.push_back(0);
    }
    return MakeBladeStructure(shape, Density, 2, {});
}

/// A load of `w` N/m from hub to tip, as point loads at the middles of 2000 equal pieces (20 to
/// each interval between stations, so the moment at a station is the integral's own).
OperatingCase UniformLoad(double rpm, double thrustPerSpan, double dragPerSpan)
{
    OperatingCase c;
    c.Found = true;
    c.Rpm = rpm;
    const int pieces = 20 * (BeamStationCount - 1);
    const double h = (Tip - Hub) / pieces;
    for (int i = 0; i < pieces; ++i)
        c.Loads.push_back({Hub + (i + 0.5) * h, thrustPerSpan * h, dragPerSpan * h});
    return c;
}

// Closed forms through the same code: the centrifugal stress of a spinning bar, uniform and
// tapered, and the moment and bending stress of a cantilever under uniform load.
TEST(Strength, ClosedFormsOfBarsAndCantilevers)
{
    const Material wood = *UserMaterial(Density, 100e6, 50e6);
    const double omega = 3000 * std::numbers::pi / 30;
    const double c0 = 0.1, w = 50;
    const auto taper = [&](double r) { return c0 * (1 - 0.5 * (r - Hub) / (Tip - Hub)); };
    // rho omega^2 integral from r to R of c(s)^2 s ds over c(r)^2, with c = a + b s.
    const double b = -0.5 * c0 / (Tip - Hub), a = c0 - b * Hub;
    const auto taperedStress = [&](double r) {
        const auto f = [&](double s) {
            return a * a * s * s / 2 + 2 * a * b * s * s * s / 3 + b * b * s * s * s * s / 4;
        };
        return Density * omega * omega * (f(Tip) - f(r)) / (taper(r) * taper(r));
    };
    struct Row {
        const char* Name;
        BladeStructure Blade;
        OperatingCase Loads;
        std::function<double(const StationStress&)> Computed;
        std::function<double(double)> Expected;
        double Tolerance;  // relative
    };
    const std::vector<Row> rows = {
        {"uniform bar, centrifugal stress", Bar([&](double) { return c0; }), UniformLoad(3000, 0, 0),
         [](const StationStress& s) { return s.MaxTension; },
         [&](double r) { return Density * omega * omega * (Tip * Tip - r * r) / 2; }, 1e-9},
        {"tapered bar, centrifugal stress", Bar(taper), UniformLoad(3000, 0, 0),
         [](const StationStress& s) { return s.Tension; }, taperedStress, 2e-4},
        {"cantilever, thrust moment", Bar([&](double) { return c0; }), UniformLoad(0, w, 0),
         [](const StationStress& s) { return s.ThrustMoment; }, [&](double r) { return w * (Tip - r) * (Tip - r) / 2; },
         1e-9},
        // M (t c / 2) / (c (t c)^3 / 12) on the faces.
        {"cantilever, bending stress across the chord", Bar([&](double) { return c0; }), UniformLoad(0, w, 0),
         [](const StationStress& s) { return s.MaxCompression; },
         [&](double r) { return 6 * w * (Tip - r) * (Tip - r) / 2 / (c0 * Thickness * Thickness * c0 * c0); }, 1e-9},
        {"cantilever, in-plane moment", Bar([&](double) { return c0; }), UniformLoad(0, 0, w),
         [](const StationStress& s) { return s.TorqueMoment; }, [&](double r) { return w * (Tip - r) * (Tip - r) / 2; },
         1e-9},
        // M (c / 2) / (t c c^3 / 12) at the edges.
        {"cantilever, bending stress along the chord", Bar([&](double) { return c0; }), UniformLoad(0, 0, w),
         [](const StationStress& s) { return s.MaxTension; },
         [&](double r) { return 6 * w * (Tip - r) * (Tip - r) / 2 / (Thickness * c0 * c0 * c0); }, 1e-9},
    };
    for (const Row& row : rows) {
        const CaseStrength result = StressesAt(row.Blade, row.Loads, wood);
        for (std::size_t k = 0; k + 1 < result.Stations.size(); ++k) {
            const StationStress& s = result.Stations[k];
            const double expected = row.Expected(s.Radius);
            ASSERT_NEAR(row.Computed(s), expected, row.Tolerance * std::fabs(expected))
                << row.Name << " at r = " << s.Radius;
        }
    }
    // The uniform bar's safety factor is the tensile strength over its root stress.
    const CaseStrength spun = StressesAt(rows[0].Blade, rows[0].Loads, wood);
    EXPECT_EQ(spun.Weakest, 0);
    EXPECT_NEAR(spun.MinSafetyFactor, 100e6 / spun.Stations[0].MaxTension, 1e-9);
    EXPECT_FALSE(spun.Stations.back().Loaded);  // nothing outboard of the tip
}

// The three cases are the performance study's, and the root's loads equal the analysis' own:
// its thrust and torque, and the moments about the root of its thrust and torque per span over
// the elements outboard of it.
TEST(Strength, StartUpDesignIsInEquilibriumWithTheAnalysis)
{
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::RectangularChord);
    const geometry::BuildSheet sheet = testing::SheetOf(d);
    const std::vector<OperatingCase> cases = DesignCases(d.Inputs, d.Results);
    ASSERT_EQ(cases.size(), 3u);
    for (const OperatingCase& c : cases)
        ASSERT_TRUE(c.Found) << c.Name;
    // The cases are the performance study's: its static point, design point and highest RPM.
    const analysis::PerformanceStudy study = analysis::StudyDesign(d.Inputs, d.Results, {});
    ASSERT_TRUE(study.StaticPoint && study.HighestRpmPoint);
    EXPECT_EQ(cases[0].Rpm, study.StaticPoint->Point.Rpm);
    EXPECT_EQ(cases[0].Thrust, study.StaticPoint->Point.Thrust);
    EXPECT_EQ(cases[1].Rpm, study.DesignPoint.Rpm);
    EXPECT_EQ(cases[1].Thrust, study.DesignPoint.Thrust);
    EXPECT_EQ(cases[2].Rpm, study.HighestRpmPoint->Point.Rpm);
    EXPECT_EQ(cases[2].Torque, study.HighestRpmPoint->Point.Torque);
    EXPECT_DOUBLE_EQ(cases[1].Rpm, d.Inputs.CruiseRPM);
    EXPECT_GT(cases[2].Rpm, cases[1].Rpm);
    EXPECT_GT(cases[0].Thrust, cases[2].Thrust);

    const analysis::Blade& blade = study.Analysed;
    const analysis::PointResult& standPoint = study.StaticPoint->Point;
    const BladeStructure beam = BladeOfSheet(sheet, FindWood("birch")->Density);
    const double root = beam.Stations.front().Radius;
    double thrustMoment = 0, torqueMoment = 0;
    for (std::size_t i = 0; i < standPoint.Stations.size(); ++i) {
        const double r = blade.Elements[i].Radius, weight = blade.Elements[i].Weight / blade.BladeCount;
        if (r > root) {
            thrustMoment += standPoint.Stations[i].ThrustPerSpan * weight * (r - root);
            torqueMoment += standPoint.Stations[i].TorquePerSpan / r * weight * (r - root);
        }
    }
    double thrust = 0, torque = 0;
    for (const BladeLoad& l : cases[0].Loads) {
        thrust += l.Thrust;
        torque += l.Drag * l.Radius;
    }
    EXPECT_NEAR(thrust * blade.BladeCount / standPoint.Thrust, 1, 1e-12);
    EXPECT_NEAR(torque * blade.BladeCount / standPoint.Torque, 1, 1e-12);
    const CaseStrength atStand = StressesAt(beam, cases[0], *FindWood("birch"));
    EXPECT_NEAR(atStand.Stations.front().ThrustMoment / thrustMoment, 1, 1e-12);
    EXPECT_NEAR(atStand.Stations.front().TorqueMoment / torqueMoment, 1, 1e-12);
}

// The numbers the manual quotes (docs/strength.md): the start-up design in birch and in spruce.
TEST(Strength, StartUpDesignInBirchAndSpruce)
{
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::RectangularChord);
    const geometry::BuildSheet sheet = testing::SheetOf(d);
    for (const char* name : {"birch", "spruce"}) {
        const StrengthReport report = DesignStrength(d.Inputs, d.Results, sheet, *FindWood(name));
        ASSERT_EQ(report.Cases.size(), 3u);
        ASSERT_GE(report.WeakestCase, 0);
        EXPECT_TRUE(std::isfinite(report.MinSafetyFactor));
        std::cout << name << ": blade " << report.Blade.BladeMass << " kg, propeller inertia "
                  << report.Blade.PropellerInertia << " kg m^2\n";
        for (const CaseStrength& c : report.Cases) {
            const StationStress& s = c.Stations[static_cast<std::size_t>(c.Weakest)];
            std::cout << "  " << c.Case.Name << " at " << c.Case.Rpm << " RPM: safety factor " << c.MinSafetyFactor
                      << " at r = " << s.Radius / 0.0254 << " in (tension " << s.MaxTension / 1e6
                      << " MPa, compression " << s.MaxCompression / 1e6 << " MPa, centrifugal " << s.Tension / 1e6
                      << " MPa)\n";
        }
    }
    EXPECT_GT(SmallestSafetyFactor(d.Inputs, d.Results, *FindWood("birch")), 0);
}

// The start-up design as a builder carves it by default, the root thickened as NACA 5868-9's, in
// birch: a factor of two at least in every case, where the straight blade breaks at its root.
TEST(Strength, TheCarvedRootHoldsTheStartUpDesignWithAFactorOfTwo)
{
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::RectangularChord);
    const Material birch = *FindWood("birch");
    geometry::BuildSheetOptions straightRoot;
    straightRoot.Thickness.Root = ThicknessLaw::Kind::Straight;
    geometry::BuildSheet straightSheet;
    ASSERT_EQ(geometry::MakeBuildSheet(d.Inputs, d.Results, straightRoot, straightSheet), "");
    const StrengthReport carved = DesignStrength(d.Inputs, d.Results, testing::SheetOf(d), birch);
    const StrengthReport straight = DesignStrength(d.Inputs, d.Results, straightSheet, birch);
    ASSERT_EQ(carved.Cases.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const CaseStrength& c = carved.Cases[k];
        ASSERT_GE(c.Weakest, 0) << c.Case.Name;
        EXPECT_GE(c.MinSafetyFactor, RequiredSafetyFactor) << c.Case.Name;
        const BeamStation& weakest = carved.Blade.Stations[static_cast<std::size_t>(c.Weakest)];
        std::cout << c.Case.Name << ": carved " << c.MinSafetyFactor << " at " << weakest.Radius / 0.0254
                  << " in (t/c " << weakest.ThicknessRatio << "), straight " << straight.Cases[k].MinSafetyFactor
                  << "\n";
    }
    EXPECT_LT(straight.Cases[0].MinSafetyFactor, 1);
    EXPECT_GE(SmallestSafetyFactor(d.Inputs, d.Results, birch), RequiredSafetyFactor);
    // The root's section is its own: the published section's area at the blade's thickness there.
    const BeamStation& root = carved.Blade.Stations.front();
    const double t = geometry::ThicknessRatioAt(testing::SheetOf(d), root.Radius / 0.0254);
    EXPECT_GT(t, 0.8);
    EXPECT_EQ(root.ThicknessRatio, t);
    EXPECT_NEAR(root.Area / (root.Chord * root.Chord), testing::PublishedSectionArea(0.04, 0.4, t), 1e-4 * t);
    EXPECT_EQ(carved.Blade.Stations.back().ThicknessRatio, 0.15);
}

// The JSBSim file takes the carved propeller's inertia in place of the chord-only estimate, which
// leaves the hub out and takes every section as 0.685 c t in a lighter wood.
TEST(Strength, JsbsimFileCarriesTheCarvedInertia)
{
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::RectangularChord);
    const Material birch = *FindWood("birch");
    const auto inertia = DesignInertia(d.Inputs, d.Results, birch);
    ASSERT_TRUE(inertia);
    const analysis::Air air = analysis::DesignAir(d.Inputs.CruiseAltitude);
    const analysis::Blade blade = analysis::BladeFromDesign(d.Inputs, d.Results, analysis::DefaultCLmin,
                                                            analysis::DefaultCLmax, air.Density, air.Viscosity);
    bool complete = false;
    const analysis::JsbsimPropeller j =
        analysis::JsbsimTables(blade, air, {}, d.Inputs.CruiseRPM, *inertia, 1, 0, complete);
    EXPECT_TRUE(complete);
    EXPECT_NEAR(j.IxxSlugFt2 * unit_definitions::NewtonMetresPerFootPound, inertia->KgM2, 1e-12);
    EXPECT_NE(j.Comment.back().find("birch (694 kg/m^3)"), std::string::npos) << j.Comment.back();
    const double estimate = analysis::EstimatedInertia(blade, 0.15).KgM2;
    EXPECT_GT(inertia->KgM2, estimate);
    EXPECT_LT(inertia->KgM2, 1.5 * estimate);
    std::cout << "carved " << inertia->KgM2 << " kg m^2 against the estimate's " << estimate << "\n";
}

}  // namespace
}  // namespace tarvex::structure
