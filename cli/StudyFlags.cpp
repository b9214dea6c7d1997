#include "StudyFlags.h"

#include "AnalyzeOutput.h"
#include "CliText.h"
#include "GridText.h"
#include "InputRanges.h"
#include "NumberFormat.h"
#include "PathFlags.h"
#include "PropFiles.h"
#include "ReadFile.h"
#include "StrengthSettings.h"
#include "StudySettingsSection.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>

namespace tarvex::cli {

namespace {

using namespace tarvex::analysis;

/// Operating points one run may ask for: each is a full solution of the blade.
constexpr std::size_t PointLimit = 10000;

/// A value, a list "0,60,120" or a range "first:last:step" (both ends included), as the
/// explorer's grids are typed.
std::vector<double> ValueList(const std::string& flag, const std::string& text)
{
    std::vector<double> values;
    try {
        values = explore::ParseGridText(text);
    } catch (const ConvertError& e) {
        throw BadInput{flag + ": " + Printable(e.what())};
    }
    if (values.size() > PointLimit)
        throw BadInput{flag + ": more than " + std::to_string(PointLimit) + " values"};
    return values;
}

// Each value is held to its range of analysis/InputRanges.h in the analysis' SI units, the
// range the window's boxes and the design file's reader hold it to, and the range is stated in
// the units of the run: a typed 1e300 is refused before it can overflow into inf, nan or a
// sixty-digit result, and nothing a run saves is refused when it is read back.

/// Every RPM a run can be asked for: a fixed point, a rated engine, a re-pitch target.
constexpr const char* RpmUnit = "RPM";

/// The range for --help, which cannot know the run's units: in both systems when they differ.
std::string HelpRange(Quantity q, const ValueRange& range, const char* unit = "")
{
    const std::string si = RangeText(q, range, UnitSystem::SI, unit);
    const std::string us = RangeText(q, range, UnitSystem::US, unit);
    return si == us ? si : si + " (" + us + ")";
}

/// A value typed in the run's units, in SI, refused unless within `range`.
double RangedValue(const std::string& flag, double typed, const std::string& text, Quantity q, const ValueRange& range,
                   UnitSystem units, const char* unit = "")
{
    const std::optional<double> si = TypedInRange(q, typed, units, range);
    if (!si)
        throw BadInput{flag + ": '" + Printable(text) + "' must be " + RangeText(q, range, units, unit)};
    return *si;
}

double RangedFlag(const std::string& flag, const std::string& text, Quantity q, const ValueRange& range,
                  UnitSystem units, const char* unit = "")
{
    return RangedValue(flag, FlagNumber(flag, text), text, q, range, units, unit);
}

/// The polars of the section, each at its own Reynolds number: of two at one number, which
/// counted would depend on the order of the files. The message names both files.
void CheckPolarFiles(const std::vector<std::string>& paths, const std::vector<PolarTable>& tables)
{
    try {
        CheckPolarTables(tables);
    } catch (const FileFormatError& e) {
        for (std::size_t i = 0; i < tables.size(); ++i)
            for (std::size_t j = i + 1; j < tables.size(); ++j)
                if (tables[i].Reynolds == tables[j].Reynolds)
                    throw BadInput{"--polar " + Printable(paths[i]) + " and " + Printable(paths[j]) + ": " + e.what()};
        throw BadInput{std::string("--polar: ") + e.what()};
    }
}

void AddModelFlags(CLI::App& app, AnalyzeFlags& f)
{
    app.add_flag("--no-compressibility", f.NoCompressibility, "no Prandtl-Glauert factor on lift");
    app.add_flag("--no-reynolds-correction", f.NoReynolds, "no Reynolds-number scaling of drag");
    app.add_option("--drag-rise", f.DragRise,
                   "on (default) or off: wave drag above each section's critical Mach number")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--mcrit", f.Mcrit,
                   "one critical Mach number for every section, " + HelpRange(Quantity::None, McritRange) +
                       ", with QPROP's drag rise CD + 10 (M - Mcrit)^3; korn (default): each section's own from "
                       "its thickness and lift")
        ->check(TextGiven());
    app.add_option("--post-stall", f.PostStall,
                   "lift and drag beyond the stall: viterna-corrigan (default) or hold (lift held at CLmax)")
        ->check(CLI::IsMember({"viterna-corrigan", "hold"}));
    app.add_option("--stall-delay", f.StallDelay,
                   "on or off (default): Snel's rotational lift gain on the inner blade beyond its stall")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--clmax", f.Clmax, "stall lift coefficient, " + HelpRange(Quantity::None, CLmaxRange) + " (default 1.4)");
    app.add_option("--clmin", f.Clmin,
                   "negative stall lift coefficient, " + HelpRange(Quantity::None, CLminRange) + " (default -0.6)");
    app.add_option("--hub-radius", f.Hub,
                   "radius inside which nothing is counted, " + HelpRange(Quantity::ShortLength, PropRadiusRange) +
                       " (default: a design's blade from the build sheet's hub end, a propeller file's from its "
                       "first station; 0 the whole designed blade)");
}

void AddEngineFlags(CLI::App& app, AnalyzeFlags& f)
{
    app.add_option("--engine", f.Engine, "engine at full throttle: torque (default), power or a table file")
        ->check(FileNameGiven());
    app.add_option("--rated-power", f.RatedPower,
                   "rated engine power, " + HelpRange(Quantity::Power, RatedPowerRange) +
                       " (default: the design's cruise power)");
    app.add_option("--rated-rpm", f.RatedRpm,
                   "rated engine RPM, " + HelpRange(Quantity::None, RunningRpmRange, RpmUnit) +
                       " (default: the design's cruise RPM)");
    app.add_option("--gear-ratio", f.GearRatio,
                   "engine RPM per propeller RPM, " + HelpRange(Quantity::None, GearRatioRange))
        ->capture_default_str();
    app.add_option("--repitch", f.Repitch,
                   "static-rpm=N or cruise-rpm=N: the blade-angle change that gives it; N " +
                       HelpRange(Quantity::None, RunningRpmRange, RpmUnit));
}

}  // namespace

