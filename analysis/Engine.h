#pragma once

#include "BladeAnalysis.h"
#include "ElectricDrive.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvex::analysis {

/// How the engine's full-throttle power changes with its RPM.
enum class EngineKind {
    ConstantTorque,  ///< power proportional to RPM through the rated point, as a piston engine
    ConstantPower,   ///< the rated power at every RPM
    Table,           ///< power against RPM from a table, straight lines between its rows
    Electric,        ///< an electric motor on its battery (ElectricDrive): torque falling linearly with RPM
};

/// An engine at full throttle, driving the propeller through an optional reduction gear.
struct Engine {
    EngineKind Kind = EngineKind::ConstantTorque;
    double RatedPower = 0;  ///< W
    double RatedRpm = 0;    ///< engine RPM
    double GearRatio = 1;   ///< engine RPM per propeller RPM
    /// Engine RPM and power (W), RPM strictly increasing; held at the end rows outside.
    std::vector<std::pair<double, double>> Table;
    /// The motor, battery and controller of an Electric engine; `GearRatio` is its reduction
    /// and `Electric.GearEfficiency` the gear's losses.
    ElectricDrive Electric;

    /// Power at an engine RPM, and its slope in W per RPM.
    double PowerAt(double engineRpm, double* slope = nullptr) const;
    /// Torque at the propeller shaft (N m) when the propeller turns at `propRpm`, and its slope
    /// in N m per rad/s of the propeller.
    double TorqueAtPropeller(double propRpm, double* slope = nullptr) const;
};

/// The rows of an engine table: one line per row with the engine RPM and the full-throttle power
/// at it, in units of `wattsPerPowerUnit` watts (745.7 for horsepower, 1 for watts); '#' starts a
/// comment, blank lines are skipped, and the RPM must increase from row to row. Throws
/// FileFormatError (PropFiles.h) naming the line and what is wrong with it.
std::vector<std::pair<double, double>> ReadEngineTable(std::string_view text, double wattsPerPowerUnit);

/// An operating point where the propeller absorbs what the engine gives.
struct MatchedPoint {
    bool Matched = false;
    PointResult Point;
    double EngineRpm = 0;
    double EngineTorque = 0;  ///< N m at the propeller shaft
};

/// The propeller RPM at `airspeed` where the propeller's torque equals the engine's, by a
/// safeguarded Newton iteration on the rotational speed (the propeller's torque rises with
/// RPM faster than any of the engine models, so the balance has one root). `guess`, a
/// solution nearby, starts it, at `rpmGuess` when that is above 0. `scratch`, when given, is
/// the buffer for the analyses on the way (its contents are overwritten; not `guess`'s point):
/// a loop of matches then reuses one instead of allocating one for each. `curve`, whose near
/// point is `guess`'s, starts the first analysis along a sweep's curve (AnalyzePointNearInto).
MatchedPoint MatchEngine(const Blade& blade, const Air& air, const ModelOptions& options, const Engine& engine,
                         double airspeed, double deltaBetaRad = 0, const MatchedPoint* guess = nullptr,
                         double rpmGuess = 0, PointResult* scratch = nullptr, const NearCurve* curve = nullptr);

/// Engine-matched points at each airspeed, each started from the one before.
std::vector<MatchedPoint> FullThrottleSweep(const Blade& blade, const Air& air, const ModelOptions& options,
                                            const Engine& engine, const std::vector<double>& airspeeds,
                                            double deltaBetaRad = 0);

/// The airspeed at which the full-throttle thrust falls to zero; 0 if none below `limit`.
double ZeroThrustAirspeed(const Blade& blade, const Air& air, const ModelOptions& options, const Engine& engine,
                          double limit, double deltaBetaRad = 0);

/// Where a full-throttle sweep ends: the airspeed at which the thrust falls to zero or the
/// helical tip Mach number reaches MachLimit, whichever comes first (beyond that the section
/// model no longer holds); `limit` if neither happens below it.
double SweepTopSpeed(const Blade& blade, const Air& air, const ModelOptions& options, const Engine& engine,
                     double limit, double deltaBetaRad = 0);

/// The advance ratio at which the thrust falls to zero at a fixed RPM; 0 if none below `jLimit`.
double ZeroThrustAdvanceRatio(const Blade& blade, const Air& air, const ModelOptions& options, double rpm,
                              double jLimit = 5, double deltaBetaRad = 0);

/// `count` equally spaced values from `first` to `last`.
std::vector<double> Spaced(double first, double last, int count);

/// A re-pitch: the one change of every blade angle that brings the full-throttle RPM at an
/// airspeed (0 for the static RPM, the cruise airspeed for the cruise RPM) to `targetRpm`.
struct RepitchResult {
    bool Found = false;
    double DeltaBetaRad = 0;
    MatchedPoint Point;
};

RepitchResult Repitch(const Blade& blade, const Air& air, const ModelOptions& options, const Engine& engine,
                      double airspeed, double targetRpm);

}  // namespace tarvex::analysis
