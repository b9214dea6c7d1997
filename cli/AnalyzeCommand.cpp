#include "AnalyzeCommand.h"

#include "Strength.h"

#include "AtomicFile.h"
#include "CliText.h"
#include "DesignCalculation.h"
#include "DesignCommand.h"
#include "DesignDocument.h"
#include "DesignFileFlags.h"
#include "DesignFlags.h"
#include "GridText.h"
#include "InputRanges.h"
#include "NoiseOutput.h"
#include "NoiseSettingsSection.h"
#include "NumberFormat.h"
#include "PathFlags.h"
#include "PerformanceSettings.h"
#include "PerformanceStudy.h"
#include "PropFiles.h"
#include "RangeText.h"
#include "ReadFile.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace tarvex::cli {

namespace {

using namespace tarvex::analysis;

constexpr double DegreesPerRadian = 180 / std::numbers::pi;
/// Operating points one run may ask for: each is a full solution of the blade.
constexpr std::size_t PointLimit = 10000;

/// Bad input: the message names the flag or the file line.
struct BadInput {
    std::string Message;
};

/// A text as a message can show it: control characters as \xNN.
std::string Printable(const std::string& s)
{
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

double FlagNumber(const std::string& flag, const std::string& text)
{
    try {
        return StrToFloat(text, Separator);
    } catch (const ConvertError& e) {
        throw BadInput{flag + ": " + Printable(e.what())};
    }
}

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

std::string ReadInputFile(const std::string& path, const std::string& flag)
{
    std::string text;
    if (const std::string problem = ReadRegularFile(path, SmallFileLimit, text); !problem.empty())
        throw BadInput{flag + ": '" + Printable(path) + "' cannot be read (" + problem + ")"};
    return text;
}

/// A value typed in the run's units, in SI, refused unless within `range`.
double RangedValue(const std::string& flag, double typed, const std::string& text, Quantity q, const ValueRange& range,
                   UnitSystem units, bool aboveLow, const char* unit = "")
{
    const double si = ToCoherentSI(q, typed, units);
    if (!range.Contains(si) || (aboveLow && !(si > range.Low)))
        throw BadInput{flag + ": '" + Printable(text) + "' must be " + RangeText(q, range, units, aboveLow, unit)};
    return si;
}

double RangedFlag(const std::string& flag, const std::string& text, Quantity q, const ValueRange& range,
                  UnitSystem units, bool aboveLow, const char* unit = "")
{
    return RangedValue(flag, FlagNumber(flag, text), text, q, range, units, aboveLow, unit);
}

/// Every RPM a run can be asked for: a fixed point, a rated engine, a re-pitch target.
constexpr const char* RpmUnit = "RPM";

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

/// Where a performance setting came from, as a message names it: the flag typed, or else the
/// design file and its key, so that a run never blames a flag that was never typed.
std::string SettingSource(bool flagGiven, const char* flag, const std::string& designFile, const char* key)
{
    if (flagGiven || designFile.empty())
        return flag;
    return Printable(designFile) + ": key \"performance." + key + "\"";
}

/// A value of the analysis (coherent SI) in the run's units.
struct Shown {
    UnitSystem Units;
    double operator()(Quantity q, double si) const { return FromCoherentSI(q, si, Units); }
    const char* Name(Quantity q) const { return UnitSymbol(q, Units); }
};

nlohmann::ordered_json StationJson(const StationResult& s, const Shown& u)
{
    return {{"Radius", u(Quantity::ShortLength, s.Radius)},
            {"AlphaDegrees", s.AlphaRad * DegreesPerRadian},
            {"CL", s.CL},
            {"CD", s.CD},
            {"Reynolds", s.Reynolds},
            {"Mach", s.Mach},
            {"Circulation", s.Circulation},
            {"ThrustPerSpan", u(Quantity::ForcePerLength, s.ThrustPerSpan)},
            {"TorquePerSpan", u(Quantity::TorquePerLength, s.TorquePerSpan)},
            {"TipLossFactor", s.TipLossFactor},
            {"Stalled", s.Stalled}};
}

nlohmann::ordered_json PointJson(const PointResult& p, bool solved, const Shown& u, bool withStations,
                                 double engineRpm = 0)
{
    nlohmann::ordered_json j = {{"Solved", solved}, {"Airspeed", u(Quantity::Airspeed, p.Airspeed)}, {"RPM", p.Rpm}};
    if (!solved)
        return j;
    if (engineRpm > 0)
        j["EngineRPM"] = engineRpm;
    j["Thrust"] = u(Quantity::Force, p.Thrust);
    j["Torque"] = u(Quantity::Torque, p.Torque);
    j["Power"] = u(Quantity::Power, p.Power);
    j["Efficiency"] = p.Efficiency;
    j["AdvanceRatio"] = p.AdvanceRatio;
    j["CT"] = p.CT;
    j["CP"] = p.CP;
    j["TipMach"] = p.TipMach;
    j["TipCriticalMach"] = p.TipCriticalMach;
    j["DragRiseElements"] = p.DragRiseElements;
    j["StalledElements"] = p.StalledElements;
    if (withStations) {
        nlohmann::ordered_json stations = nlohmann::ordered_json::array();
        for (const StationResult& s : p.Stations)
            stations.push_back(StationJson(s, u));
        j["Stations"] = std::move(stations);
    }
    return j;
}

std::string Fixed(double v, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string Scientific(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4e", v);
    return buffer;
}

std::string Column(const std::string& s, std::size_t width)
{
    return s.size() >= width ? s + ' ' : std::string(width - s.size(), ' ') + s;
}

/// Width of a text in columns: a UTF-8 continuation byte takes none.
std::size_t TextWidth(const std::string& s)
{
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string UnitColumn(const char* unit, std::size_t width)
{
    const std::string s = unit;
    const std::size_t w = TextWidth(s);
    return w >= width ? s + ' ' : std::string(width - w, ' ') + s;
}

const char* RepitchWord(RepitchAim aim) { return aim == RepitchAim::CruiseRpm ? "cruise-rpm" : "static-rpm"; }

/// The section model's switches beyond compressibility and Reynolds number, as the flags name them.
std::string ModelText(const ModelOptions& o)
{
    std::string text = ", drag rise ";
    if (!o.DragRise)
        text += "off";
    else if (o.FixedMcrit > 0)
        text += "above Mcrit " + Fixed(o.FixedMcrit, 3) + " (QPROP's)";
    else
        text += "above each section's Mcrit (Korn's)";
    text += std::string(", post-stall ") + PostStallWord(o.PostStall) + ", stall delay " +
            (o.StallDelay == StallDelayModel::Snel ? "on" : "off");
    return text;
}

nlohmann::ordered_json ModelJson(const ModelOptions& o)
{
    nlohmann::ordered_json j = {
        {"Compressibility", o.Compressibility}, {"ReynoldsCorrection", o.ReynoldsCorrection}, {"DragRise", o.DragRise}};
    if (o.FixedMcrit > 0)
        j["Mcrit"] = o.FixedMcrit;
    else
        j["Mcrit"] = "korn";
    j["PostStall"] = PostStallWord(o.PostStall);
    j["StallDelay"] = o.StallDelay == StallDelayModel::Snel;
    return j;
}

/// The blade as designed at its design point: what it absorbs there and the re-pitch to the
/// design's power, as fields and as the sentence the text and the window show.
nlohmann::ordered_json DesignCheckJson(const DesignPointCheck& c, const Shown& u)
{
    nlohmann::ordered_json j = {
        {"Solved", c.Solved}, {"RPM", c.Rpm}, {"DesignPower", u(Quantity::Power, c.DesignPower)}};
    if (c.Solved) {
        j["AbsorbedPower"] = u(Quantity::Power, c.AbsorbedPower);
        j["RepitchFound"] = c.RepitchFound;
        if (c.RepitchFound)
            j["Repitch"] = c.RepitchRad * DegreesPerRadian;
    }
    j["Message"] = DesignPointMessage(c, u.Units);
    return j;
}

void WriteText(std::ostream& out, const PerformanceStudy& r, const Shown& u)
{
    const Blade& b = r.Analysed;
    const bool us = u.Units == UnitSystem::US;
    out << "Propeller      " << Printable(b.Name) << ", " << b.BladeCount << " blades, diameter "
        << Fixed(u(Quantity::ShortLength, 2 * b.TipRadius), us ? 1 : 0) << ' ' << u.Name(Quantity::ShortLength) << '\n';
    out << "Air            density " << FormatFloat("0.000000", u(Quantity::Density, r.Atmosphere.Density)) << ' '
        << u.Name(Quantity::Density) << ", viscosity " << Scientific(u(Quantity::Viscosity, r.Atmosphere.Viscosity))
        << ' ' << u.Name(Quantity::Viscosity) << ", speed of sound "
        << Fixed(u(Quantity::Speed, r.Atmosphere.SpeedOfSound), 1) << ' ' << u.Name(Quantity::Speed) << '\n';
    out << "Model          compressibility " << (r.Options.Compressibility ? "on" : "off") << ", Reynolds correction "
        << (r.Options.ReynoldsCorrection ? "on" : "off") << ModelText(r.Options) << '\n';
    if (r.Designed) {
        out << "Design point   " << Fixed(u(Quantity::Airspeed, r.DesignSpeed), 1) << ' ' << u.Name(Quantity::Airspeed)
            << ", " << Fixed(r.DesignRpm, 0) << " RPM: the design gives thrust "
            << Fixed(u(Quantity::Force, r.DesignThrust), 1) << ' ' << u.Name(Quantity::Force) << ", power "
            << Fixed(u(Quantity::Power, r.DesignPower), 1) << ' ' << u.Name(Quantity::Power) << ", efficiency "
            << Fixed(r.DesignEfficiency * 100, 1) << " %\n";
        const auto line = [&](const char* label, const PointResult& p) {
            out << "               " << label;
            if (!p.Solved) {
                out << "no solution\n";
                return;
            }
            out << "thrust " << Fixed(u(Quantity::Force, p.Thrust), 1) << ' ' << u.Name(Quantity::Force) << ", power "
                << Fixed(u(Quantity::Power, p.Power), 1) << ' ' << u.Name(Quantity::Power) << ", efficiency "
                << Fixed(p.Efficiency * 100, 1) << " %, tip Mach " << Fixed(p.TipMach, 3) << " (tip Mcrit "
                << Fixed(p.TipCriticalMach, 3) << ")\n";
        };
        line("analysis with compressibility:    ", r.DesignPoint);
        line("analysis without compressibility: ", r.DesignPointIncompressible);
        out << "               as designed, " << DesignPointMessage(r.DesignCheck, u.Units) << '\n';
    }
    if (r.Repitched) {
        out << "Re-pitch       " << RepitchWord(r.Aim) << ' ' << Fixed(r.RepitchRpm, 0) << ": ";
        if (r.Repitched->Found)
            out << "every blade angle " << (r.DeltaBeta >= 0 ? "+" : "") << Fixed(r.DeltaBeta * DegreesPerRadian, 3)
                << " deg\n";
        else
            out << "no blade-angle change within 15 degrees reaches it\n";
    }
    if (r.TopSpeedPoint) {
        const PointResult& top = r.TopSpeedPoint->Point;
        out << "Top speed      " << Fixed(u(Quantity::Airspeed, r.TopSpeed), 1) << ' ' << u.Name(Quantity::Airspeed)
            << " (" << (r.TopLimit == TopSpeedLimit::Thrust ? "thrust falls to zero" : "tip Mach number limit")
            << "), helical tip Mach " << Fixed(top.TipMach, 3) << " (tip Mcrit " << Fixed(top.TipCriticalMach, 3) << ")"
            << (top.TipMach > 0.85 ? " - above 0.85: expect noise and a loss of efficiency" : "") << '\n';
    }
    if (r.EngineUsed && r.Mode != StudyMode::Fixed) {
        if (r.StaticPoint)
            out << "Static         thrust " << Fixed(u(Quantity::Force, r.StaticPoint->Point.Thrust), 1) << ' '
                << u.Name(Quantity::Force) << " at " << Fixed(r.StaticPoint->Point.Rpm, 0) << " RPM\n";
        if (r.OverSpeed > 0)
            out << "Over-speed     up to " << Fixed(r.OverSpeed, 0) << " engine RPM beyond the rated "
                << Fixed(r.Motor.RatedRpm, 0) << " RPM\n";
    }
    out << '\n';
    const std::size_t w = 11;
    out << Column("Airspeed", w) << Column("RPM", w) << Column("Thrust", w) << Column("Torque", w) << Column("Power", w)
        << Column("Eff", w) << Column("J", w) << Column("CT", w) << Column("CP", w) << Column("TipMach", w)
        << Column("TipMcrit", w) << Column("Stalled", w) << '\n';
    out << UnitColumn(u.Name(Quantity::Airspeed), w) << Column("", w) << UnitColumn(u.Name(Quantity::Force), w)
        << UnitColumn(u.Name(Quantity::Torque), w) << UnitColumn(u.Name(Quantity::Power), w) << Column("%", w) << '\n';
    for (const MatchedPoint& m : r.Points) {
        const PointResult& p = m.Point;
        out << Column(Fixed(u(Quantity::Airspeed, p.Airspeed), 1), w);
        if (!m.Matched) {
            out << "   no solution at this point\n";
            continue;
        }
        out << Column(Fixed(p.Rpm, 0), w) << Column(Fixed(u(Quantity::Force, p.Thrust), 1), w)
            << Column(Fixed(u(Quantity::Torque, p.Torque), 1), w) << Column(Fixed(u(Quantity::Power, p.Power), 1), w)
            << Column(Fixed(p.Efficiency * 100, 1), w) << Column(Fixed(p.AdvanceRatio, 4), w)
            << Column(Fixed(p.CT, 5), w) << Column(Fixed(p.CP, 5), w) << Column(Fixed(p.TipMach, 3), w)
            << Column(Fixed(p.TipCriticalMach, 3), w) << Column(std::to_string(p.StalledElements), w) << '\n';
    }
    if (r.Points.size() == 1 && r.Points[0].Matched) {
        out << '\n'
            << Column("Radius", w) << Column("Alpha", w) << Column("CL", w) << Column("CD", w) << Column("Re", w)
            << Column("Mach", w) << Column("Thrust/span", 13) << Column("Torque/span", 13) << Column("Stalled", w)
            << '\n';
        out << UnitColumn(u.Name(Quantity::ShortLength), w) << Column("deg", w) << Column("", w * 4)
            << UnitColumn(u.Name(Quantity::ForcePerLength), 13) << UnitColumn(u.Name(Quantity::TorquePerLength), 13)
            << '\n';
        for (const StationResult& s : r.Points[0].Point.Stations) {
            out << Column(Fixed(u(Quantity::ShortLength, s.Radius), us ? 2 : 1), w)
                << Column(Fixed(s.AlphaRad * DegreesPerRadian, 2), w) << Column(Fixed(s.CL, 4), w)
                << Column(Fixed(s.CD, 5), w) << Column(Fixed(s.Reynolds, 0), w) << Column(Fixed(s.Mach, 3), w)
                << Column(Fixed(u(Quantity::ForcePerLength, s.ThrustPerSpan), 3), 13)
                << Column(Fixed(u(Quantity::TorquePerLength, s.TorquePerSpan), 3), 13)
                << Column(s.Stalled ? "yes" : "", w) << '\n';
        }
    }
}

nlohmann::ordered_json JsonDocument(const PerformanceStudy& r, const Shown& u)
{
    nlohmann::ordered_json doc;
    doc["units"] = {{"Airspeed", u.Name(Quantity::Airspeed)},
                    {"RPM", "1/min"},
                    {"Thrust", u.Name(Quantity::Force)},
                    {"Torque", u.Name(Quantity::Torque)},
                    {"Power", u.Name(Quantity::Power)},
                    {"Length", u.Name(Quantity::ShortLength)},
                    {"ThrustPerSpan", u.Name(Quantity::ForcePerLength)},
                    {"TorquePerSpan", u.Name(Quantity::TorquePerLength)},
                    {"Density", u.Name(Quantity::Density)},
                    {"Viscosity", u.Name(Quantity::Viscosity)},
                    {"SpeedOfSound", u.Name(Quantity::Speed)},
                    {"Angles", "deg"}};
    doc["propeller"] = {{"Name", r.Analysed.Name},
                        {"Blades", r.Analysed.BladeCount},
                        {"Diameter", u(Quantity::ShortLength, 2 * r.Analysed.TipRadius)},
                        {"Elements", r.Analysed.Elements.size()}};
    doc["air"] = {{"Density", u(Quantity::Density, r.Atmosphere.Density)},
                  {"Viscosity", u(Quantity::Viscosity, r.Atmosphere.Viscosity)},
                  {"SpeedOfSound", u(Quantity::Speed, r.Atmosphere.SpeedOfSound)}};
    doc["model"] = ModelJson(r.Options);
    if (r.Designed) {
        doc["designPoint"] = {
            {"Airspeed", u(Quantity::Airspeed, r.DesignSpeed)},
            {"RPM", r.DesignRpm},
            {"DesignThrust", u(Quantity::Force, r.DesignThrust)},
            {"DesignPower", u(Quantity::Power, r.DesignPower)},
            {"DesignEfficiency", r.DesignEfficiency},
            {"Analysis", PointJson(r.DesignPoint, r.DesignPoint.Solved, u, false)},
            {"AnalysisWithoutCompressibility",
             PointJson(r.DesignPointIncompressible, r.DesignPointIncompressible.Solved, u, false)},
            {"AsDesigned", DesignCheckJson(r.DesignCheck, u)},
        };
    }
    if (r.EngineUsed) {
        doc["engine"] = {{"RatedPower", u(Quantity::Power, r.Motor.RatedPower)},
                         {"RatedRPM", r.Motor.RatedRpm},
                         {"GearRatio", r.Motor.GearRatio}};
        if (r.Mode != StudyMode::Fixed) {
            if (r.StaticPoint)
                doc["staticThrust"] = u(Quantity::Force, r.StaticPoint->Point.Thrust);
            doc["overSpeed"] = r.OverSpeed;
        }
    }
    if (r.Repitched) {
        doc["repitch"] = {{"Target", RepitchWord(r.Aim)},
                          {"RPM", r.RepitchRpm},
                          {"Found", r.Repitched->Found},
                          {"DeltaBeta", r.DeltaBeta * DegreesPerRadian}};
    }
    doc["mode"] = r.Mode == StudyMode::Sweep ? "sweep" : r.Mode == StudyMode::Engine ? "engine" : "fixed";
    if (r.Mode == StudyMode::Sweep)
        doc["topSpeed"] = u(Quantity::Airspeed, r.TopSpeed);
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const MatchedPoint& m : r.Points)
        points.push_back(PointJson(m.Point, m.Matched, u, true, m.EngineRpm));
    doc["points"] = std::move(points);
    return doc;
}

int WriteOut(const std::string& flag, const std::string& path, const std::string& data, std::ostream& err)
{
    const std::string problem = WriteFileAtomically(path, data);
    if (problem.empty())
        return ExitDesigned;
    err << ErrorDisplayText(flag + ": cannot write '" + Printable(path) + "': " + Printable(problem)) << '\n';
    return ExitCalculationFailed;
}

/// The flags a design file's performance settings stand for.
constexpr const char* PerformanceFlags[] = {"--engine",    "--rated-rpm", "--gear-ratio", "--clmax",      "--repitch",
                                            "--drag-rise", "--mcrit",     "--post-stall", "--stall-delay"};

/// The flags of the Noise tab's settings.
constexpr const char* NoiseSettingFlags[] = {"--observer", "--overflight", "--overflight-airspeed", "--harmonics"};

/// The section model's switches, each as typed.
struct ModelFlags {
    std::string DragRise, Mcrit, PostStall, StallDelay;
};

void AddModelFlags(CLI::App& app, ModelFlags& f)
{
    app.add_option("--drag-rise", f.DragRise,
                   "on (default) or off: wave drag above each section's critical Mach number")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--mcrit", f.Mcrit,
                   "one critical Mach number for every section, 0.3 to 1, with QPROP's drag rise "
                   "CD + 10 (M - Mcrit)^3; korn (default): each section's own from its thickness and lift")
        ->check(TextGiven());
    app.add_option("--post-stall", f.PostStall,
                   "lift and drag beyond the stall: viterna-corrigan (default) or hold (lift held at CLmax)")
        ->check(CLI::IsMember({"viterna-corrigan", "hold"}));
    app.add_option("--stall-delay", f.StallDelay,
                   "on or off (default): Snel's rotational lift gain on the inner blade beyond its stall")
        ->check(CLI::IsMember({"on", "off"}));
}

/// The model flags given, over the design file's settings.
void ApplyModelFlags(const ModelFlags& f, PerformanceSettings& settings)
{
    if (!f.DragRise.empty())
        settings.DragRise = f.DragRise == "on";
    if (!f.Mcrit.empty()) {
        if (f.Mcrit == "korn") {
            settings.Mcrit.reset();
        } else {
            const double m = FlagNumber("--mcrit", f.Mcrit);
            if (!(m >= SettingsMcritLow && m <= SettingsMcritHigh))
                throw BadInput{"--mcrit: '" + Printable(f.Mcrit) + "' must be a Mach number from " +
                               ExactNumber(SettingsMcritLow) + " to " + ExactNumber(SettingsMcritHigh) + ", or korn"};
            settings.Mcrit = m;
        }
    }
    if (!f.PostStall.empty())
        settings.PostStall = *ParsePostStall(f.PostStall);
    if (!f.StallDelay.empty())
        settings.StallDelay = f.StallDelay == "on";
}

}  // namespace

int RunAnalyzeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    DesignFlags flags;
    std::string format = "text", units = "us";
    std::string propPath, atAirspeed, atRpm, engineText, ratedPower, ratedRpm, gearRatio = "1";
    std::string density, viscosity, soundSpeed, clmaxText, clminText, hubText, repitch;
    std::string jsbsimPath, writePropPath, csvPath;
    std::vector<std::string> polarPaths;
    bool noCompressibility = false, noReynolds = false;

