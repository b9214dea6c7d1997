// Engine models, the engine match, the solver's reach from static to windmilling, re-pitch.
#include "DesignedProp.h"
#include "PropFiles.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace tarvex::analysis {
namespace {

constexpr double Pi = 3.141592653589793;

TEST(Engine, PowerAndTorqueOfTheThreeModels)
{
    Engine e;
    e.RatedPower = 100000;
    e.RatedRpm = 2700;
    EXPECT_DOUBLE_EQ(e.PowerAt(1350), 50000);  // constant torque: power in proportion to RPM
    e.GearRatio = 2;
    // Through a 2:1 reduction the propeller turns at 1350 with twice the engine's torque.
    EXPECT_NEAR(e.TorqueAtPropeller(1350), 100000 / (2700 * Pi / 30) * 2, 1e-9);
    e.Kind = EngineKind::ConstantPower;
    EXPECT_DOUBLE_EQ(e.PowerAt(1000), 100000);
    e.Kind = EngineKind::Table;
    e.Table = {{2000, 60000}, {3000, 100000}};
    EXPECT_DOUBLE_EQ(e.PowerAt(2500), 80000);
    EXPECT_DOUBLE_EQ(e.PowerAt(1000), 60000);
    EXPECT_DOUBLE_EQ(e.PowerAt(4000), 100000);
}

TEST(Engine, TableFileRowsAndTheLineOfEachFault)
{
    const auto rows = ReadEngineTable("# Rotax-like\n2000 60  # climb\n\n  2700\t100\n", 745.69987158227022);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].first, 2700);
    EXPECT_DOUBLE_EQ(rows[1].second, 74569.987158227022);
    struct Bad {
        const char* Text;
        const char* Message;
    };
    constexpr std::array<Bad, 9> cases = {{
        {"2000 60\n2700\n", "line 2: expected RPM and power, found 1 words"},
        {"2000 60\n2000 70\n", "line 2: the RPM must increase from row to row"},
        {"# none\n\n2000 sixty\n", "line 3: "},
        {"0 60\n", "line 1: RPM must be above 0"},
        {"2000 -1\n", "line 1: RPM must be above 0 and power not negative"},
        {"# only a comment\n", "the table has no rows"},
        {"2000 60\n2000.0000000000005 1e305\n", "line 2: the power must lie from 0 to 1e+08 W"},
        {"1e-310 0\n2e-310 1e8\n", "line 2: the power changes too steeply"},
        {"2e6 60\n", "line 1: the RPM must lie from 0 to 1e+06"},
    }};
    for (const Bad& c : cases) {
        try {
            ReadEngineTable(c.Text, 1);
            ADD_FAILURE() << c.Text;
        } catch (const FileFormatError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.Message, 0), 0u) << e.what();
        }
    }
}

TEST(BladeAnalysis, FromStaticToWindmilling)
{
    const testing::DesignedProp d(testing::StartUpInputs());
    const double rpm = 2700;
    // Static, a climb, the design point and far beyond: the propeller turns the engine.
    for (double v : {0.0, 30.0, 89.4, 200.0, 300.0}) {
        const PointResult p = AnalyzePoint(d.Prop, d.Cruise, {}, v, rpm);
        ASSERT_TRUE(p.Solved) << v;
        if (v >= 200) {
            EXPECT_LT(p.Thrust, 0) << v;
            EXPECT_LT(p.Power, 0) << v;  // windmilling: the air drives the shaft
        } else {
            EXPECT_GT(p.Thrust, 0) << v;
        }
        // A start from another solution lands on the same one.
        const PointResult warm = AnalyzePoint(d.Prop, d.Cruise, {}, v, rpm, 0, &p);
        EXPECT_NEAR(warm.Thrust, p.Thrust, 1e-9 * std::fabs(p.Thrust));
    }
}