bool StudyRun::Given(const char* name) const { return App.get_option(name)->count() > 0; }

bool StudyRun::AnyGiven(std::initializer_list<const char*> names) const
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return Given(n); });
}

double FlagNumber(const std::string& flag, const std::string& text)
{
    try {
        return StrToFloat(text, Separator);
    } catch (const ConvertError& e) {
        throw BadInput{flag + ": " + Printable(e.what())};
    }
}

std::string ReadInputFile(const std::string& path, const std::string& flag)
{
    std::string text;
    if (const std::string problem = ReadRegularFile(path, SmallFileLimit, text); !problem.empty())
        throw BadInput{flag + ": '" + Printable(path) + "' cannot be read (" + problem + ")"};
    return text;
}

/// Where a performance setting came from, as a message names it: the flag typed, or else the
/// design file and its key, so that a run never blames a flag that was never typed.
std::string SettingSource(bool flagGiven, const char* flag, const std::string& designFile, const char* key)
{
    if (flagGiven || designFile.empty())
        return flag;
    return Printable(designFile) + ": key \"performance." + key + "\"";
}

void AddStudyFlags(CLI::App& app, AnalyzeFlags& f)
{
    app.add_option("--prop", f.PropPath, "a QPROP propeller file to analyse instead of a design")
        ->check(FileNameGiven());
    app.add_option("--polar", f.PolarPaths, "XFOIL or XFLR5 polar file for the sections, one per Reynolds number")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(FileNameGiven());
    app.add_option("--at-airspeed", f.AtAirspeed,
                   "airspeed: a value, a list 0,60,120 or a range 0:200:10, each " +
                       HelpRange(Quantity::Airspeed, AirspeedRange));
    app.add_option("--at-rpm", f.AtRpm,
                   "propeller RPM: a value, a list or a range (fixed points), each " +
                       HelpRange(Quantity::None, RunningRpmRange, RpmUnit));
    AddEngineFlags(app, f);
    app.add_option("--density", f.Density,
                   "air density, " + HelpRange(Quantity::Density, AirDensityRange) +
                       " (default: the design's air at --altitude)");
    app.add_option("--viscosity", f.Viscosity, "air viscosity, " + HelpRange(Quantity::Viscosity, AirViscosityRange));
    app.add_option("--speed-of-sound", f.SoundSpeed,
                   "speed of sound, " + HelpRange(Quantity::Speed, SpeedOfSoundRange));
    AddModelFlags(app, f);
}

