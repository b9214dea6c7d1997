// The section models beyond the design's attached, incompressible polar: the wave drag above
// the critical Mach number, the post-stall lift and drag, and stall delay; and the designed
// blade from its hub end.
#include "DesignedProp.h"
#include "Exports.h"
#include "PropFiles.h"
#include "QpropFormulation.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvex::analysis {
namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Degree = Pi / 180;

TEST(DragRise, KornAndLockMeetAtTheDragDivergenceMachNumber)
{
    // Korn: Mdd = 0.87 - CL/10 - t/c; 12 % thick at CL 0.5 gives 0.70.
    const double mcrit = KornCriticalMach(0.5, 0.12);
    const double mdd = 0.87 - 0.05 - 0.12;
    EXPECT_NEAR(mcrit, mdd - std::cbrt(0.1 / 80), 1e-15);
    EXPECT_DOUBLE_EQ(KornCriticalMach(-0.5, 0.12), mcrit);
    // The drag-divergence Mach number is where dCD/dM reaches 0.1: Lock's law puts it there.
    double slope = 0;
    const double rise = DragRise(mdd, mcrit, false, &slope);
    EXPECT_NEAR(slope, 0.1, 1e-12);
    EXPECT_NEAR(rise, 20 * std::pow(0.1 / 80, 4.0 / 3), 1e-15);  // about 0.002, the usual "20 counts"
    EXPECT_EQ(DragRise(mcrit - 0.01, mcrit, false, &slope), 0);
    EXPECT_EQ(slope, 0);
    // QPROP's: 10 (M - Mcrit)^3.
    EXPECT_NEAR(DragRise(0.8, 0.7, true, &slope), 0.01, 1e-15);
    EXPECT_NEAR(slope, 0.3, 1e-14);
}

TEST(DragRise, DesignedBladeAtTipMach09AgreesWithQpropsFormulation)
{
    // A fast-turning design: at its cruise point the helical tip Mach number is about 0.9.
    DesignInputs in = testing::StartUpInputs();
    in.MaxTipSpeed = 935;
    in.CruiseRPM = 3200;
    const testing::DesignedProp d(in);
    ASSERT_FALSE(d.Prop.Elements.empty());
    const Blade blade = QpropBlade(DesignAsQprop(d.Inputs, d.Results, d.Cruise, DefaultCLmin, DefaultCLmax));
    const PointResult p = AnalyzePoint(blade, d.Cruise, QpropModelOptions(), d.CruiseSpeed, in.CruiseRPM);
    ASSERT_TRUE(p.Solved);
    EXPECT_NEAR(p.TipMach, 0.9, 0.02);
    EXPECT_DOUBLE_EQ(p.TipCriticalMach, 0.7);
    EXPECT_GT(p.DragRiseElements, 5);
    const testing::QpropRun q = testing::QpropFormulation(blade, d.Cruise, d.CruiseSpeed, in.CruiseRPM, 0.7);
    ASSERT_TRUE(q.Converged);
    EXPECT_NEAR(p.Thrust / q.Thrust, 1, 1e-6);
    EXPECT_NEAR(p.Torque / q.Torque, 1, 1e-6);
    // The rise is no small part of it: without it the blade takes far less torque.
    ModelOptions none = QpropModelOptions();
    none.DragRise = false;
    const PointResult smooth = AnalyzePoint(blade, d.Cruise, none, d.CruiseSpeed, in.CruiseRPM);
    EXPECT_GT(p.Torque / smooth.Torque, 1.05);
    EXPECT_LT(p.Thrust / smooth.Thrust, 0.995);
}

