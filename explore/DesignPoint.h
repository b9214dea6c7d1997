#pragma once

#include "DesignModel.h"

#include <cstdint>
#include <limits>

namespace tarvex::explore {

/// Constraints a successful design fails, as bits.
enum ConstraintViolation : std::uint8_t {
    ViolatesNone = 0,
    ViolatesDiameter = 1,
    ViolatesHubChord = 2,
    ViolatesTipMach = 4,
    ViolatesChord = 8,
};

/// The few numbers the search keeps of one design, in the units of DesignResults, copied
/// from it unchanged so that they compare bit for bit with a design done on its own.
/// Only Index and Outcome mean anything unless Outcome is Success.
struct DesignPoint {
    std::uint64_t Index = 0;  ///< number of the combination in the search's DesignGrid
    DesignOutcome Outcome = DesignOutcome::Success;
    std::uint8_t Violations = ViolatesNone;
    double Diameter = 0;     ///< feet
    double HubChord = 0;     ///< feet
    double Chord34 = 0;      ///< inches, chord at the reference station (76 percent radius)
    double Pitch = 0;        ///< inches
    double ThrustTotal = 0;  ///< pounds
    double Efficiency = 0;   ///< fraction
    double TipMach = 0;      ///< helical tip Mach number
    /// Inches: the widest chord from the build sheet's hub end (the first station it shows) to
    /// the tip, where a carver meets it.
    double WidestChord = 0;
    /// Pounds per square inch: a rough bending stress at the build sheet's hub end, from the
    /// design's own thrust outboard over a section modulus of 0.08 c t^2 (a four-digit
    /// section's, roughly). Only ranks designs for the analysis stage; the strength core judges.
    double RootBendingStress = 0;
    /// Pounds; set only on the Pareto front and only when a static-thrust calculation was
    /// given (and found a solution); NaN otherwise.
    double StaticThrust = std::numeric_limits<double>::quiet_NaN();
    /// The analysis of the blade at the cruise airspeed with the engine at full throttle, set
    /// only for the candidates of the analysis stage and NaN where the engine found no balance:
    /// propeller RPM, thrust in pounds, efficiency as a fraction.
    double CruiseRpm = std::numeric_limits<double>::quiet_NaN();
    double CruiseThrust = std::numeric_limits<double>::quiet_NaN();
    double CruiseEfficiency = std::numeric_limits<double>::quiet_NaN();
    /// The smallest safety factor of the carved blade and the loudest A-weighted level of an
    /// overflight, dB(A): set only for the designs the costly checks were run on, NaN otherwise.
    double SafetyFactor = std::numeric_limits<double>::quiet_NaN();
    double OverflightDba = std::numeric_limits<double>::quiet_NaN();

    bool Feasible() const { return Outcome == DesignOutcome::Success && Violations == ViolatesNone; }
};

/// True when `a` is at least as efficient and at most as wide as `b`, and better in one.
inline bool Dominates(const DesignPoint& a, const DesignPoint& b)
{
    return a.Efficiency >= b.Efficiency && a.Diameter <= b.Diameter &&
           (a.Efficiency > b.Efficiency || a.Diameter < b.Diameter);
}

}  // namespace tarvex::explore
