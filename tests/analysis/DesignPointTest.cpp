// The analysis of a designed blade at its own cruise point against the design itself, and the
// physical laws every operating point must obey over a sweep of designs.
#include "DesignedProp.h"
#include "StaticThrust.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvex::analysis {
namespace {

using testing::DesignedProp;

TEST(DesignPoint, StartUpDesignAbsorbsItsPowerAndGivesItsThrust)
{
    const DesignedProp d(testing::StartUpInputs(), 0);  // the stations and quadrature of the design
    ModelOptions incompressible;
    incompressible.Compressibility = false;  // the design method has none
    incompressible.DragRise = false;
    const PointResult p = AnalyzePoint(d.Prop, d.Cruise, incompressible, d.CruiseSpeed, d.Inputs.CruiseRPM);
    ASSERT_TRUE(p.Solved);
    EXPECT_NEAR(p.Power / d.DesignPowerWatts(), 1, 0.01);
    EXPECT_NEAR(p.Thrust / d.DesignThrustNewtons(), 1, 0.03);
    // The light-loading shortcut of the design is the optimistic one.
    EXPECT_LT(p.Thrust, d.DesignThrustNewtons());

    // At a helical tip Mach number of 0.78 the Prandtl-Glauert factor raises the lift of the
    // outer blade, where most of the power goes: the same blade absorbs more.
    const PointResult c = AnalyzePoint(d.Prop, d.Cruise, {}, d.CruiseSpeed, d.Inputs.CruiseRPM);
    ASSERT_TRUE(c.Solved);
    EXPECT_NEAR(c.TipMach, 0.78, 0.01);
    EXPECT_GT(c.Power, 1.1 * p.Power);
    EXPECT_GT(c.Thrust, 1.1 * p.Thrust);
}

/// Designs of different loading and shape, each analysed over its full-throttle sweep.
DesignInputs Variant(int k)
{
    DesignInputs in = testing::StartUpInputs();
    switch (k) {
    case 1:
        in.NumberBlades = 3;
        in.Planform = PlanformType::EllipticalChord;
        break;
    case 2:
        in.CruiseAirspeed = 120;
        in.CruisePower = 80;
        in.CruiseRPM = 2500;
        in.Airfoil = 5;
        break;
    case 3:
        in.Planform = PlanformType::TaperedChord;
        in.TipHubChordRatio = 0.5;
        in.Alpha = 2;
        break;
    case 4:
        in.CruiseAirspeed = 160;
        in.CruisePower = 200;
        in.MaxTipSpeed = 850;
        in.AllowTipLoss = false;
        break;
    default: break;
    }
    return in;
}

class DesignSweep : public ::testing::TestWithParam<int> {};

TEST_P(DesignSweep, PhysicalLawsOverTheFullThrottleSweep)
{
    const DesignedProp d(Variant(GetParam()));
    ASSERT_GT(d.Prop.Elements.size(), 0u);
    const double area = 3.141592653589793 * d.Prop.TipRadius * d.Prop.TipRadius;
    const double rho = d.Cruise.Density;
    const std::vector<MatchedPoint> sweep =
        FullThrottleSweep(d.Prop, d.Cruise, {}, d.FullThrottle, Spaced(0, 1.3 * d.CruiseSpeed, 41));
    double previousRpm = 0;
    bool attached = false;
    for (const MatchedPoint& m : sweep) {
        ASSERT_TRUE(m.Matched) << m.Point.Airspeed;
        const PointResult& p = m.Point;
        // The engine's torque and the propeller's balance.
        EXPECT_LE(std::fabs(p.Torque - m.EngineTorque), 1e-9 * m.EngineTorque);
        const double v = p.Airspeed, t = p.Thrust;
        if (t > 0) {
            // Actuator disk: the ideal power for this thrust, T (V + w)/... with the induced
            // velocity w of momentum theory, is the least any propeller can take.
            const double idealPower = t * (0.5 * v + std::sqrt(0.25 * v * v + t / (2 * rho * area)));
            EXPECT_LT(idealPower, p.Power) << v;
            if (v > 0) {
                const double idealEfficiency = 2 / (1 + std::sqrt(1 + t / (0.5 * rho * v * v * area)));
                EXPECT_LT(p.Efficiency, idealEfficiency) << v;
            }
        }
        // Once the blade has unstalled (only its innermost stations may stay beyond CLmax), the
        // engine-matched RPM rises with airspeed: the advancing blade meets the air at a
        // smaller angle and asks less torque. In the stall the lift held at CLmax tilts back
        // with the inflow and the model's RPM may dip a little.
        attached = attached || p.StalledElements <= 3;
        if (attached && previousRpm > 0) {
            EXPECT_GT(p.Rpm, previousRpm) << v;
        }
        previousRpm = attached ? p.Rpm : 0;
    }
    EXPECT_TRUE(attached);
}

TEST_P(DesignSweep, ThrustAndPowerCoefficientsAreContinuousInJ)
{
    const DesignedProp d(Variant(GetParam()));
    const double rpm = d.Inputs.CruiseRPM;
    const double jZero = ZeroThrustAdvanceRatio(d.Prop, d.Cruise, {}, rpm);
    ASSERT_GT(jZero, 0);
    const double nD = rpm / 60 * 2 * d.Prop.TipRadius;
    constexpr int n = 300;
    std::vector<double> ct, cp;
    PointResult previous;
    for (int i = 0; i <= n; ++i) {
        const double j = 1.05 * jZero * i / n;
        const PointResult p = AnalyzePoint(d.Prop, d.Cruise, {}, j * nD, rpm, 0, i > 0 ? &previous : nullptr);
        ASSERT_TRUE(p.Solved) << j;
        ct.push_back(p.CT);
        cp.push_back(p.CP);
        previous = p;
    }
    EXPECT_NEAR(ct[n * 100 / 105], 0, 0.002);
    // A jump shows as one step much larger than both its neighbours.
    for (const std::vector<double>* c : {&ct, &cp}) {
        const std::vector<double>& v = *c;
        for (int i = 1; i + 1 < n; ++i) {
            const double step = std::fabs(v[i + 1] - v[i]);
            const double around = std::max(std::fabs(v[i] - v[i - 1]), std::fabs(v[i + 2] - v[i + 1]));
            EXPECT_LE(step, 3 * around + 1e-6) << "J = " << 1.05 * jZero * i / n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignSweep, ::testing::Range(0, 5));

}  // namespace
}  // namespace tarvex::analysis

namespace tarvex::analysis {
namespace {

// The explorer's static thrust: a run-up that balances the engine and stays under what
// momentum theory allows an actuator disk of the same area and power, T^3 <= 2 rho A P^2.
TEST(DesignStaticThrust, BalancesTheEngineWithinTheActuatorDiskBound)
{
    for (int k : {0, 1, 2, 3}) {
        const DesignedProp d(Variant(k));
        const MatchedPoint p = DesignStaticPoint(d.Inputs, d.Results);
        ASSERT_TRUE(p.Matched) << k;
        ASSERT_GT(p.Point.Thrust, 0) << k;
        const double radius = d.Results.TipRadius * 0.3048;
        const double area = 3.14159265358979323846 * radius * radius;
        const double ideal = std::cbrt(2 * d.Cruise.Density * area * p.Point.Power * p.Point.Power);
        EXPECT_LT(p.Point.Thrust, ideal) << k;
        // At rest the engine's torque is all the propeller takes.
        EXPECT_NEAR(p.Point.Torque, p.EngineTorque, 1e-9 * p.EngineTorque) << k;
        EXPECT_DOUBLE_EQ(DesignStaticThrustPounds(d.Inputs, d.Results), p.Point.Thrust / 4.4482216152605) << k;
    }
}

}  // namespace
}  // namespace tarvex::analysis