TEST(BladeAnalysis, TorqueSlopesAreTheFiniteDifferences)
{
    // The engine match steps its RPM by dQ/domega and starts each point of a sweep from
    // dN/dV = -(dQ/dV) / (dQ/dN - dQengine/dN): both slopes against central differences, at rest
    // (inner elements stalled), in the climb and at cruise, with every model on and the whole
    // blade too.
    ModelOptions every;
    every.StallDelay = StallDelayModel::Snel;
    struct Case {
        double HubRadius;
        ModelOptions Options;
        double Airspeed, Rpm;
    };
    const std::array<Case, 6> cases{{{BuildSheetHubEnd, {}, 0, 2546},
                                     {BuildSheetHubEnd, {}, 30, 2100},
                                     {BuildSheetHubEnd, {}, 89.4, 2700},
                                     {0, every, 0.5, 2546},
                                     {0, every, 30, 2100},
                                     {0, every, 89.4, 2700}}};
    for (const Case& c : cases) {
        const testing::DesignedProp d(testing::StartUpInputs(), c.HubRadius);
        const auto at = [&](double v, double rpm) { return AnalyzePoint(d.Prop, d.Cruise, c.Options, v, rpm); };
        const PointResult p = at(c.Airspeed, c.Rpm);
        ASSERT_TRUE(p.Solved);
        const std::string where = "V " + std::to_string(c.Airspeed) + " hub " + std::to_string(c.HubRadius);
        const double dn = 1e-4 * c.Rpm, dv = 1e-3;
        const double perOmega =
            (at(c.Airspeed, c.Rpm + dn).Torque - at(c.Airspeed, c.Rpm - dn).Torque) / (2 * dn * Pi / 30);
        const double perAirspeed = (at(c.Airspeed + dv, c.Rpm).Torque - at(c.Airspeed - dv, c.Rpm).Torque) / (2 * dv);
        EXPECT_NEAR(p.TorquePerOmega, perOmega, 1e-6 * std::fabs(perOmega)) << where;
        EXPECT_NEAR(p.TorquePerAirspeed, perAirspeed, 1e-6 * std::fabs(perAirspeed)) << where;

        // Solved from a point nearby by Newton's method alone: where each element's equation has
        // one root, the same point.
        const PointResult near =
            AnalyzePointNear(d.Prop, d.Cruise, c.Options, c.Airspeed, c.Rpm, 0, at(c.Airspeed + 1, 1.01 * c.Rpm));
        EXPECT_NEAR(near.Torque, p.Torque, 1e-12 * p.Torque) << where;
        // The same from the cubic along a curve through two points before it (a sweep's next
        // point), whatever slopes the curve is given, and into the buffer holding the start.
        const double dvCurve = 2.5, dnCurve = -0.012 * c.Rpm;
        const PointResult a = at(c.Airspeed - 2 * dvCurve, c.Rpm - 2 * dnCurve);
        PointResult b = at(c.Airspeed - dvCurve, c.Rpm - dnCurve);
        const NearCurve curve{&a, dnCurve / dvCurve, 1.3 * dnCurve / dvCurve};
        PointResult alongCurve;
        AnalyzePointNearInto(alongCurve, d.Prop, d.Cruise, c.Options, c.Airspeed, c.Rpm, 0, b, &curve);
        EXPECT_NEAR(alongCurve.Torque, p.Torque, 1e-12 * p.Torque) << where;
        AnalyzePointNearInto(b, d.Prop, d.Cruise, c.Options, c.Airspeed, c.Rpm, 0, b, &curve);
        EXPECT_NEAR(b.Torque, p.Torque, 1e-12 * p.Torque) << where;
    }
}

void ExpectIdentical(const PointResult& a, const PointResult& b, const std::string& where)
{
    const auto scalars = [](const PointResult& p) {
        return std::vector<double>{double(p.Solved), double(p.UnsolvedElement), p.Airspeed, p.Rpm, p.DeltaBetaRad,
                                   p.Thrust, p.Torque, p.Power, p.Efficiency, p.AdvanceRatio, p.CT, p.CP, p.TipMach,
                                   p.TorquePerOmega, p.TorquePerAirspeed, double(p.StalledElements),
                                   p.TipCriticalMach, double(p.DragRiseElements)};
    };
    const auto station = [](const StationResult& s) {
        return std::vector<double>{s.Radius, s.Psi, s.PsiPerOmega, s.PsiPerAirspeed, s.AlphaRad, s.PhiRad, s.CL,
                                   s.CD, s.Reynolds, s.Mach, s.Circulation, s.AxialInduced, s.SwirlInduced,
                                   s.TipLossFactor, s.CriticalMach, s.WaveDrag, s.ThrustPerSpan, s.TorquePerSpan,
                                   double(s.Stalled)};
    };
    EXPECT_EQ(scalars(a), scalars(b)) << where;
    ASSERT_EQ(a.Stations.size(), b.Stations.size()) << where;
    for (std::size_t i = 0; i < a.Stations.size(); ++i)
        EXPECT_EQ(station(a.Stations[i]), station(b.Stations[i])) << where << " station " << i;
}