void AddOutputFlags(CLI::App& app, AnalyzeFlags& f)
{
    app.add_option("--format", f.Format, "output: text, json or csv")
        ->check(CLI::IsMember({"text", "json", "csv"}))
        ->capture_default_str();
    app.add_option(
           "--units", f.Units,
           "us or si, for what is read and written (default: the --input file's, else us); the design "
           "flags take tarvex-design's units, the analysis mph, lbf, ft\u00b7lbf, HP, in or km/h, N, N\u00b7m, kW, mm")
        ->check(CLI::IsMember({"us", "si"}))
        ->capture_default_str();
    app.add_option("--jsbsim", f.JsbsimPath, "also write a JSBSim propeller file")->check(FileNameGiven());
    app.add_option("--write-prop", f.WritePropPath, "also write the blade as a QPROP propeller file")
        ->check(FileNameGiven());
    app.add_option("--csv", f.CsvPath, "also write the table of points as a CSV file")->check(FileNameGiven());
}

/// The engine flags given, over the design file's settings.
void ApplyEngineFlags(const StudyRun& run, StudySettings& st)
{
    const AnalyzeFlags& f = run.Flags;
    if (run.Given("--engine")) {
        if (f.Engine == "torque" || f.Engine == "power") {
            st.EngineModel = f.Engine == "torque" ? EngineKind::ConstantTorque : EngineKind::ConstantPower;
            st.EngineTableFile.clear();
        } else {
            // A table's power is in the run's units; kept with its folder, so that the design
            // file still finds it from elsewhere.
            st.EngineModel = EngineKind::Table;
            std::error_code ec;
            const std::filesystem::path absolute = std::filesystem::absolute(f.Engine, ec);
            st.EngineTableFile = ec ? f.Engine : absolute.string();
            st.EngineTablePower = run.Units();
        }
    }
    if (run.Given("--rated-rpm"))
        st.RatedRpm = RangedFlag("--rated-rpm", f.RatedRpm, Quantity::None, RunningRpmRange, run.Units(), RpmUnit);
    if (run.Given("--gear-ratio"))
        st.GearRatio = RangedFlag("--gear-ratio", f.GearRatio, Quantity::None, GearRatioRange, run.Units());
    if (run.Given("--repitch")) {
        const auto target = ParseRepitchTarget(f.Repitch);
        if (!target)
            throw BadInput{"--repitch: static-rpm=N or cruise-rpm=N"};
        st.Aim = target->first;
        st.RepitchRpm = RangedValue("--repitch", target->second, f.Repitch, Quantity::None, RunningRpmRange,
                                    run.Units(), RpmUnit);
    }
    if (!f.RatedPower.empty())
        st.RatedPower = RangedFlag("--rated-power", f.RatedPower, Quantity::Power, RatedPowerRange, run.Units());
    try {
        st.EngineTable = EngineTableRows(st, run.Units());
    } catch (const FileFormatError& e) {
        throw BadInput{SettingSource(run.Given("--engine"), "--engine", f.File.InputPath, "engineTable") + " " +
                       Printable(st.EngineTableFile) + ": " + Printable(e.what())};
    }
}

