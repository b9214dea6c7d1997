#pragma once

#include "BladeAnalysis.h"
#include "Blade.h"
#include "Engine.h"
#include "SectionPolar.h"
#include "Units.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one definition of an off-design study: everything the performance window, tarvex-analyze
// and the design file's "performance" section say about it. The window reads its controls into
// it, the command its flags, the design file's reader its keys; each value's range is in
// InputRanges.h.

namespace tarvex::analysis {

/// Which full-throttle RPM a re-pitch aims at, if any.
enum class RepitchAim {
    None,
    StaticRpm,  ///< engine RPM at brake release
    CruiseRpm,  ///< engine RPM at the cruise airspeed
};

/// Height of the overflight unless another is given, m: the height at which microlight and
/// light-aircraft noise certification measures a level overflight.
inline constexpr double DefaultOverflightHeight = 150;

/// What the user asks of the noise: where the observer stands, how high the overflight is and
/// how fast, and how many harmonics. SI units, the angle in degrees as typed.
struct NoiseSettings {
    double ObserverDistance = 30.48;  ///< m (100 ft)
    double ObserverAngleDeg = 90;     ///< from the direction of flight
    bool Overflight = true;
    double OverflightHeight = DefaultOverflightHeight;  ///< m
    /// m/s of the overflight at full throttle; 0 takes the airspeed the caller gives as its
    /// level-flight speed.
    double OverflightAirspeed = 0;
    int Harmonics = 10;
};

/// The wood a designed blade is carved from, for the moment of inertia of the JSBSim file: the
/// build sheet's. An empty name stands for the build sheet's default wood.
struct InertiaWood {
    std::string Name;
    double Density = 0;  ///< kg/m^3
};

/// Everything an off-design study is asked, in the analysis' SI units. What is left unset
/// takes the propeller's own value (the design's air, cruise power and RPM).
struct StudySettings {
    ModelOptions Options;
    double CLmin = DefaultCLmin;
    double CLmax = DefaultCLmax;
    /// Whether CLmin and CLmax replace a propeller file's own stall limits.
    bool StallLimitsGiven = false;
    /// m; nothing inside it is counted. BuildSheetHubEnd, the default, starts a designed blade where
    /// the build sheet starts it (a propeller file at its first station); 0 takes the whole
    /// designed blade with the design's own quadrature.
    double HubRadius = BuildSheetHubEnd;
    /// Altitude of the air for a propeller file, ft; a design's air is at its cruise altitude.
    double AltitudeFeet = 0;
    std::optional<double> Density, Viscosity, SpeedOfSound;  ///< replace the air's
    /// Measured section polars, one per Reynolds number, replacing every element's section.
    std::vector<PolarTable> Polars;

    EngineKind EngineModel = EngineKind::ConstantTorque;
    /// The power table's file, for the table engine, and the unit of its power column (hp for
    /// US, W for SI; unset, the units of whoever reads it).
    std::string EngineTableFile;
    std::optional<UnitSystem> EngineTablePower;
    std::vector<std::pair<double, double>> EngineTable;  ///< the file's rows: engine RPM, W
    std::optional<double> RatedPower;                    ///< W
    std::optional<double> RatedRpm;                      ///< engine RPM
    double GearRatio = 1;

    RepitchAim Aim = RepitchAim::None;
    double RepitchRpm = 2300;  ///< engine RPM the re-pitch aims at, kept while Aim is None

    /// Airspeeds (m/s) of engine-matched or fixed points; none for the sweep from brake release
    /// to top speed.
    std::vector<double> Airspeeds;
    /// Propeller RPMs of fixed points; none for points at full throttle.
    std::vector<double> Rpms;

    NoiseSettings Noise;
    InertiaWood Wood;
};

/// The post-stall models as the design file and tarvex-analyze name them.
const char* PostStallWord(PostStallModel model);
std::optional<PostStallModel> ParsePostStall(std::string_view word);

/// "static-rpm=N" or "cruise-rpm=N", the re-pitch as the design file and tarvex-analyze write
/// it; nothing for any other text. N is any number.
std::optional<std::pair<RepitchAim, double>> ParseRepitchTarget(std::string_view text);
std::string RepitchTargetText(RepitchAim aim, double rpm);

}  // namespace tarvex::analysis