TEST(DragRise, KornsRiseCostsEfficiencyOnlyAboveTheCriticalMachNumber)
{
    const testing::DesignedProp d(testing::StartUpInputs());
    ModelOptions off;
    off.DragRise = false;
    struct Speed {
        double Rpm;
        bool Rises;
    };
    for (const Speed& s : {Speed{1200, false}, Speed{2700, true}}) {
        const PointResult with = AnalyzePoint(d.Prop, d.Cruise, {}, d.CruiseSpeed * s.Rpm / 2700, s.Rpm);
        const PointResult without = AnalyzePoint(d.Prop, d.Cruise, off, d.CruiseSpeed * s.Rpm / 2700, s.Rpm);
        ASSERT_TRUE(with.Solved && without.Solved);
        if (s.Rises) {
            EXPECT_GT(with.DragRiseElements, 0);
            EXPECT_GT(with.TipMach, with.TipCriticalMach);
            EXPECT_LT(with.Efficiency, without.Efficiency - 0.01);
        } else {
            EXPECT_EQ(with.DragRiseElements, 0);
            EXPECT_LT(with.TipMach, with.TipCriticalMach);
            EXPECT_EQ(with.Thrust, without.Thrust);
            EXPECT_EQ(with.Torque, without.Torque);
        }
    }
}

TEST(PostStall, ViternaCorriganFromTheStallToTheFlatPlate)
{
    const double as = 14 * Degree, cls = 1.4, cds = 0.03;
    const double cdmax = ViternaCorriganMaxDrag(10);
    EXPECT_NEAR(cdmax, 1.29, 1e-12);
    // Hoerner's two-dimensional flat plate broadside, about 1.98-2.0: the infinite-aspect-ratio end.
    EXPECT_NEAR(ViternaCorriganMaxDrag(1e6), 2.0, 0.02);
    double cdAlpha = 0;
    // Continuous with the attached section at the stall.
    EXPECT_NEAR(ViternaCorriganLift(as, as, cls, cdmax).CL, cls, 1e-12);
    EXPECT_NEAR(ViternaCorriganDrag(as, as, cds, cdmax, cdAlpha), cds, 1e-12);
    // Broadside: no lift, the flat plate's drag; held there beyond.
    for (double a : {90.0, 120.0, 170.0}) {
        EXPECT_NEAR(ViternaCorriganLift(a * Degree, as, cls, cdmax).CL, 0, 1e-12) << a;
        EXPECT_NEAR(ViternaCorriganDrag(a * Degree, as, cds, cdmax, cdAlpha), cdmax, 1e-12) << a;
    }
    // The lift falls and the drag rises monotonically in between, the slopes as differences show.
    double lastCl = cls, lastCd = cds;
    for (double a = 16; a <= 89; a += 3) {
        const PostStallLift l = ViternaCorriganLift(a * Degree, as, cls, cdmax);
        const double cd = ViternaCorriganDrag(a * Degree, as, cds, cdmax, cdAlpha);
        EXPECT_LT(l.CL, lastCl) << a;
        EXPECT_GT(cd, lastCd) << a;
        lastCl = l.CL;
        lastCd = cd;
        const double h = 1e-6;
        double unused = 0;
        EXPECT_NEAR(l.ClAlpha, (ViternaCorriganLift(a * Degree + h, as, cls, cdmax).CL - l.CL) / h, 1e-4) << a;
        EXPECT_NEAR(cdAlpha, (ViternaCorriganDrag(a * Degree + h, as, cds, cdmax, unused) - cd) / h, 1e-4) << a;
        EXPECT_NEAR(l.ClStallAlpha, (ViternaCorriganLift(a * Degree, as + h, cls, cdmax).CL - l.CL) / h, 1e-3) << a;
        EXPECT_NEAR(l.ClStallCl, (ViternaCorriganLift(a * Degree, as, cls + h, cdmax).CL - l.CL) / h, 1e-4) << a;
    }
    // Below the negative stall, the same curves from its own point.
    EXPECT_NEAR(ViternaCorriganLift(-8 * Degree, -8 * Degree, -0.6, cdmax).CL, -0.6, 1e-12);
    EXPECT_NEAR(ViternaCorriganLift(-90 * Degree, -8 * Degree, -0.6, cdmax).CL, 0, 1e-12);
}

