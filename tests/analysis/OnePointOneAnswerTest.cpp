// An operating point has one answer: every point of every sweep, whatever its direction and
// whatever was solved before it, equals the same point solved alone.
#include "DesignedProp.h"
#include "Exports.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarvex::analysis {
namespace {

struct Case {
    std::string Name;
    DesignInputs Inputs;
    double HubRadius;
    ModelOptions Options;
};

DesignInputs TaperedNaca2415()
{
    // A design a new user tried: at J = 1.4992 a sweep and a single point once disagreed.
    DesignInputs in = testing::StartUpInputs();
    in.Airfoil = 6;
    in.Planform = PlanformType::TaperedChord;
    in.TipHubChordRatio = 0.25;
    in.Alpha = 0.75;
    in.MaxTipSpeed = 550;
    return in;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    ModelOptions hold;
    hold.PostStall = PostStallModel::HoldAtLimit;
    ModelOptions delayed;
    delayed.StallDelay = StallDelayModel::Snel;
    cases.push_back({"start-up", testing::StartUpInputs(), BuildSheetHubEnd, {}});
    cases.push_back({"NACA 2415 from 2 %, lift held", TaperedNaca2415(), 0, hold});
    cases.push_back({"NACA 2415 from 2 %", TaperedNaca2415(), 0, {}});
    cases.push_back({"NACA 2415 with stall delay", TaperedNaca2415(), BuildSheetHubEnd, delayed});
    // Slow and coarse: most of the blade stalls on the run-up and well into the climb.
    DesignInputs coarse = testing::StartUpInputs();
    coarse.CruiseAirspeed = 250;
    coarse.CruiseRPM = 1800;
    coarse.CruisePower = 200;
    coarse.Alpha = 4;
    cases.push_back({"coarse, lift held", coarse, 0, hold});
    cases.push_back({"coarse", coarse, BuildSheetHubEnd, {}});
    return cases;
}

void ExpectSamePoint(const PointResult& a, const PointResult& b, const std::string& where)
{
    ASSERT_EQ(a.Solved, b.Solved) << where;
    EXPECT_NEAR(a.Thrust, b.Thrust, 1e-9 * (1 + std::fabs(b.Thrust))) << where;
    EXPECT_NEAR(a.Torque, b.Torque, 1e-9 * (1 + std::fabs(b.Torque))) << where;
    EXPECT_EQ(a.StalledElements, b.StalledElements) << where;
}

TEST(OnePointOneAnswer, IssueExampleAgreesWithItsAdvanceRatioTable)
{
    // As it was found: from 2 % of the radius, lift held past the stall, no drag rise.
    const testing::DesignedProp d(TaperedNaca2415(), 0);
    ModelOptions then;
    then.PostStall = PostStallModel::HoldAtLimit;
    then.DragRise = false;
    const double rpm = 2700, nD = rpm / 60 * 2 * d.Prop.TipRadius;
    const PointResult alone = AnalyzePoint(d.Prop, d.Cruise, then, 1.4992 * nD, rpm);
    bool complete = false;
    const JsbsimPropeller table = JsbsimTables(d.Prop, d.Cruise, then, rpm, 0.15, 1, 0, complete);
    ASSERT_TRUE(complete);
    // The table's zero-thrust advance ratio is the single points' too.
    const double jZero = ZeroThrustAdvanceRatio(d.Prop, d.Cruise, then, rpm);
    EXPECT_NEAR(table.J.back(), 1.1 * jZero, 1e-12);
    for (std::size_t k = 0; k < table.J.size(); ++k) {
        const PointResult p = AnalyzePoint(d.Prop, d.Cruise, then, table.J[k] * nD, rpm);
        EXPECT_NEAR(table.CThrust[k], p.CT, 1e-9) << table.J[k];
        EXPECT_NEAR(table.CPower[k], p.CP, 1e-9) << table.J[k];
    }
    // Both the solution from the bare flow and the table's neighbours say CT 0.20 there.
    EXPECT_NEAR(alone.CT, 0.202, 0.002);
    EXPECT_NEAR(alone.CP, 0.914, 0.002);
}

TEST(OnePointOneAnswer, EverySweepPointEqualsThePointSolvedAlone)
{
    for (const Case& c : Cases()) {
        const testing::DesignedProp d(c.Inputs, c.HubRadius);
        ASSERT_FALSE(d.Prop.Elements.empty()) << c.Name;
        const double rpm = d.Inputs.CruiseRPM, nD = rpm / 60 * 2 * d.Prop.TipRadius;
        const std::vector<double> speeds = Spaced(0, 1.3 * d.CruiseSpeed, 27);
        for (bool reversed : {false, true}) {
            std::vector<double> order = speeds;
            if (reversed)
                std::reverse(order.begin(), order.end());
            // Airspeed at the cruise RPM, each point started from the one before.
            const PointResult* previous = nullptr;
            PointResult last;
            for (double v : order) {
                PointResult p = AnalyzePoint(d.Prop, d.Cruise, c.Options, v, rpm, 0, previous);
                ExpectSamePoint(p, AnalyzePoint(d.Prop, d.Cruise, c.Options, v, rpm),
                                c.Name + " V " + std::to_string(v));
                last = std::move(p);
                previous = &last;
            }
            // RPM at the cruise airspeed.
            previous = nullptr;
            for (double n : Spaced(reversed ? 1.2 * rpm : 0.4 * rpm, reversed ? 0.4 * rpm : 1.2 * rpm, 17)) {
                PointResult p = AnalyzePoint(d.Prop, d.Cruise, c.Options, d.CruiseSpeed, n, 0, previous);
                ExpectSamePoint(p, AnalyzePoint(d.Prop, d.Cruise, c.Options, d.CruiseSpeed, n),
                                c.Name + " RPM " + std::to_string(n));
                last = std::move(p);
                previous = &last;
            }
            // Engine-matched at full throttle.
            const std::vector<MatchedPoint> matched =
                FullThrottleSweep(d.Prop, d.Cruise, c.Options, d.FullThrottle, order);
            for (const MatchedPoint& m : matched) {
                const MatchedPoint alone = MatchEngine(d.Prop, d.Cruise, c.Options, d.FullThrottle, m.Point.Airspeed);
                ASSERT_EQ(m.Matched, alone.Matched) << c.Name;
                EXPECT_NEAR(m.Point.Rpm, alone.Point.Rpm, 1e-9 * alone.Point.Rpm) << c.Name << " " << m.Point.Airspeed;
                EXPECT_NEAR(m.Point.Thrust, alone.Point.Thrust, 1e-8 * (1 + std::fabs(alone.Point.Thrust)))
                    << c.Name << " " << m.Point.Airspeed;
            }
        }
        // Advance ratio, as the JSBSim table runs it.
        bool complete = false;
        const JsbsimPropeller table = JsbsimTables(d.Prop, d.Cruise, c.Options, rpm, 0.15, 1, 0, complete);
        EXPECT_TRUE(complete) << c.Name;
        for (std::size_t k = 0; k < table.J.size(); ++k) {
            const PointResult p = AnalyzePoint(d.Prop, d.Cruise, c.Options, table.J[k] * nD, rpm);
            EXPECT_NEAR(table.CThrust[k], p.CT, 1e-9) << c.Name << " J " << table.J[k];
            EXPECT_NEAR(table.CPower[k], p.CP, 1e-9) << c.Name << " J " << table.J[k];
        }
    }
}

}  // namespace
}  // namespace tarvex::analysis
