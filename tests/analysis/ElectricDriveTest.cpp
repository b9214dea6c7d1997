// The electric drive: the three-constant motor's torque line against its closed forms, its power
// balance, and the motor matched to QPROP's CAM 6x3 as QPROP's user guide prints the pair.
#include "Cam6x3.h"
#include "ElectricDrive.h"
#include "Engine.h"
#include "PropFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace tarvex::analysis {
namespace {

constexpr double RadPerRpm = std::numbers::pi / 30;

/// The Speed-400 of QPROP's user guide on 8.0 V.
ElectricDrive Speed400(double volts = 8.0)
{
    ElectricDrive d;
    d.Motor = {2760, 0.31, 0.77};
    d.Supply.BatteryVolts = volts;
    return d;
}

TEST(ElectricDrive, TorqueLineMeetsItsClosedFormsAndBalancesPower)
{
    struct Case {
        const char* Name;
        ElectricDrive Drive;
    };
    ElectricDrive withSupply = Speed400(11.1);
    withSupply.Supply.BatteryResistance = 0.05;
    withSupply.Supply.ControllerResistance = 0.02;
    withSupply.Supply.Throttle = 0.7;
    const std::array cases = {Case{"Speed-400 on 8 V", Speed400()}, Case{"11.1 V pack at 70 % throttle", withSupply}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ElectricDrive& d = c.Drive;
        const double kv = d.Motor.KvRpmPerVolt * RadPerRpm;  // rad/s per volt
        const double r = d.Motor.Resistance + d.Supply.BatteryResistance + d.Supply.ControllerResistance;
        const double v = d.Supply.Throttle * d.Supply.BatteryVolts;
        // Stalled: all the voltage across the resistances.
        const double stallTorque = (v / r - d.Motor.NoLoadCurrent) / kv;
        EXPECT_NEAR(ElectricTorque(d, 0) / stallTorque, 1, 1e-12);
        // No load: the back-EMF takes all but Io R.
        const double noLoadRpm = kv * (v - d.Motor.NoLoadCurrent * r) / RadPerRpm;
        EXPECT_NEAR(d.NoLoadRpm() / noLoadRpm, 1, 1e-12);
        EXPECT_NEAR(ElectricTorque(d, noLoadRpm) / stallTorque, 0, 1e-12);
        double slope = 0;
        ElectricTorque(d, 0.5 * noLoadRpm, &slope);
        EXPECT_NEAR(slope * noLoadRpm * RadPerRpm / -stallTorque, 1, 1e-9) << "a straight line between the two";
        for (const double fraction : {0.0, 0.25, 0.5, 0.8, 0.95, 1.1}) {
            const ElectricPoint p = ElectricAt(d, fraction * noLoadRpm);
            const double omega = p.MotorRpm * RadPerRpm;
            EXPECT_NEAR(p.MotorTorque, stallTorque * (1 - fraction), 1e-9 * stallTorque) << fraction;
            // Drawn = shaft + the resistances' heat + the no-load current against the back-EMF.
            const double losses = p.Current * p.Current * r + d.Motor.NoLoadCurrent * omega / kv;
            EXPECT_NEAR(p.InputPower, p.ShaftPower + losses, 1e-9 * std::fabs(p.InputPower)) << fraction;
            EXPECT_NEAR(p.MotorInputPower,
                        p.InputPower - p.Current * p.Current * (d.Supply.BatteryResistance + d.Supply.ControllerResistance),
                        1e-9 * std::fabs(p.InputPower));
        }
    }
}

TEST(ElectricDrive, LimitsAndEndurance)
{
    ElectricDrive d = Speed400();
    d.Supply.MotorCurrentLimit = 10;
    d.Supply.ControllerCurrentLimit = 30;
    d.Supply.BatteryCurrentLimit = 12;
    d.Supply.CapacityAh = 2.0;
    // Stalled on 8 V through 0.31 ohm: 25.8 A, over the motor's and the battery's limits.
    const ElectricPoint stalled = ElectricAt(d, 0);
    EXPECT_EQ(stalled.OverLimit, (std::vector<std::string>{"motor", "battery"}));
    EXPECT_TRUE(ElectricAt(d, 0.9 * d.NoLoadRpm()).OverLimit.empty());
    EXPECT_DOUBLE_EQ(EnduranceHours(d, 8), 0.25);
    d.Supply.CapacityAh = 0;
    EXPECT_EQ(EnduranceHours(d, 8), 0);
}

TEST(ElectricDrive, Cam6x3OnASpeed400AsQpropsUserGuidePrintsIt)
{
    // QPROP 1.22's user guide: the CAM 6x3 folder on a Speed-400 (R 0.31 ohm, Io 0.77 A,
    // Kv 2760 RPM/V) at 0 m/s and 8.0 V: 14020 RPM, thrust 3.377 N, torque 0.02992 N m,
    // current 9.4184 A, motor efficiency 0.5831, 75.35 W drawn.
    const Blade blade = QpropBlade(ReadQpropPropeller(testing::Cam6x3File()));
    const Air qpropAir{1.225, 1.81e-5, 340};
    Engine engine;
    engine.Kind = EngineKind::Electric;
    engine.Electric = Speed400();
    const MatchedPoint m = MatchEngine(blade, qpropAir, QpropModelOptions(), engine, 0);
    ASSERT_TRUE(m.Matched);
    const ElectricPoint e = ElectricAt(engine.Electric, m.EngineRpm);
    EXPECT_NEAR(m.Point.Rpm / 14020, 1, 0.01) << m.Point.Rpm;
    EXPECT_NEAR(e.Current / 9.4184, 1, 0.01) << e.Current;
    // The guide's thrust for this run, 3.377 N, is 3 % above what the same guide prints for the
    // propeller alone at the same 14020 RPM and a slightly larger torque (3.273 N, 0.03001 N m at
    // 0.01 m/s; QpropReferenceTest holds Tarvex to that within 0.2 %): the two listings cannot both
    // come from one propeller file, so the thrust is held to the propeller's own run, and to the
    // motor run's within the 3 % the listings differ by.
    EXPECT_NEAR(m.Point.Thrust / 3.273, 1, 0.015) << m.Point.Thrust;
    EXPECT_NEAR(m.Point.Thrust / 3.377, 1, 0.035) << m.Point.Thrust;
    EXPECT_NEAR(e.InputPower / 75.35, 1, 0.015) << e.InputPower;
    EXPECT_NEAR(m.Point.Torque / 0.02992, 1, 0.015) << m.Point.Torque;
    EXPECT_NEAR(e.MotorEfficiency / 0.5831, 1, 0.01) << e.MotorEfficiency;
    // The propeller absorbs what the motor gives.
    EXPECT_NEAR(m.Point.Torque / e.MotorTorque, 1, 1e-9);
}

TEST(ElectricDrive, GearMultipliesTorqueAndTakesItsShare)
{
    Engine engine;
    engine.Kind = EngineKind::Electric;
    engine.Electric = Speed400();
    engine.Electric.GearEfficiency = 0.95;
    engine.GearRatio = 3;
    const double propRpm = 4000;
    double slope = 0;
    const double q = engine.TorqueAtPropeller(propRpm, &slope);
    EXPECT_NEAR(q / (ElectricTorque(engine.Electric, 3 * propRpm) * 3 * 0.95), 1, 1e-12);
    // The slope against a central difference.
    const double h = 1e-3;
    const double numeric =
        (engine.TorqueAtPropeller(propRpm + h) - engine.TorqueAtPropeller(propRpm - h)) / (2 * h * RadPerRpm);
    EXPECT_NEAR(slope / numeric, 1, 1e-6);
    // Power at the motor shaft and its slope in W per RPM.
    double powerSlope = 0;
    const double power = engine.PowerAt(3 * propRpm, &powerSlope);
    EXPECT_NEAR(power, ElectricAt(engine.Electric, 3 * propRpm).ShaftPower, 1e-9 * power);
    EXPECT_NEAR(powerSlope / ((engine.PowerAt(3 * propRpm + h) - engine.PowerAt(3 * propRpm - h)) / (2 * h)), 1, 1e-6);
}

}  // namespace
}  // namespace tarvex::analysis
