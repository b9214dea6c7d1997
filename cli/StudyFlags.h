#pragma once

#include "DesignFileFlags.h"
#include "DesignFlags.h"
#include "NoiseOutput.h"
#include "StudySettings.h"
#include "Units.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// tarvex-analyze's flags and how they make the study's settings: the design file's first, each
// replaced by its flag when given, every value held to its range of analysis/InputRanges.h.

namespace tarvex::cli {

/// Bad input: the message names the flag, the file and key, or the file line.
struct BadInput {
    std::string Message;
};

/// Everything tarvex-analyze is told, as typed.
struct AnalyzeFlags {
    DesignFlags Design;
    DesignFileFlags File;
    std::string Format = "text", Units = "us";
    std::string PropPath, AtAirspeed, AtRpm, Engine, RatedPower, RatedRpm, GearRatio = "1";
    std::string Density, Viscosity, SoundSpeed, Clmax, Clmin, Hub, Repitch;
    std::string DragRise, Mcrit, PostStall, StallDelay;
    std::string JsbsimPath, WritePropPath, CsvPath;
    std::vector<std::string> PolarPaths;
    bool NoCompressibility = false, NoReynolds = false;
    NoiseFlags Noise;
};

/// Adds the study's flags (the propeller file, polars, points, engine, air and section model)
/// and the output's (--format, --units, the files) to `app`.
void AddStudyFlags(CLI::App& app, AnalyzeFlags& flags);
void AddOutputFlags(CLI::App& app, AnalyzeFlags& flags);

/// One run: its flags, which of them were given, and its units.
struct StudyRun {
    const CLI::App& App;
    AnalyzeFlags& Flags;
    UnitSystem Units() const { return Flags.Design.Units; }
    bool Given(const char* name) const;
    bool AnyGiven(std::initializer_list<const char*> names) const;
};

/// The study's settings: the --input file's (its "performance" section and its build sheet's
/// wood), each replaced by its flag when given; the engine table's rows read. Throws BadInput.
analysis::StudySettings ReadStudySettingsOfRun(const StudyRun& run);

/// A number typed for `flag`; throws BadInput naming it.
double FlagNumber(const std::string& flag, const std::string& text);

/// A file named by `flag`, read whole up to the small-file limit; throws BadInput.
std::string ReadInputFile(const std::string& path, const std::string& flag);

/// Where a performance setting came from, as a message names it: the flag typed, or else the
/// design file and its key, so that a run never blames a flag that was never typed.
std::string SettingSource(bool flagGiven, const char* flag, const std::string& designFile, const char* key);

}  // namespace tarvex::cli
