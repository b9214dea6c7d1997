#pragma once

// An electric drive: a permanent-magnet DC motor described by its three constants (speed
// constant Kv, winding resistance R, no-load current Io), the model QPROP and the drive
// calculators use, fed from a battery through a controller.
//
// The controller passes the fraction `Throttle` of the battery's open-circuit voltage (an
// average-voltage model of its switching); the battery's, the controller's and the wiring's
// resistances lie in series with the winding and carry the motor current. With the motor turning
// at w (rad/s) and Kv in rad/s per volt:
//   I = (Throttle x V_battery - w / Kv) / (R + R_series)      motor current
//   Q = (I - Io) / Kv                                          torque at the motor's shaft
//   V_motor = Throttle x V_battery - I R_series                voltage at the motor's terminals
// Every quantity in SI units: volts, ohms, amperes, N m, watts, rad/s.

#include <string>
#include <vector>

namespace tarvex::analysis {

/// The motor's three constants.
struct ElectricMotor {
    double KvRpmPerVolt = 0;   ///< speed constant, RPM per volt
    double Resistance = 0;     ///< winding resistance, ohm
    double NoLoadCurrent = 0;  ///< Io, A
};

/// The battery and the controller, and the currents none of the parts may exceed (0: not given).
struct ElectricSupply {
    double BatteryVolts = 0;          ///< the pack's open-circuit voltage
    double BatteryResistance = 0;     ///< ohm
    double ControllerResistance = 0;  ///< the controller's and the wiring's, ohm
    double Throttle = 1;              ///< fraction of the battery voltage passed, 0 to 1
    double CapacityAh = 0;            ///< the pack's capacity; 0 when not given
    double MotorCurrentLimit = 0;
    double ControllerCurrentLimit = 0;
    double BatteryCurrentLimit = 0;
};

struct ElectricDrive {
    ElectricMotor Motor;
    ElectricSupply Supply;
    double GearEfficiency = 1;  ///< of the reduction gear between motor and propeller, 0 to 1

    /// Speed constant in rad/s per volt.
    double KvRadPerSecondPerVolt() const;
    /// Resistance in the motor's circuit: winding, battery and controller.
    double CircuitResistance() const;
    /// The voltage the controller passes.
    double SourceVolts() const;
    /// Motor RPM at which the torque falls to zero.
    double NoLoadRpm() const;
};

/// The drive's state at one motor speed.
struct ElectricPoint {
    double MotorRpm = 0;
    double Current = 0;          ///< A, through motor, controller and battery
    double MotorVolts = 0;       ///< at the motor's terminals
    double MotorTorque = 0;      ///< N m at the motor's shaft
    double ShaftPower = 0;       ///< W at the motor's shaft
    double MotorInputPower = 0;  ///< W into the motor's terminals
    double InputPower = 0;       ///< W drawn from the battery's open-circuit voltage
    double MotorEfficiency = 0;  ///< shaft power over the motor's input; 0 where either is not positive
    /// Parts whose current limit the point exceeds ("motor", "controller", "battery").
    std::vector<std::string> OverLimit;
};

/// The drive turning at `motorRpm`.
ElectricPoint ElectricAt(const ElectricDrive& drive, double motorRpm);

/// Torque at the motor's shaft at `motorRpm`, and its slope in N m per rad/s.
double ElectricTorque(const ElectricDrive& drive, double motorRpm, double* slope = nullptr);

/// Hours the battery lasts at a constant current, on its given capacity; 0 without one.
double EnduranceHours(const ElectricDrive& drive, double current);

}  // namespace tarvex::analysis
