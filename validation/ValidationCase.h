#pragma once

// Measured propellers against the analysis: a case file names a propeller's geometry, the
// sections XFOIL computes for it and the coefficients measured in a wind tunnel (or published by
// another program); the analysis runs every measured point and the errors are counted. Plain
// C++, no Qt.

#include "Air.h"
#include "BladeAnalysis.h"
#include "PropFiles.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::validation {

/// A section of a case: an airfoil XFOIL computes, scaled to a thickness.
struct SectionSpec {
    std::string Name;
    /// A NACA four-digit designation ("naca4412"), which XFOIL draws itself, or a coordinate
    /// file beside the case file (Selig's order: upper trailing edge, nose, lower trailing edge).
    std::string Airfoil;
    /// Thickness ratio the ordinates are scaled to, camber with them; 0 keeps the airfoil's own.
    double Thickness = 0;
    /// True: the blade angle is measured to the flat lower face of the section (the NACA
    /// practice for Clark Y blades), false: to the chord line.
    bool FaceDatum = false;
};

/// A station of the measured blade, as a fraction of the tip radius.
struct CaseStation {
    double RadiusRatio = 0, ChordRatio = 0, BetaDeg = 0;
    std::string Section;
};

/// One measured point: coefficients on the diameter, C_T = T/(rho n^2 D^4),
/// C_P = P/(rho n^3 D^5), J = V/(n D), at `Rpm`.
struct MeasuredPoint {
    double J = 0, CT = 0, CP = 0, Rpm = 0;
};

struct ValidationCase {
    std::string Name;
    int BladeCount = 2;
    double TipRadius = 0;  ///< m
    analysis::Air Air;
    std::vector<SectionSpec> Sections;
    std::vector<double> Reynolds;  ///< XFOIL's polars for every section at each of these
    double Ncrit = 9;              ///< XFOIL's transition criterion (its default)
    std::vector<CaseStation> Stations;
    /// A QPROP propeller file beside the case file instead of stations and sections; its own
    /// parametric polar is used.
    std::string QpropFile;
    std::vector<MeasuredPoint> Points;
    /// Results given as forces rather than coefficients: airspeed m/s, RPM, thrust N, torque N m.
    struct Run {
        double Airspeed = 0, Rpm = 0, Thrust = 0, Torque = 0;
        int Line = 0;  ///< of the case file, for a message
    };
    std::vector<Run> Runs;  ///< LoadCase turns them into points once the diameter is known
};

/// Reads a case file: `#` starts a comment; lines "name TEXT", "blades N", "diameter D in|ft|m",
/// "air DENSITY VISCOSITY SPEED-OF-SOUND" (SI), "section NAME AIRFOIL THICKNESS face|chord",
/// "reynolds RE...", "ncrit N", "qprop FILE", then the tables: "stations" (r/R c/R beta-deg
/// section), "points" (J CT CP RPM) or "runs" (airspeed m/s, RPM, thrust N, torque N m; turned
/// into coefficients on the QPROP file's diameter). Throws analysis::FileFormatError naming the
/// line.
ValidationCase ReadCase(std::string_view text);

/// Reads `path` (at most 1 MB) and ReadCase; a QPROP case takes its blade count and radius from
/// its file, beside the case file.
ValidationCase LoadCase(const std::filesystem::path& path);

/// One XFOIL run: a section at one Reynolds number.
struct XfoilJob {
    SectionSpec Section;
    double Reynolds = 0;
    double Ncrit = 9;
    std::string PolarFile;  ///< file name, the same for the same section, Re and Ncrit in any case
    std::string Commands;   ///< XFOIL's input, run in the polar folder
};

/// Far beyond the few seconds a polar takes: a run this long has hung.
inline constexpr int XfoilTimeLimitSeconds = 300;

/// The XFOIL runs of `c`'s sections: each at each Reynolds number, from 0 degrees up to 16 and,
/// starting again, from -1 down to -8 (a sequence started from converged points goes further).
std::vector<XfoilJob> XfoilJobs(const ValidationCase& c);

/// How XFOIL is started: the program (searched in PATH when it has no slash) and its arguments,
/// run directly, no shell reading any of them, with `Environment` ("NAME=value") added to this
/// program's own.
struct XfoilCommand {
    std::vector<std::string> Arguments;
    std::vector<std::string> Environment;
};

/// "NAME=value ... PROGRAM ARGUMENT ..." split at blanks as env(1) takes its arguments: the
/// leading words with an '=' set the environment, the rest are the program and its arguments.
/// No quoting, no expansion.
XfoilCommand ParseXfoilCommand(std::string_view text);

/// Runs `job` in `polarDir` with `xfoil` unless its polar file is there already; a coordinate
/// file is copied from `caseDir` first. A run still going after `timeLimitSeconds` is ended.
/// Returns why no polar came of it (XFOIL failed, was ended or wrote none; a link or another
/// kind of file stands where a file is written), or an empty text. A polar XFOIL left half
/// written is removed.
std::string RunXfoil(const XfoilJob& job, const std::filesystem::path& caseDir, const std::filesystem::path& polarDir,
                     const XfoilCommand& xfoil, int timeLimitSeconds = XfoilTimeLimitSeconds);

/// Angle of the flat lower face of a section from its chord line (radians, positive when the face
/// is turned nose down from the chord): a straight line fitted to the lower surface from 30 % of
/// the chord to the trailing edge. `text` is a coordinate file in Selig's order.
double FaceAngleRad(std::string_view coordinates);

/// The blade of `c`: its stations cut into 40 equal elements (QPROP's spline, ResampleBlade),
/// each section the polar tables XFOIL wrote in `polarDir` with their angles moved to the blade
/// angle's datum. Throws analysis::FileFormatError when a polar is missing or unreadable.
analysis::Blade CaseBlade(const ValidationCase& c, const std::filesystem::path& caseDir,
                          const std::filesystem::path& polarDir);
inline constexpr int CaseElementCount = 40;

struct PointComparison {
    MeasuredPoint Measured;
    bool Solved = false;
    double CT = 0, CP = 0, Efficiency = 0;
};

struct CaseResult {
    std::vector<PointComparison> Points;
    int Counted = 0;  ///< measured points with CT above CountedCTMin, all solved
    int Unsolved = 0;
    double RmsCT = 0, RmsCP = 0;  ///< RMS of the relative errors over the counted points
};

/// Below this measured CT the relative error says little: near zero thrust a small shift in J is
/// a large fraction of CT.
inline constexpr double CountedCTMin = 0.02;

/// Every measured point of `c` analysed at its J and RPM.
CaseResult Compare(const ValidationCase& c, const analysis::Blade& blade, const analysis::ModelOptions& options);

/// The analysis along `count` advance ratios from `jFirst` to `jLast` at `rpm`, for the curves
/// drawn through the measured points.
std::vector<PointComparison> Sweep(const ValidationCase& c, const analysis::Blade& blade,
                                   const analysis::ModelOptions& options, double jFirst, double jLast, double rpm,
                                   int count);

/// A set of model switches under a name: today's models, then each model change alone, then all.
struct ModelVariant {
    std::string Name;
    analysis::ModelOptions Options;
};
std::vector<ModelVariant> ModelVariants();
/// Where ModelVariants() has analysis::ModelOptions{}, the models a user gets.
inline constexpr std::size_t NewDefaultsVariant = 4;

}  // namespace tarvex::validation
