// The airplane's performance against closed forms and the equations of flight it rests on: a
// thrust that the test chooses makes each answer one that can be worked out by hand.
#include "AirplanePerformance.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace tarvex::flight {
namespace {

/// A four-seat trainer of about 160 HP in round SI figures: 1089 kg, 16.2 m^2, 11 m span.
Airplane Trainer()
{
    Airplane a;
    a.GrossWeight = 1089 * StandardGravity;
    a.WingArea = 16.2;
    a.Span = 11.0;
    a.Oswald = 0.75;
    a.ZeroLiftDrag = 0.032;
    a.ClMaxTakeoff = 1.6;
    a.RollingFriction = 0.03;
    a.GroundRunLift = 0.4;
    return a;
}

constexpr double SeaLevel = 1.225;

TEST(AirplanePerformance, ClimbRateIsTheExcessPowerOverTheWeight)
{
    const Airplane a = Trainer();
    // A propeller-like thrust falling with airspeed.
    const ThrustAvailable thrust = [](double rho, double v) { return rho / SeaLevel * (3200 - 0.12 * v * v); };
    const std::vector<double> speeds = {25, 30, 35, 40, 50, 60, 70};
    for (const ClimbPoint& p : ClimbCurve(a, SeaLevel, thrust, speeds)) {
        const double q = 0.5 * SeaLevel * p.Airspeed * p.Airspeed;
        const double cl = a.GrossWeight / (q * a.WingArea);
        const double drag = q * a.WingArea * (a.ZeroLiftDrag + cl * cl / (std::numbers::pi * a.Oswald * a.AspectRatio()));
        EXPECT_NEAR(p.Drag / drag, 1, 1e-12);
        EXPECT_NEAR(p.ClimbRate, (p.Thrust - p.Drag) * p.Airspeed / a.GrossWeight, 1e-9 * std::fabs(p.ClimbRate));
        EXPECT_NEAR(std::sin(p.ClimbAngleRad), (p.Thrust - p.Drag) / a.GrossWeight, 1e-12);
    }
}

TEST(AirplanePerformance, TopSpeedIsTheHighestBalanceOfThrustAndDrag)
{
    const Airplane a = Trainer();
    // Constant thrust against D = A V^2 + B / V^2: V^2 = (T + sqrt(T^2 - 4 A B)) / (2 A).
    const double thrustN = 1500;
    const double dragA = 0.5 * SeaLevel * a.WingArea * a.ZeroLiftDrag;
    const double dragB = a.InducedFactor() * a.GrossWeight * a.GrossWeight / (0.5 * SeaLevel * a.WingArea);
    const double expected = std::sqrt((thrustN + std::sqrt(thrustN * thrustN - 4 * dragA * dragB)) / (2 * dragA));
    const std::optional<double> top =
        LevelTopSpeed(a, SeaLevel, [&](double, double) { return thrustN; }, 10, 150);
    ASSERT_TRUE(top);
    EXPECT_NEAR(*top / expected, 1, 1e-9);
    // With a thrust falling with speed, thrust equals drag there.
    const ThrustAvailable falling = [](double, double v) { return 3200 - 0.12 * v * v; };
    const std::optional<double> balance = LevelTopSpeed(a, SeaLevel, falling, 10, 150);
    ASSERT_TRUE(balance);
    EXPECT_NEAR(falling(SeaLevel, *balance) / LevelDrag(a, SeaLevel, *balance), 1, 1e-9);
    // Too little thrust anywhere, or still pulling at the highest speed asked: no top speed.
    EXPECT_FALSE(LevelTopSpeed(a, SeaLevel, [](double, double) { return 100.0; }, 10, 150));
    EXPECT_FALSE(LevelTopSpeed(a, SeaLevel, [](double, double) { return 1e6; }, 10, 150));
}

TEST(AirplanePerformance, GroundRollWithConstantThrustIsItsClosedForm)
{
    // m dV/dt = A - B V^2 with A = T - mu W and B = rho S (CD_g - mu CL_g) / 2 gives
    // s = m / (2 B) ln(A / (A - B V_LO^2)).
    for (const double thrustN : {2500.0, 4000.0}) {
        const Airplane a = Trainer();
        const Takeoff t = TakeoffDistance(a, SeaLevel, [&](double, double) { return thrustN; });
        ASSERT_TRUE(t.LiftsOff);
        const double mass = a.GrossWeight / StandardGravity;
        const double cdGround = a.ZeroLiftDrag + a.InducedFactor() * a.GroundRunLift * a.GroundRunLift;
        const double bigA = thrustN - a.RollingFriction * a.GrossWeight;
        const double bigB = 0.5 * SeaLevel * a.WingArea * (cdGround - a.RollingFriction * a.GroundRunLift);
        const double vLo = 1.1 * std::sqrt(2 * a.GrossWeight / (SeaLevel * a.WingArea * a.ClMaxTakeoff));
        EXPECT_NEAR(t.LiftOffSpeed / vLo, 1, 1e-12);
        const double roll = mass / (2 * bigB) * std::log(bigA / (bigA - bigB * vLo * vLo));
        EXPECT_NEAR(t.GroundRoll / roll, 1, 1e-9) << thrustN;
        EXPECT_GT(t.ObstacleDistance, t.GroundRoll);
    }
}

TEST(AirplanePerformance, ObstacleDistanceFollowsRaymersArcAndClimb)
{
    const Airplane a = Trainer();
    const double vs = StallSpeed(a, SeaLevel);
    const double radius = std::pow(1.15 * vs, 2) / (0.2 * StandardGravity);
    for (const double thrustN : {2500.0, 9000.0}) {
        const ThrustAvailable thrust = [&](double, double) { return thrustN; };
        const Takeoff t = TakeoffDistance(a, SeaLevel, thrust);
        const double gamma = std::asin((thrustN - LevelDrag(a, SeaLevel, 1.15 * vs)) / a.GrossWeight);
        const double arcTop = radius * (1 - std::cos(gamma));
        // Either the arc reaches 50 ft itself (a steep climb), or a straight climb follows it.
        const double air = arcTop >= TakeoffObstacleHeight
                               ? std::sqrt(radius * radius - std::pow(radius - TakeoffObstacleHeight, 2))
                               : radius * std::sin(gamma) + (TakeoffObstacleHeight - arcTop) / std::tan(gamma);
        EXPECT_NEAR(t.ObstacleDistance - t.GroundRoll, air, 1e-9 * air) << thrustN;
    }
}

TEST(AirplanePerformance, WeakEngineNeitherLiftsOffNorClimbs)
{
    const Airplane a = Trainer();
    // Less than the rolling friction: the airplane never moves off.
    EXPECT_FALSE(TakeoffDistance(a, SeaLevel, [](double, double) { return 200.0; }).LiftsOff);
    EXPECT_FALSE(ServiceCeiling(a, [](double, double) { return 500.0; }, [](double) { return SeaLevel; }, {30, 40, 50},
                                5000));
}

TEST(AirplanePerformance, ServiceCeilingIsWhereTheBestClimbIsAHundredFeetAMinute)
{
    const Airplane a = Trainer();
    // Thrust and air both thinning with altitude (an exponential atmosphere, 8.5 km scale height).
    const auto density = [](double h) { return SeaLevel * std::exp(-h / 8500); };
    const ThrustAvailable thrust = [](double rho, double v) {
        return PistonPowerRatio(rho / SeaLevel) * (3200 - 0.12 * v * v);
    };
    std::vector<double> speeds;
    for (double v = 25; v <= 80; v += 0.5)
        speeds.push_back(v);
    const std::optional<double> ceiling = ServiceCeiling(a, thrust, density, speeds, 12000);
    ASSERT_TRUE(ceiling);
    EXPECT_GT(*ceiling, 1000);
    EXPECT_LT(*ceiling, 12000);
    EXPECT_NEAR(BestClimbSpeeds(ClimbCurve(a, density(*ceiling), thrust, speeds)).VyRate, ServiceCeilingClimbRate, 2e-3);
    // Gagg and Farrar's law at sea level and at 10,000 ft of the standard atmosphere (sigma 0.7385).
    EXPECT_DOUBLE_EQ(PistonPowerRatio(1), 1);
    EXPECT_NEAR(PistonPowerRatio(0.7385), 0.7039, 1e-4);
}

TEST(AirplanePerformance, FiguresThatMakeNoAirplaneAreNamed)
{
    struct Case {
        double Airplane::*Field;
        double Value;
        const char* Says;
    };
    const std::array cases = {
        Case{&Airplane::GrossWeight, 0, "gross weight"},      Case{&Airplane::WingArea, -1, "wing area"},
        Case{&Airplane::Span, NAN, "span"},                   Case{&Airplane::Oswald, 1.5, "Oswald"},
        Case{&Airplane::ZeroLiftDrag, 0, "zero-lift drag"},   Case{&Airplane::ClMaxTakeoff, INFINITY, "CLmax"},
        Case{&Airplane::RollingFriction, 1, "rolling friction"}, Case{&Airplane::GroundRunLift, 2, "ground-run"},
    };
    EXPECT_EQ(Trainer().Problem(), "");
    for (const Case& c : cases) {
        Airplane a = Trainer();
        a.*c.Field = c.Value;
        EXPECT_NE(a.Problem().find(c.Says), std::string::npos) << a.Problem();
    }
}

}  // namespace
}  // namespace tarvex::flight
