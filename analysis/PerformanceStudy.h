#pragma once

#include "Air.h"
#include "Blade.h"
#include "BladeAnalysis.h"
#include "DesignModel.h"
#include "DesignPoint.h"
#include "Engine.h"
#include "Exports.h"
#include "PropFiles.h"
#include "SectionPolar.h"
#include "StudySettings.h"
#include "Units.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvex::analysis {

/// Why a study cannot be made.
class StudyError : public std::runtime_error {
public:
    enum class Reason {
        NoAir,                 ///< the density law gives no air at that altitude
        NothingOutsideHub,     ///< the hub radius covers the whole blade
        EngineNotRated,        ///< engine-matched points without a rated power and RPM
        CruiseAirspeedNeeded,  ///< a cruise re-pitch of a propeller file without one airspeed
        EmptyEngineTable,
    };
    StudyError(Reason reason, const std::string& what) : std::runtime_error(what), Why(reason) {}
    Reason Why;
};

enum class StudyMode {
    Sweep,   ///< full throttle from brake release to top speed
    Engine,  ///< full throttle at the airspeeds asked
    Fixed,   ///< at the RPMs asked
};

/// What limits the top speed of a sweep.
enum class TopSpeedLimit {
    None,     ///< no top speed: not a sweep, or its last point has no solution
    Thrust,   ///< the full-throttle thrust falls to zero
    TipMach,  ///< the tip's helical Mach number reaches the model's limit (MachLimit)
};

/// Everything the performance window and tarvex-analyze show, in the analysis' SI units.
struct PerformanceStudy {
    bool Designed = false;
    /// The propeller studied: the design it was made from, or the propeller file.
    DesignInputs Inputs;
    DesignResults Results;
    std::optional<QpropPropeller> Prop;

    Blade Analysed;        ///< the blade as analysed, hub and measured polars applied
    double HubRadius = 0;  ///< m, the radius the analysed blade starts at (0: its first station)
    Air Atmosphere;
    ModelOptions Options;
    Engine Motor;
    /// The table engine's file, as the settings named it.
    std::string EngineTableFile;
    /// Whether points at full throttle were asked for (or a re-pitch, which is one).
    bool EngineUsed = false;
    double CLmin = DefaultCLmin, CLmax = DefaultCLmax;

    /// The design point as the design made it (designs only).
    double DesignSpeed = 0;  ///< m/s, through the design's own feet-per-second factor
    double DesignRpm = 0;
    double DesignThrust = 0;  ///< N
    double DesignPower = 0;   ///< W, what the designed blade absorbs
    double DesignEfficiency = 0;
    /// The analysis at the design point with the settings' model, with compressibility and
    /// without it (designs only).
    PointResult DesignPoint;
    PointResult DesignPointIncompressible;
    /// The blade as designed (no re-pitch) at the design point with compressibility: the power
    /// it absorbs there and the re-pitch that makes it absorb the design's cruise power
    /// (designs only; DesignPointMessage tells it).
    DesignPointCheck DesignCheck;

    RepitchAim Aim = RepitchAim::None;
    double RepitchRpm = 0;
    std::optional<RepitchResult> Repitched;
    double DeltaBeta = 0;  ///< rad, every blade angle's change for every point

    StudyMode Mode = StudyMode::Sweep;
    /// Every point asked for; a fixed point has Matched true and its engine RPM through the gear.
    std::vector<MatchedPoint> Points;

    double TopSpeed = 0;  ///< m/s; 0 when there is none
    TopSpeedLimit TopLimit = TopSpeedLimit::None;
    /// The first engine-matched point at airspeed 0, the sweep's last point, and the
    /// engine-matched point of the highest engine RPM, each with its stations' loads.
    std::optional<MatchedPoint> StaticPoint, TopSpeedPoint, HighestRpmPoint;
    /// Engine RPM above the rated engine RPM at the highest-RPM point; 0 if none.
    double OverSpeed = 0;

    /// True when every point was solved (and matched) and the re-pitch, if any, found.
    bool Complete() const;
    /// The propeller RPM of the exports and the advance-ratio sweep: the rated engine RPM
    /// through the gear, or the design's RPM without an engine.
    double ReferencePropRpm() const;
};

/// Number of points of the full-throttle sweep.
inline constexpr int SweepPointCount = 41;
/// Where a sweep stops looking for the top speed, m/s.
inline constexpr double SweepAirspeedLimit = 400;

/// The study of a designed propeller.
PerformanceStudy StudyDesign(const DesignInputs& inputs, const DesignResults& results, const StudySettings& settings);
/// The study of a QPROP propeller file.
PerformanceStudy StudyPropeller(const QpropPropeller& prop, const StudySettings& settings);

/// CT, CP and efficiency against advance ratio at the study's reference RPM, from static to a
/// twentieth beyond zero thrust (1.5 when the thrust does not fall to zero).
std::vector<PointResult> AdvanceRatioSweep(const PerformanceStudy& study, int count = 41);

/// The points as CSV, one row each: the columns name their units as the program shows them.
std::string StudyCsv(const PerformanceStudy& study, UnitSystem units);
/// The JSBSim propeller file of the study, with the moment of inertia `inertia` (a designed
/// propeller's from its carved sections, structure::DesignInertia), or else the 0.685 c t
/// estimate of EstimatedInertia.
std::string StudyJsbsim(const PerformanceStudy& study, bool* complete = nullptr,
                        const PropellerInertia* inertia = nullptr);
/// The studied blade (re-pitched) as a QPROP propeller file, lengths in inches for US units and
/// metres for SI.
std::string StudyQprop(const PerformanceStudy& study, UnitSystem units);

}  // namespace tarvex::analysis
