#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvex {

/// Stations along the blade, hub (0) to tip (50); station i lies at 2i percent of the tip radius.
inline constexpr int StationCount = 51;
/// First station that graphs, tables and printouts show (22 percent of the radius).
inline constexpr int FirstShownStation = 11;
/// Station at 76 percent of the radius, where pitch, 3/4-radius chord and the tip checks are taken.
inline constexpr int ReferenceStation = 38;

using StationArray = std::array<double, StationCount>;

/// Blade planform; the values are the items of the planform list.
enum class PlanformType : std::int32_t {
    RectangularChord = 0,
    TaperedChord = 1,
    EllipticalChord = 2,
    /// The circulation of least induced loss (Betz), not a chord law: see MinimumInducedLoss.h.
    MinimumInducedLoss = 3,
};

/// Innermost station that carries blade. The chord laws run from the axis (station 1 standing
/// in for it); the minimum-induced-loss blade starts where the build sheet's hub end lies by
/// default, at the first shown station, as a real blade leaves its hub there.
inline constexpr int RootStation(PlanformType planform)
{
    return planform == PlanformType::MinimumInducedLoss ? FirstShownStation : 1;
}

/// One set of design inputs, as read from the main window or the command line.
struct DesignInputs {
    bool AllowTipLoss = false;
    std::int32_t NumberBlades = 0;
    double CruiseAltitude = 0;    ///< feet
    double CruiseAirspeed = 0;    ///< miles per hour
    double CruisePower = 0;       ///< horsepower
    double CruiseRPM = 0;         ///< revolutions per minute
    double MaxTipSpeed = 0;       ///< feet per second
    double Alpha = 0;             ///< design angle of attack, degrees
    std::string AircraftName;     ///< free text, printed for identification only
    double TipHubChordRatio = 0;  ///< tip chord over hub chord; 0 unless the planform is tapered
    std::int32_t Airfoil = 0;     ///< row of the airfoil table, 0 to 14
    PlanformType Planform = PlanformType::RectangularChord;
};

/// The tabulated coefficients of one airfoil, widened from the table's 32-bit floats.
struct AirfoilCoefficients {
    double CL0 = 0;    ///< lift coefficient at zero angle of attack
    double CL8 = 0;    ///< lift coefficient at 8 degrees
    double CDCL0 = 0;  ///< drag coefficient at zero lift
    double CDMIN = 0;  ///< minimum drag coefficient
    double CD8 = 0;    ///< drag coefficient at 8 degrees
};

/// Lift line and drag polar of the selected airfoil at the design angle of attack.
struct AirfoilPolar {
    double LiftSlope = 0;  ///< lift coefficient per degree
    double DragRatioLog = 0;
    double LiftRatioLog = 0;
    double PolarExponent = 0;
    double PolarFactor = 0;
    double DesignCL = 0;
    double DesignCD = 0;
};

/// Everything the last calculation produced. Arrays are indexed by station; index 0 is never
/// written. Angles are radians and chords feet while the passes run; after a power match the
/// angle arrays are degrees and the chord inches.
struct DesignResults {
    double AirDensity = 0;  ///< slugs per cubic foot
    AirfoilPolar Polar;
    AirfoilCoefficients Coefficients;
    double HubChord = 0;        ///< feet
    double StationSpacing = 0;  ///< feet
    double TipLossConstant = 0;
    double AngularVelocity = 0;  ///< radians per second
    double PowerAbsorbed = 0;    ///< foot-pounds per second
    double PowerAvailable = 0;   ///< foot-pounds per second
    double Diameter = 0;         ///< feet

    StationArray ThrustPerFoot{};  ///< pounds per foot, all blades
    StationArray DragPerFoot{};    ///< pounds per foot, all blades
    StationArray Chord{};          ///< inches after the power match (feet during the passes)
    StationArray Vr{};             ///< feet per second
    StationArray Vr0{};            ///< feet per second
    StationArray LiftPerFoot{};    ///< pounds per foot, all blades, after tip loss
    StationArray TorquePerFoot{};  ///< foot-pounds per foot
    StationArray Phi{};            ///< degrees after the match (radians during the passes)
    StationArray Phi0{};           ///< degrees after the match (radians during the passes)
    StationArray Theta{};          ///< degrees after the match (radians during the passes)
    StationArray InducedRatio{};
    StationArray Radius{};         ///< feet
    StationArray Beta{};           ///< degrees after the match (radians during the passes)
    StationArray StationTorque{};  ///< foot-pounds per strip
    StationArray StationLift{};    ///< pounds per strip
    StationArray StationDrag{};    ///< pounds per strip
    StationArray StationThrust{};  ///< pounds per strip
    StationArray TipLossFactor{};
    StationArray StationPitch{};  ///< inches

    double TipRadius = 0;    ///< feet
    double TorqueTotal = 0;  ///< foot-pounds
    double ThrustTotal = 0;  ///< pounds
    double Pitch = 0;        ///< inches, at the reference station
    double Efficiency = 0;   ///< fraction
};

/// How a calculation ended. Every failure is reported to the user; only Success fills the
/// values written after the power match.
enum class DesignOutcome {
    Success,
    TipSpeedTooLow,
    NoConvergence,
    NoLift,
    NoThrust,
};

/// Name of the outcome as scripts see it ("Success", "TipSpeedTooLow", ...).
const char* OutcomeName(DesignOutcome outcome);

/// Caption of the box that reports a failed outcome.
inline constexpr const char* UnableToCalculateCaption = "Unable to Calculate";

/// Text of the "Unable to Calculate" box for a failed outcome; empty for Success.
const char* OutcomeMessage(DesignOutcome outcome);

}  // namespace tarvex
