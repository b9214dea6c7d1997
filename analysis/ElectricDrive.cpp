#include "ElectricDrive.h"

#include <numbers>

namespace tarvex::analysis {

namespace {
constexpr double RadiansPerSecondPerRpm = std::numbers::pi / 30;
}  // namespace

double ElectricDrive::KvRadPerSecondPerVolt() const { return Motor.KvRpmPerVolt * RadiansPerSecondPerRpm; }

double ElectricDrive::CircuitResistance() const
{
    return Motor.Resistance + Supply.BatteryResistance + Supply.ControllerResistance;
}

double ElectricDrive::SourceVolts() const { return Supply.Throttle * Supply.BatteryVolts; }

double ElectricDrive::NoLoadRpm() const
{
    // Q = 0 where I = Io: w = Kv (V - Io R).
    return Motor.KvRpmPerVolt * (SourceVolts() - Motor.NoLoadCurrent * CircuitResistance());
}

double ElectricTorque(const ElectricDrive& drive, double motorRpm, double* slope)
{
    const double kv = drive.KvRadPerSecondPerVolt();
    const double r = drive.CircuitResistance();
    const double current = (drive.SourceVolts() - motorRpm * RadiansPerSecondPerRpm / kv) / r;
    if (slope)
        *slope = -1 / (kv * kv * r);
    return (current - drive.Motor.NoLoadCurrent) / kv;
}

ElectricPoint ElectricAt(const ElectricDrive& drive, double motorRpm)
{
    ElectricPoint p;
    const double kv = drive.KvRadPerSecondPerVolt();
    const double omega = motorRpm * RadiansPerSecondPerRpm;
    const double seriesResistance = drive.Supply.BatteryResistance + drive.Supply.ControllerResistance;
    p.MotorRpm = motorRpm;
    p.Current = (drive.SourceVolts() - omega / kv) / drive.CircuitResistance();
    p.MotorVolts = drive.SourceVolts() - p.Current * seriesResistance;
    p.MotorTorque = (p.Current - drive.Motor.NoLoadCurrent) / kv;
    p.ShaftPower = p.MotorTorque * omega;
    p.MotorInputPower = p.MotorVolts * p.Current;
    p.InputPower = drive.SourceVolts() * p.Current;
    p.MotorEfficiency = p.ShaftPower > 0 && p.MotorInputPower > 0 ? p.ShaftPower / p.MotorInputPower : 0;
    const auto check = [&](double limit, const char* part) {
        if (limit > 0 && p.Current > limit)
            p.OverLimit.emplace_back(part);
    };
    check(drive.Supply.MotorCurrentLimit, "motor");
    check(drive.Supply.ControllerCurrentLimit, "controller");
    check(drive.Supply.BatteryCurrentLimit, "battery");
    return p;
}

double EnduranceHours(const ElectricDrive& drive, double current)
{
    if (!(drive.Supply.CapacityAh > 0) || !(current > 0))
        return 0;
    return drive.Supply.CapacityAh / current;
}

}  // namespace tarvex::analysis