TEST(BladeAnalysis, AnalysisIntoAUsedBufferLeavesNothingOfWhatWasThere)
{
    // A sweep analyses point after point into the same buffers: every field of the answer must
    // be this point's, whatever the buffer held (another blade's longer list of stations, a
    // point with elements past their stall, values no analysis gives).
    const testing::DesignedProp hubEnd(testing::StartUpInputs(), BuildSheetHubEnd);
    const testing::DesignedProp whole(testing::StartUpInputs(), 0);
    ASSERT_LT(hubEnd.Prop.Elements.size(), whole.Prop.Elements.size());
    ModelOptions every;
    every.StallDelay = StallDelayModel::Snel;
    ModelOptions none;
    none.PostStall = PostStallModel::HoldAtLimit;
    none.DragRise = false;
    for (const ModelOptions& options : {ModelOptions{}, every, none}) {
        for (const double v : {0.0, 30.0, 89.4}) {
            const PointResult fresh = AnalyzePoint(hubEnd.Prop, hubEnd.Cruise, options, v, 2500);
            PointResult used = AnalyzePoint(whole.Prop, whole.Cruise, options, 0, 2546);
            for (StationResult& s : used.Stations)
                s.WaveDrag = s.PsiPerOmega = s.PsiPerAirspeed = s.CL = 1e300;
            AnalyzePointInto(used, hubEnd.Prop, hubEnd.Cruise, options, v, 2500);
            ExpectIdentical(used, fresh, "V " + std::to_string(v));
        }
    }
    // The engine match with a buffer of its own for the steps on the way, used twice.
    PointResult scratch = AnalyzePoint(whole.Prop, whole.Cruise, every, 10, 3000);
    for (const double v : {0.0, 45.0}) {
        const MatchedPoint alone = MatchEngine(hubEnd.Prop, hubEnd.Cruise, {}, hubEnd.FullThrottle, v);
        const MatchedPoint withScratch =
            MatchEngine(hubEnd.Prop, hubEnd.Cruise, {}, hubEnd.FullThrottle, v, 0, nullptr, 0, &scratch);
        ASSERT_TRUE(alone.Matched);
        EXPECT_EQ(withScratch.EngineRpm, alone.EngineRpm);
        ExpectIdentical(withScratch.Point, alone.Point, "matched at V " + std::to_string(v));
    }
}

TEST(Repitch, ReachesTheTargetRpm)
{
    const testing::DesignedProp d(testing::StartUpInputs());
    const MatchedPoint before = MatchEngine(d.Prop, d.Cruise, {}, d.FullThrottle, 0);
    ASSERT_TRUE(before.Matched);
    for (double target : {before.Point.Rpm + 200, before.Point.Rpm - 200}) {
        const RepitchResult r = Repitch(d.Prop, d.Cruise, {}, d.FullThrottle, 0, target);
        ASSERT_TRUE(r.Found) << target;
        EXPECT_NEAR(r.Point.Point.Rpm, target, 1e-6 * target);
        // A faster static RPM wants a finer pitch.
        EXPECT_EQ(r.DeltaBetaRad<0, target> before.Point.Rpm);
    }
    // Full throttle at cruise: the cruise-RPM target is met at the design's airspeed.
    const RepitchResult cruise = Repitch(d.Prop, d.Cruise, {}, d.FullThrottle, d.CruiseSpeed, 2700);
    ASSERT_TRUE(cruise.Found);
    EXPECT_NEAR(cruise.Point.Point.Rpm, 2700, 1e-3);
}

}  // namespace
}  // namespace tarvex::analysis