TEST(PostStall, ModelsChangeOnlyTheStalledRunUp)
{
    // At cruise no element is stalled and neither model changes anything; on the run-up the
    // Viterna-Corrigan lift, falling past the stall, gives less thrust than lift held at CLmax,
    // and stall delay gives some of it back.
    const testing::DesignedProp d(testing::StartUpInputs());
    ModelOptions hold, delayed;
    hold.PostStall = PostStallModel::HoldAtLimit;
    delayed.StallDelay = StallDelayModel::Snel;
    const double rpm = d.Inputs.CruiseRPM;
    const PointResult cruise = AnalyzePoint(d.Prop, d.Cruise, {}, d.CruiseSpeed, rpm);
    ASSERT_EQ(cruise.StalledElements, 0);
    for (const ModelOptions& o : {hold, delayed}) {
        const PointResult p = AnalyzePoint(d.Prop, d.Cruise, o, d.CruiseSpeed, rpm);
        EXPECT_EQ(p.Thrust, cruise.Thrust);
        EXPECT_EQ(p.Torque, cruise.Torque);
    }
    const PointResult vc = AnalyzePoint(d.Prop, d.Cruise, {}, 0, rpm);
    const PointResult held = AnalyzePoint(d.Prop, d.Cruise, hold, 0, rpm);
    const PointResult snel = AnalyzePoint(d.Prop, d.Cruise, delayed, 0, rpm);
    ASSERT_TRUE(vc.Solved && held.Solved && snel.Solved);
    ASSERT_GT(vc.StalledElements, 0);
    EXPECT_LT(vc.Thrust, held.Thrust);
    EXPECT_GT(snel.Thrust, vc.Thrust);
}

TEST(HubEnd, DesignedBladeStartsWhereTheBuildSheetStartsIt)
{
    const testing::DesignedProp whole(testing::StartUpInputs(), 0);
    const testing::DesignedProp fromHub(testing::StartUpInputs());
    ASSERT_EQ(whole.Prop.Elements.size(), 50u);
    const double hub = whole.Results.Radius[FirstShownStation] * 0.3048;
    EXPECT_NEAR(hub / whole.Prop.TipRadius, 0.22, 0.005);
    EXPECT_DOUBLE_EQ(DesignHubRadius(whole.Results, BuildSheetHubEnd), hub);
    ASSERT_EQ(fromHub.Prop.Elements.size(), 40u);
    EXPECT_DOUBLE_EQ(fromHub.Prop.Elements.front().Radius, hub);
    // The weights count the span from the hub end to the last station.
    double span = 0;
    for (const BladeElement& e : fromHub.Prop.Elements)
        span += e.Weight;
    EXPECT_NEAR(span, fromHub.Prop.Elements.back().Radius - hub, 1e-12);
    // The design's inner stations are twisted past 90 degrees; the blade from the hub end is not.
    EXPECT_GT(whole.Prop.Elements.front().BetaRad, 90 * Degree);
    EXPECT_LT(fromHub.Prop.Elements.front().BetaRad, 90 * Degree);
}

TEST(HubEnd, QpropFileStartsAtTheHub)
{
    const testing::DesignedProp d(testing::StartUpInputs());
    const DesignResults& r = d.Results;
    const double onStation = r.Radius[FirstShownStation] * 0.3048;
    const double between = 0.5 * (r.Radius[14] + r.Radius[15]) * 0.3048;
    struct Row {
        double Hub;
        std::size_t Stations;  ///< in the file: 50 less those inside the hub
    };
    for (const Row& row : {Row{0, 50}, Row{onStation, 50 - FirstShownStation + 1}, Row{between, 50 - 15 + 2}}) {
        SCOPED_TRACE(row.Hub);
        const QpropPropeller q = DesignAsQprop(d.Inputs, r, d.Cruise, DefaultCLmin, DefaultCLmax, 0, row.Hub);
        ASSERT_EQ(q.Stations.size(), row.Stations);
        EXPECT_NEAR(q.Stations.front().Radius, row.Hub > 0 ? row.Hub : r.Radius[1] * 0.3048, 1e-15);
    }
    // Between two stations the hub's station lies on the straight line between them.
    const QpropPropeller q = DesignAsQprop(d.Inputs, r, d.Cruise, DefaultCLmin, DefaultCLmax, 0, between);
    EXPECT_NEAR(q.Stations[0].Chord, 0.5 * (r.Chord[14] + r.Chord[15]) * 0.0254, 1e-12);
    EXPECT_NEAR(q.Stations[0].BetaRad, 0.5 * (r.Beta[14] + r.Beta[15]) * Degree, 1e-12);
    EXPECT_EQ(q.Stations[1].Radius, r.Radius[15] * 0.3048);
}

}  // namespace
}  // namespace tarvex::analysis