/// The section model's flags given, over the design file's settings.
void ApplyModelFlags(const StudyRun& run, StudySettings& st)
{
    const AnalyzeFlags& f = run.Flags;
    if (!f.DragRise.empty())
        st.Options.DragRise = f.DragRise == "on";
    if (f.Mcrit == "korn")
        st.Options.FixedMcrit = 0;
    else if (!f.Mcrit.empty()) {
        st.Options.FixedMcrit = FlagNumber("--mcrit", f.Mcrit);
        if (!McritRange.Contains(st.Options.FixedMcrit))
            throw BadInput{"--mcrit: '" + Printable(f.Mcrit) + "' must be a Mach number " +
                           RangeText(Quantity::None, McritRange, run.Units()) + ", or korn"};
    }
    if (!f.PostStall.empty())
        st.Options.PostStall = *ParsePostStall(f.PostStall);
    if (!f.StallDelay.empty())
        st.Options.StallDelay = f.StallDelay == "on" ? StallDelayModel::Snel : StallDelayModel::None;
    st.Options.Compressibility = !f.NoCompressibility;
    st.Options.ReynoldsCorrection = !f.NoReynolds;
    if (!f.Clmax.empty())
        st.CLmax = RangedFlag("--clmax", f.Clmax, Quantity::None, CLmaxRange, run.Units());
    if (!f.Clmin.empty())
        st.CLmin = RangedFlag("--clmin", f.Clmin, Quantity::None, CLminRange, run.Units());
    st.StallLimitsGiven = run.AnyGiven({"--clmax", "--clmin"});
    if (!f.Hub.empty())
        st.HubRadius = RangedFlag("--hub-radius", f.Hub, Quantity::ShortLength, PropRadiusRange, run.Units());
    for (const std::string& path : f.PolarPaths) {
        try {
            st.Polars.push_back(ReadPolarFile(ReadInputFile(path, "--polar")));
        } catch (const FileFormatError& e) {
            throw BadInput{"--polar " + Printable(path) + ": " + e.what()};
        }
    }
    CheckPolarFiles(f.PolarPaths, st.Polars);
}

/// The air and the points asked for.
void ApplyPointFlags(const StudyRun& run, StudySettings& st)
{
    const AnalyzeFlags& f = run.Flags;
    if (!f.Density.empty())
        st.Density = RangedFlag("--density", f.Density, Quantity::Density, AirDensityRange, run.Units());
    if (!f.Viscosity.empty())
        st.Viscosity = RangedFlag("--viscosity", f.Viscosity, Quantity::Viscosity, AirViscosityRange, run.Units());
    if (!f.SoundSpeed.empty())
        st.SpeedOfSound = RangedFlag("--speed-of-sound", f.SoundSpeed, Quantity::Speed, SpeedOfSoundRange, run.Units());
    for (double v : f.AtAirspeed.empty() ? std::vector<double>{} : ValueList("--at-airspeed", f.AtAirspeed))
        st.Airspeeds.push_back(
            RangedValue("--at-airspeed", v, ExactNumber(v), Quantity::Airspeed, AirspeedRange, run.Units()));
    for (double n : f.AtRpm.empty() ? std::vector<double>{} : ValueList("--at-rpm", f.AtRpm))
        st.Rpms.push_back(
            RangedValue("--at-rpm", n, ExactNumber(n), Quantity::None, RunningRpmRange, run.Units(), RpmUnit));
    if (!st.Rpms.empty() && run.Given("--engine"))
        throw BadInput{"--engine: fixed points (--at-rpm) take no engine"};
    if (st.Airspeeds.size() * std::max<std::size_t>(st.Rpms.size(), 1) > PointLimit)
        throw BadInput{"--at-airspeed/--at-rpm: more than " + std::to_string(PointLimit) + " points"};
}

/// The study's settings: the design file's (its "performance" section and its build sheet's
/// wood), each replaced by its flag when given.
StudySettings ReadStudySettingsOfRun(const StudyRun& run)
{
    AnalyzeFlags& f = run.Flags;
    StudySettings st;
    if (!f.File.InputPath.empty()) {
        try {
            st = ReadStudySettingsStrictly(f.File.Loaded.Performance);
        } catch (const StudySettingsError& e) {
            throw BadInput{Printable(f.File.InputPath) + ": " + e.what()};
        }
        if (f.File.Loaded.Performance.contains("noise"))
            f.Noise.FromFile = st.Noise;
    }
    st.Wood = InertiaWoodSetting(f.File.Loaded.BuildSheet);
    ApplyEngineFlags(run, st);
    ApplyModelFlags(run, st);
    ApplyPointFlags(run, st);
    return st;
}


}  // namespace tarvex::cli