    CLI::App app{"Analyses a propeller off its design point: thrust, torque, power and efficiency from static to "
                 "top speed.",
                 "tarvex-analyze"};
    app.set_version_flag("--version", std::string("tarvex-analyze ") + TARVEX_VERSION);
    AddDesignFlags(app, flags);
    DesignFileFlags fileFlags;
    AddDesignFileFlags(app, fileFlags, false);
    app.add_option("--prop", propPath, "a QPROP propeller file to analyse instead of a design")->check(FileNameGiven());
    app.add_option("--polar", polarPaths, "XFOIL or XFLR5 polar file for the sections, one per Reynolds number")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(FileNameGiven());
    app.add_option("--at-airspeed", atAirspeed, "airspeed: a value, a list 0,60,120 or a range 0:200:10");
    app.add_option("--at-rpm", atRpm,
                   "propeller RPM: a value, a list or a range (fixed points), each " +
                       HelpRange(Quantity::None, RpmRange, true, RpmUnit));
    app.add_option("--engine", engineText, "engine at full throttle: torque (default), power or a table file")
        ->check(FileNameGiven());
    app.add_option("--rated-power", ratedPower,
                   "rated engine power, " + HelpRange(Quantity::Power, PowerRange, true) +
                       " (default: the design's cruise power)");
    app.add_option("--rated-rpm", ratedRpm,
                   "rated engine RPM, " + HelpRange(Quantity::None, RpmRange, true, RpmUnit) +
                       " (default: the design's cruise RPM)");
    app.add_option("--gear-ratio", gearRatio,
                   "engine RPM per propeller RPM, " + HelpRange(Quantity::None, GearRatioRange, false))
        ->capture_default_str();
    app.add_option("--density", density,
                   "air density, " + HelpRange(Quantity::Density, AirDensityRange, false) +
                       " (default: the design's air at --altitude)");
    app.add_option("--viscosity", viscosity,
                   "air viscosity, " + HelpRange(Quantity::Viscosity, AirViscosityRange, false));
    app.add_option("--speed-of-sound", soundSpeed,
                   "speed of sound, " + HelpRange(Quantity::Speed, SpeedOfSoundRange, false));
    app.add_flag("--no-compressibility", noCompressibility, "no Prandtl-Glauert factor on lift");
    app.add_flag("--no-reynolds-correction", noReynolds, "no Reynolds-number scaling of drag");
    ModelFlags modelFlags;
    AddModelFlags(app, modelFlags);
    app.add_option("--clmax", clmaxText, "stall lift coefficient (default 1.4)");
    app.add_option("--clmin", clminText, "negative stall lift coefficient (default -0.6)");
    app.add_option("--hub-radius", hubText,
                   "radius inside which nothing is counted, " +
                       HelpRange(Quantity::ShortLength, PropRadiusRange, false) +
                       " (default: a design's blade from the build sheet's hub end, a propeller file's from its "
                       "first station; 0 the whole designed blade)");
    app.add_option("--repitch", repitch,
                   "static-rpm=N or cruise-rpm=N: the blade-angle change that gives it; N " +
                       HelpRange(Quantity::None, RpmRange, true, RpmUnit));
    app.add_option("--format", format, "output: text, json or csv")
        ->check(CLI::IsMember({"text", "json", "csv"}))
        ->capture_default_str();
    app.add_option(
           "--units", units,
           "us or si, for what is read and written (default: the --input file's, else us); the design "
           "flags take tarvex-design's units, the analysis mph, lbf, ft\u00b7lbf, HP, in or km/h, N, N\u00b7m, kW, mm")
        ->check(CLI::IsMember({"us", "si"}))
        ->capture_default_str();
    app.add_option("--jsbsim", jsbsimPath, "also write a JSBSim propeller file")->check(FileNameGiven());
    app.add_option("--write-prop", writePropPath, "also write the blade as a QPROP propeller file")
        ->check(FileNameGiven());
    app.add_option("--csv", csvPath, "also write the table of points as a CSV file")->check(FileNameGiven());
    NoiseFlags noise;
    AddNoiseFlags(app, noise);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        app.exit(e, out, err);
        // --help or --version to a full disk has not answered.
        if (!out.flush()) {
            err << "write error\n";
            return ExitCalculationFailed;
        }
        return ExitDesigned;
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        return ExitBadInput;
    }

    if (const std::string problem = SameOutputFile({{"--save", fileFlags.SavePath},
                                                    {"--csv", csvPath},
                                                    {"--jsbsim", jsbsimPath},
                                                    {"--write-prop", writePropPath}});
        !problem.empty()) {
        err << TerminalText(problem) << '\n';
        return ExitBadInput;
    }

    const auto given = [&](const char* name) { return app.get_option(name)->count() > 0; };
    if (given("--units"))
        fileFlags.Units = units;
    if (propPath.empty()) {
        if (!ApplyDesignFile(app, fileFlags, flags, err))
            return ExitBadInput;
    } else {
        flags.Units = units == "si" ? UnitSystem::SI : UnitSystem::US;
    }
    const Shown u{flags.Units};
    // A value typed in the run's units, in the analysis' SI units.
    const auto typed = [&](Quantity q, double value) { return ToCoherentSI(q, value, flags.Units); };

    PerformanceStudy study;
    try {
        // The performance settings: the design file's, each replaced by its flag when given.
        PerformanceSettings settings;
        if (!fileFlags.InputPath.empty()) {
            try {
                settings = ReadPerformanceSettingsStrictly(fileFlags.Loaded.Performance);
                if (fileFlags.Loaded.Performance.contains("noise"))
                    noise.FromFile = ReadNoiseSettingsStrictly(fileFlags.Loaded.Performance);
            } catch (const PerformanceSettingsError& e) {
                throw BadInput{Printable(fileFlags.InputPath) + ": " + e.what()};
            }
        }
        if (given("--engine")) {
            if (engineText == "torque" || engineText == "power") {
                settings.EngineModel = engineText == "torque" ? EngineKind::ConstantTorque : EngineKind::ConstantPower;
                settings.EngineTable.clear();
            } else {
                // A table's power is in the run's units; kept with its folder, so that the
                // design file still finds it from elsewhere.
                settings.EngineModel = EngineKind::Table;
                std::error_code ec;
                const std::filesystem::path absolute = std::filesystem::absolute(engineText, ec);
                settings.EngineTable = ec ? engineText : absolute.string();
                settings.EngineTablePower = flags.Units;
            }
        }
        if (given("--rated-rpm"))
            settings.RatedRpm =
                RangedFlag("--rated-rpm", ratedRpm, Quantity::None, RpmRange, flags.Units, true, RpmUnit);
        if (given("--gear-ratio"))
            settings.GearRatio =
                RangedFlag("--gear-ratio", gearRatio, Quantity::None, GearRatioRange, flags.Units, false);
        if (given("--clmax"))
            settings.ClMax = FlagNumber("--clmax", clmaxText);
        if (given("--repitch")) {
            const auto target = ParseRepitchTarget(repitch);
            if (!target)
                throw BadInput{"--repitch: static-rpm=N or cruise-rpm=N"};
            settings.Aim = target->first;
            settings.RepitchRpm =
                RangedValue("--repitch", target->second, repitch, Quantity::None, RpmRange, flags.Units, true, RpmUnit);
        }
        ApplyModelFlags(modelFlags, settings);

        StudySettings st;
        try {
            ApplyPerformanceSettings(settings, EngineTableRows(settings, flags.Units), st);
        } catch (const FileFormatError& e) {
            throw BadInput{SettingSource(given("--engine"), "--engine", fileFlags.InputPath, "engineTable") + " " +
                           Printable(settings.EngineTable) + ": " + Printable(e.what())};
        }
        st.CLmin = clminText.empty() ? DefaultCLmin : FlagNumber("--clmin", clminText);
        st.StallLimitsGiven = given("--clmax") || given("--clmin");
        if (!(st.CLmin < st.CLmax) || st.CLmax <= 0 || st.CLmin >= 0 || st.CLmax > 4 || st.CLmin < -4)
            throw BadInput{"--clmax/--clmin: CLmax from 0 to 4, CLmin from -4 to 0"};
        st.Options.Compressibility = !noCompressibility;
        st.Options.ReynoldsCorrection = !noReynolds;
        if (!hubText.empty())
            st.HubRadius =
                RangedFlag("--hub-radius", hubText, Quantity::ShortLength, PropRadiusRange, flags.Units, false);
        if (!density.empty())
            st.Density = RangedFlag("--density", density, Quantity::Density, AirDensityRange, flags.Units, false);
        if (!viscosity.empty())
            st.Viscosity =
                RangedFlag("--viscosity", viscosity, Quantity::Viscosity, AirViscosityRange, flags.Units, false);
        if (!soundSpeed.empty())
            st.SpeedOfSound =
                RangedFlag("--speed-of-sound", soundSpeed, Quantity::Speed, SpeedOfSoundRange, flags.Units, false);
        if (!ratedPower.empty())
            st.RatedPower = RangedFlag("--rated-power", ratedPower, Quantity::Power, PowerRange, flags.Units, true);
        for (const std::string& path : polarPaths) {
            try {
                st.Polars.push_back(ReadPolarFile(ReadInputFile(path, "--polar")));
            } catch (const FileFormatError& e) {
                throw BadInput{"--polar " + Printable(path) + ": " + e.what()};
            }
        }
        CheckPolarFiles(polarPaths, st.Polars);
        if (!atAirspeed.empty()) {
            for (double v : ValueList("--at-airspeed", atAirspeed)) {
                if (!(v >= 0 && v <= 2000))
                    throw BadInput{std::string("--at-airspeed: airspeeds from 0 to 2000 ") +
                                   u.Name(Quantity::Airspeed)};
                st.Airspeeds.push_back(typed(Quantity::Airspeed, v));
            }
        }
        if (!atRpm.empty()) {
            for (double n : ValueList("--at-rpm", atRpm))
                st.Rpms.push_back(
                    RangedValue("--at-rpm", n, ExactNumber(n), Quantity::None, RpmRange, flags.Units, true, RpmUnit));
        }
        if (!st.Rpms.empty() && given("--engine"))
            throw BadInput{"--engine: fixed points (--at-rpm) take no engine"};
        if (st.Airspeeds.size() * std::max<std::size_t>(st.Rpms.size(), 1) > PointLimit)
            throw BadInput{"--at-airspeed/--at-rpm: more than " + std::to_string(PointLimit) + " points"};

        try {
            if (!propPath.empty()) {
                for (const char* f :
                     {"--blades", "--airfoil", "--planform", "--ratio", "--alpha", "--tip-speed", "--airspeed",
                      "--power", "--rpm", "--tip-loss", "--no-tip-loss", "--name", "--input", "--save"}) {
                    if (given(f))
                        throw BadInput{
                            std::string("--prop: a propeller file cannot be combined with the design flag ") + f};
                }
                QpropPropeller prop;
                try {
                    prop = ReadQpropPropeller(ReadInputFile(propPath, "--prop"));
                } catch (const FileFormatError& e) {
                    throw BadInput{"--prop " + Printable(propPath) + ": " + e.what()};
                }
                // The air of a propeller file: sea level unless an altitude is given.
                if (given("--altitude")) {
                    st.AltitudeFeet =
                        ToUS(Quantity::Altitude, FlagNumber("--altitude", flags.Texts.CruiseAltitude), flags.Units);
                    if (!(st.AltitudeFeet >= 0 && st.AltitudeFeet <= 40000))
                        throw BadInput{flags.Units == UnitSystem::US ? "--altitude: from 0 to 40000 feet"
                                                                     : "--altitude: from 0 to 12192 m"};
                }
                study = StudyPropeller(prop, st);
            } else {
                DesignInputTexts texts;
                DesignInputs inputs;
                std::ostringstream messages;
                if (!ReadDesignFlags(flags, texts, inputs, messages))
                    throw BadInput{messages.str().substr(0, messages.str().size() - 1)};
                // Kept before the design is tried, as tarvex-design keeps it: a design that fails
                // is worth keeping to mend.
                if (!fileFlags.SavePath.empty()) {
                    DesignDocument doc = fileFlags.Loaded;
                    doc.Texts = texts;
                    doc.Units = flags.Units;
                    if (std::any_of(std::begin(PerformanceFlags), std::end(PerformanceFlags), given))
                        WritePerformanceSettings(settings, doc.Performance);
                    if (std::any_of(std::begin(NoiseSettingFlags), std::end(NoiseSettingFlags), given)) {
                        acoustics::NoiseSettings kept;
                        try {
                            kept = ReadNoiseFlags(noise, flags.Units);
                        } catch (const std::invalid_argument& e) {
                            throw BadInput{e.what()};
                        }
                        kept.Overflight = given("--overflight") || given("--overflight-airspeed") ||
                                          (noise.FromFile && noise.FromFile->Overflight);
                        WriteNoiseSettings(kept, doc.Performance);
                    }
                    // A file that cannot be written is exit 3, as every other output.
                    const std::string problem = WriteDesignFile(fileFlags.SavePath, doc);
                    if (!problem.empty()) {
                        err << ErrorDisplayText(problem) << '\n';
                        return ExitCalculationFailed;
                    }
                }
                DesignResults results;
                const DesignOutcome outcome = ComputeDesign(inputs, results);
                if (outcome != DesignOutcome::Success) {
                    err << TerminalText(OutcomeMessage(outcome)) << '\n';
                    return ExitCalculationFailed;
                }
                study = StudyDesign(inputs, results, st);
            }
        } catch (const StudyError& e) {
            switch (e.Why) {
            case StudyError::Reason::NoAir: throw BadInput{"--altitude: the design's density law gives no air there"};
            case StudyError::Reason::NothingOutsideHub:
                throw BadInput{"--hub-radius: nothing of the blade lies outside it"};
            case StudyError::Reason::EngineNotRated:
                throw BadInput{st.Rpms.empty()
                                   ? "--rated-power and --rated-rpm: a propeller file needs them for the "
                                     "engine-matched points"
                                   : "--repitch: needs --rated-power and --rated-rpm with a propeller file"};
            case StudyError::Reason::CruiseAirspeedNeeded:
                throw BadInput{"--repitch cruise-rpm: give the cruise airspeed as one --at-airspeed value"};
            case StudyError::Reason::EmptyEngineTable:
                throw BadInput{SettingSource(given("--engine"), "--engine", fileFlags.InputPath, "engineTable") +
                               ": the table has no rows"};
            }
            throw BadInput{e.what()};
        }
    } catch (const BadInput& bad) {
        err << ErrorDisplayText(bad.Message) << '\n';
        return ExitBadInput;
    }

    // The results, then the files. With --noise, CSV output is the table of tones (the points
    // stay available through --csv FILE).
    const bool noiseAsked = noise.Noise || given("--observer") || given("--overflight");
    int noiseStatus = ExitDesigned;
    std::vector<PointResult> noisePoints;
    for (const MatchedPoint& m : study.Points)
        noisePoints.push_back(m.Point);
    if (noiseAsked) {
        // Refused before anything is written, as every other flag is.
        try {
            const acoustics::NoiseSettings settings = ReadNoiseFlags(noise, flags.Units);
            NoiseThickness(noise, 0);
            CheckToneCount(noisePoints.size(), settings);
        } catch (const std::invalid_argument& e) {
            err << ErrorDisplayText(e.what()) << '\n';
            return ExitBadInput;
        }
        if (given("--overflight") && !study.Designed && noise.OverflightAirspeed.empty()) {
            err << "--overflight: a propeller file needs --overflight-airspeed\n";
            return ExitBadInput;
        }
    }
    const auto writeNoise = [&](nlohmann::ordered_json* doc) {
        return WriteNoise(noise, flags.Units, format, study.Analysed,
                          study.Designed ? acoustics::AirfoilThicknessRatio(study.Inputs.Airfoil) : 0, study.Atmosphere,
                          study.Options, noisePoints, &study.Motor, study.Designed ? study.DesignSpeed : 0, doc, out,
                          err, study.DeltaBeta);
    };
    if (format == "json") {
        nlohmann::ordered_json doc = JsonDocument(study, u);
        if (noiseAsked && (noiseStatus = writeNoise(&doc)) == ExitBadInput)
            return ExitBadInput;
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else if (format == "csv" && noiseAsked) {
        if ((noiseStatus = writeNoise(nullptr)) == ExitBadInput)
            return ExitBadInput;
    } else if (format == "csv") {
        out << StudyCsv(study, flags.Units);
    } else {
        WriteText(out, study, u);
        if (noiseAsked && (noiseStatus = writeNoise(nullptr)) == ExitBadInput)
            return ExitBadInput;
    }
    out.flush();
    if (!out) {
        err << "write error\n";
        return ExitCalculationFailed;
    }

    int status = noiseStatus;
    if (!csvPath.empty())
        status = std::max(status, WriteOut("--csv", csvPath, StudyCsv(study, flags.Units), err));
    if (!writePropPath.empty())
        status = std::max(status, WriteOut("--write-prop", writePropPath, StudyQprop(study, flags.Units), err));
    if (!jsbsimPath.empty()) {
        bool complete = true;
        // A designed propeller's inertia from its carved sections, in birch.
        const auto carved = study.Designed ? structure::DesignInertia(study.Inputs, study.Results,
                                                                      *structure::FindWood(structure::DefaultWood))
                                           : std::nullopt;
        status = std::max(
            status, WriteOut("--jsbsim", jsbsimPath, StudyJsbsim(study, &complete, carved ? &*carved : nullptr), err));
        if (!complete) {
            err << "--jsbsim: some advance ratios had no solution and are left out of the tables\n";
            status = ExitCalculationFailed;
        }
    }

    if (!std::all_of(study.Points.begin(), study.Points.end(), [](const MatchedPoint& m) { return m.Matched; })) {
        err << "no solution at some operating points\n";
        status = ExitCalculationFailed;
    }
    if (study.Repitched && !study.Repitched->Found) {
        err << SettingSource(given("--repitch"), "--repitch", fileFlags.InputPath, "repitchTarget")
            << ": no blade-angle change within 15 degrees gives " << Fixed(study.RepitchRpm, 0) << " RPM\n";
        status = ExitCalculationFailed;
    }
    return status;
}

}  // namespace tarvex::cli
