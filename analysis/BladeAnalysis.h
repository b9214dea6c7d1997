#pragma once

#include "Air.h"
#include "Blade.h"

#include <vector>

namespace tarvex::analysis {

/// What a section's lift and drag do beyond its stall.
enum class PostStallModel {
    /// Lift held at the limit it reached; drag growing from its value there as a flat plate's,
    /// 2 sin^2 of the angle from zero lift (Tarvex's model before the Viterna-Corrigan one).
    HoldAtLimit,
    /// Viterna and Corrigan (1982): from the stall, lift falls towards the flat plate's and drag
    /// rises towards CDmax = 1.11 + 0.018 AR (AR from the blade's radius and chord).
    ViternaCorrigan,
};

/// Rotational augmentation of the inner blade's lift (stall delay).
enum class StallDelayModel {
    None,
    /// Snel, Houwink and Bosschers (1994): the lift gains 3 (c/r)^2 of what the stall took.
    Snel,
};

/// Switches of the section model.
struct ModelOptions {
    bool Compressibility = true;     ///< Prandtl-Glauert on lift
    bool ReynoldsCorrection = true;  ///< scaling of parametric drag with the Reynolds number
    /// Wave drag above each section's critical Mach number.
    bool DragRise = true;
    /// Above 0: one critical Mach number for every section and QPROP's drag rise,
    /// CD + 10 (M - Mcrit)^3. 0: each section's own from its thickness and lift (Korn's
    /// relation) with Lock's fourth-power rise.
    double FixedMcrit = 0;
    PostStallModel PostStall = PostStallModel::ViternaCorrigan;
    StallDelayModel StallDelay = StallDelayModel::None;
    /// Prandtl's tip factor on the circulation. Off only to meet a blade designed without tip
    /// loss on its own terms: a real blade always has it.
    bool TipLoss = true;
};

/// QPROP's section model: lift held at its limits past the stall, and its drag rise,
/// CD + 10 (M - 0.7)^3.
inline ModelOptions QpropModelOptions()
{
    ModelOptions o;
    o.FixedMcrit = 0.7;
    o.PostStall = PostStallModel::HoldAtLimit;
    return o;
}

/// The local Mach number is held below this in the Prandtl-Glauert factor, which grows
/// without bound at 1.
inline constexpr double MachLimit = 0.95;

/// The flow at one element once its circulation matches its section's lift. SI units, angles
/// in radians.
struct StationResult {
    double Radius = 0;
    double Psi = 0;             ///< the solution variable (angle on the velocity circle)
    double PsiPerOmega = 0;     ///< dpsi/domega at this airspeed: a warm start's first-order step
    double PsiPerAirspeed = 0;  ///< dpsi/dV at this RPM
    double AlphaRad = 0;
    double PhiRad = 0;  ///< flow angle at the blade, from the disk plane
    double CL = 0, CD = 0;
    double Reynolds = 0, Mach = 0;
    double Circulation = 0;   ///< m^2/s, per blade
    double AxialInduced = 0;  ///< m/s at the blade
    double SwirlInduced = 0;  ///< m/s at the blade
    double TipLossFactor = 1;
    double CriticalMach = 0;   ///< the section's, at its lift (or the fixed one)
    double WaveDrag = 0;       ///< drag coefficient added above it
    double ThrustPerSpan = 0;  ///< N/m, all blades
    double TorquePerSpan = 0;  ///< N m/m, all blades
    bool Stalled = false;
};

/// One operating point: the blade at an airspeed and a rotational speed.
struct PointResult {
    bool Solved = false;
    int UnsolvedElement = -1;  ///< first element without a solution
    double Airspeed = 0;       ///< m/s
    double Rpm = 0;
    double DeltaBetaRad = 0;
    double Thrust = 0;          ///< N
    double Torque = 0;          ///< N m
    double Power = 0;           ///< W
    double Efficiency = 0;      ///< thrust power over shaft power; 0 when either is not positive
    double AdvanceRatio = 0;    ///< J = V / (n D)
    double CT = 0;              ///< T / (rho n^2 D^4)
    double CP = 0;              ///< P / (rho n^3 D^5)
    double TipMach = 0;         ///< helical Mach number of the tip, sqrt(V^2 + (omega R)^2) / a
    double TorquePerOmega = 0;  ///< dQ/domega at this airspeed, N m s (for engine matching)
    /// dQ/dV at this RPM, N s: with TorquePerOmega, how a matched RPM moves with the airspeed.
    double TorquePerAirspeed = 0;
    int StalledElements = 0;
    double TipCriticalMach = 0;  ///< critical Mach number of the outermost element
    int DragRiseElements = 0;    ///< elements beyond their critical Mach number
    std::vector<StationResult> Stations;
};

/// Solves every element of `blade` at `airspeed` (m/s, 0 for static) and `rpm` (above 0) with
/// every blade angle changed by `deltaBetaRad`. Each element's circulation is found from the
/// blade-element/vortex relation (QPROP formulation, Drela 2006): the velocity at the blade is
/// W = U/2 + (U/2)(cos psi, sin psi) on the circle through the geometric velocity U and
/// the origin, and psi is the one unknown. Where a stalled element's equation has more than one
/// root, the one taken is the first met going from the bare flow (no induced velocity) the way
/// the element's lift points: the root with the least induced velocity, found by a march and a
/// bracketed Newton iteration to machine precision from that fixed start. An operating point
/// therefore has one answer, whichever sweep, direction or earlier point reached it. `warm` is
/// not used (no start from an earlier point could keep that promise); it is kept for callers
/// that still pass one.
PointResult AnalyzePoint(const Blade& blade, const Air& air, const ModelOptions& options, double airspeed, double rpm,
                         double deltaBetaRad = 0, const PointResult* warm = nullptr);

/// The same operating point solved from the element roots of `near`, a solved point of the same
/// blade angles nearby, by Newton's method alone: about half the work of AnalyzePoint, but where
/// an element's equation has several roots it may take another than AnalyzePoint's rule. Only
/// for iterations that need the torque and its slope on the way to an answer (the engine
/// match's steps towards its RPM), never for a point shown: that is always AnalyzePoint's.
PointResult AnalyzePointNear(const Blade& blade, const Air& air, const ModelOptions& options, double airspeed,
                             double rpm, double deltaBetaRad, const PointResult& near);

/// AnalyzePoint and AnalyzePointNear writing into `result` (every field replaced), whose station
/// buffer is reused: for loops that analyse many points one after another, where allocating and
/// returning the stations of every point costs a fifth of the time.
void AnalyzePointInto(PointResult& result, const Blade& blade, const Air& air, const ModelOptions& options,
                      double airspeed, double rpm, double deltaBetaRad = 0);
/// Two solved points on a curve of operating points (an engine-matched sweep: the RPM a
/// function of the airspeed), `Earlier` and the `near` point passed with it, and how the curve's
/// RPM changes with the airspeed at each.
struct NearCurve {
    const PointResult* Earlier = nullptr;
    double EarlierRpmPerAirspeed = 0;
    double NearRpmPerAirspeed = 0;
};

/// With `curve`, each element starts from the cubic through both points' roots along the curve
/// (Hermite's, with the slopes the points give), moved off the curve to `rpm`: where the point
/// is the next one along the curve, a start within about 1e-6 of the root instead of the 1e-4
/// of the first-order start from `near` alone.
void AnalyzePointNearInto(PointResult& result, const Blade& blade, const Air& air, const ModelOptions& options,
                          double airspeed, double rpm, double deltaBetaRad, const PointResult& near,
                          const NearCurve* curve = nullptr);

}  // namespace tarvex::analysis
