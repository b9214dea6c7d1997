#include "AnalyzeCommand.h"

#include "AirfoilData.h"
#include "AtomicFile.h"
#include "BladeAnalysis.h"
#include "CliText.h"
#include "DesignCalculation.h"
#include "DesignCommand.h"
#include "DesignDocument.h"
#include "DesignFileFlags.h"
#include "DesignFlags.h"
#include "Engine.h"
#include "Exports.h"
#include "NumberFormat.h"
#include "PropFiles.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

namespace tarvex::cli {

namespace {

using namespace tarvex::analysis;

constexpr double Pi = 3.141592653589793;
constexpr double WattsPerHp = unit_definitions::WattsPerHorsepower;
constexpr double NewtonsPerPound = unit_definitions::NewtonsPerPoundForce;
using unit_definitions::MetresPerSecondPerMph;
using unit_definitions::NewtonMetresPerFootPound;
constexpr int SweepPoints = 41;

/// Bad input: the message names the flag or the file line.
struct BadInput {
    std::string Message;
};

/// What the user reads and writes: US (mph, lb, ft lb, hp, in, slug/ft^3) or SI.
struct Units {
    bool Us = true;
    double Speed() const { return Us ? MetresPerSecondPerMph : 1; }
    double Force() const { return Us ? NewtonsPerPound : 1; }
    double Torque() const { return Us ? NewtonMetresPerFootPound : 1; }
    double Power() const { return Us ? WattsPerHp : 1; }
    double Length() const { return Us ? 0.0254 : 1; }
    double Density() const { return Us ? KgPerM3PerSlugPerFt3 : 1; }
    double Viscosity() const { return Us ? PaSecondsPerSlugPerFootSecond : 1; }
    double SoundSpeed() const { return Us ? MetresPerFoot : 1; }
    const char* SpeedName() const { return Us ? "mph" : "m/s"; }
    const char* ForceName() const { return Us ? "lb" : "N"; }
    const char* TorqueName() const { return Us ? "ft lb" : "N m"; }
    const char* PowerName() const { return Us ? "hp" : "W"; }
    const char* LengthName() const { return Us ? "in" : "m"; }
    const char* DensityName() const { return Us ? "slug/ft^3" : "kg/m^3"; }
    const char* ViscosityName() const { return Us ? "slug/(ft s)" : "kg/(m s)"; }
    const char* SoundSpeedName() const { return Us ? "ft/s" : "m/s"; }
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

double PositiveFlag(const std::string& flag, const std::string& text)
{
    const double v = FlagNumber(flag, text);
    if (!(v > 0))
        throw BadInput{flag + ": '" + Printable(text) + "' must be above 0"};
    return v;
}

/// A value, a list "0,60,120" or a range "first:last:step" (both ends included).
std::vector<double> ValueList(const std::string& flag, const std::string& text)
{
    std::vector<double> values;
    if (text.find(':') != std::string::npos) {
        std::vector<std::string> parts;
        std::stringstream ss(text);
        for (std::string part; std::getline(ss, part, ':');)
            parts.push_back(part);
        if (parts.size() != 3)
            throw BadInput{flag + ": a range is first:last:step, as 0:200:10"};
        const double first = FlagNumber(flag, parts[0]), last = FlagNumber(flag, parts[1]),
                     step = FlagNumber(flag, parts[2]);
        if (!(step > 0) || last < first)
            throw BadInput{flag + ": a range needs a step above 0 and its last value at or above its first"};
        const double count = std::floor((last - first) / step + 1e-9) + 1;
        if (count > 10000)
            throw BadInput{flag + ": more than 10000 values"};
        for (int i = 0; i < static_cast<int>(count); ++i)
            values.push_back(first + step * i);
    } else {
        std::stringstream ss(text);
        for (std::string part; std::getline(ss, part, ',');)
            values.push_back(FlagNumber(flag, part));
        if (values.empty() || values.size() > 10000)
            throw BadInput{flag + ": give one value, a list as 0,60,120 or a range as 0:200:10"};
    }
    return values;
}

std::string ReadWholeFile(const std::string& path, const std::string& flag)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw BadInput{flag + ": cannot read '" + Printable(path) + "'"};
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        throw BadInput{flag + ": cannot read '" + Printable(path) + "'"};
    std::string text = s.str();
    if (text.size() > (8u << 20))
        throw BadInput{flag + ": '" + Printable(path) + "' is larger than 8 MB"};
    return text;
}

/// Engine RPM and power rows of a table file, power in the user's units.
std::vector<std::pair<double, double>> EngineTableFile(const std::string& path, double wattsPerPowerUnit)
{
    const std::string text = ReadWholeFile(path, "--engine");
    try {
        return ReadEngineTable(text, wattsPerPowerUnit);
    } catch (const FileFormatError& e) {
        throw BadInput{"--engine " + Printable(path) + ": " + Printable(e.what())};
    }
}

struct Run {
    Units U;
    bool Designed = false;
    DesignInputTexts Texts;
    DesignInputs Inputs;
    DesignResults Results;
    std::optional<QpropPropeller> Prop;
    Blade Analysed;
    Air Atmosphere;
    ModelOptions Options;
    Engine Motor;
    bool HaveEngine = false;
    double CLmin = DefaultCLmin, CLmax = DefaultCLmax;
    double DeltaBeta = 0;
    std::optional<RepitchResult> Repitched;
    std::string RepitchKind;
    double RepitchTarget = 0;
    std::string Mode;  // "fixed", "engine", "sweep"
    std::vector<PointResult> Points;
    std::vector<bool> Matched;
    double DesignSpeed = 0, DesignRpm = 0;  // SI, design runs only
    PointResult AtDesign, AtDesignIncompressible;
    double ZeroThrustSpeed = 0;
};

nlohmann::ordered_json StationJson(const StationResult& s, const Units& u)
{
    return {{"Radius", s.Radius / u.Length()},
            {"AlphaDegrees", s.AlphaRad * 180 / Pi},
            {"CL", s.CL},
            {"CD", s.CD},
            {"Reynolds", s.Reynolds},
            {"Mach", s.Mach},
            {"Circulation", s.Circulation},
            {"ThrustPerSpan", s.ThrustPerSpan / u.Force() * u.Length()},
            {"TorquePerSpan", s.TorquePerSpan / u.Torque() * u.Length()},
            {"TipLossFactor", s.TipLossFactor},
            {"Stalled", s.Stalled}};
}

nlohmann::ordered_json PointJson(const PointResult& p, const Units& u, bool withStations)
{
    nlohmann::ordered_json j = {{"Solved", p.Solved}, {"Airspeed", p.Airspeed / u.Speed()}, {"RPM", p.Rpm}};
    if (!p.Solved)
        return j;
    j["Thrust"] = p.Thrust / u.Force();
    j["Torque"] = p.Torque / u.Torque();
    j["Power"] = p.Power / u.Power();
    j["Efficiency"] = p.Efficiency;
    j["AdvanceRatio"] = p.AdvanceRatio;
    j["CT"] = p.CT;
    j["CP"] = p.CP;
    j["TipMach"] = p.TipMach;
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

void WriteText(std::ostream& out, const Run& r)
{
    const Units& u = r.U;
    const Blade& b = r.Analysed;
    out << "Propeller      " << Printable(b.Name) << ", " << b.BladeCount << " blades, diameter "
        << Fixed(2 * b.TipRadius / u.Length(), u.Us ? 1 : 4) << ' ' << u.LengthName() << '\n';
    out << "Air            density " << FormatFloat("0.000000", r.Atmosphere.Density / u.Density()) << ' '
        << u.DensityName() << ", viscosity " << Scientific(r.Atmosphere.Viscosity / u.Viscosity()) << ' '
        << u.ViscosityName() << ", speed of sound " << Fixed(r.Atmosphere.SpeedOfSound / u.SoundSpeed(), 1) << ' '
        << u.SoundSpeedName() << '\n';
    out << "Model          compressibility " << (r.Options.Compressibility ? "on" : "off") << ", Reynolds correction "
        << (r.Options.ReynoldsCorrection ? "on" : "off") << '\n';
    if (r.Designed) {
        const double hp = r.Results.PowerAbsorbed * NewtonMetresPerFootPound / u.Power();
        out << "Design point   " << Fixed(u.Us ? r.Inputs.CruiseAirspeed : r.DesignSpeed, 1) << ' ' << u.SpeedName()
            << ", " << Fixed(r.DesignRpm, 0) << " RPM: the design gives thrust "
            << Fixed(r.Results.ThrustTotal * NewtonsPerPound / u.Force(), 1) << ' ' << u.ForceName() << ", power "
            << Fixed(hp, 1) << ' ' << u.PowerName() << ", efficiency " << Fixed(r.Results.Efficiency * 100, 1)
            << " %\n";
        const auto line = [&](const char* label, const PointResult& p) {
            out << "               " << label;
            if (!p.Solved) {
                out << "no solution\n";
                return;
            }
            out << "thrust " << Fixed(p.Thrust / u.Force(), 1) << ' ' << u.ForceName() << ", power "
                << Fixed(p.Power / u.Power(), 1) << ' ' << u.PowerName() << ", efficiency "
                << Fixed(p.Efficiency * 100, 1) << " %, tip Mach " << Fixed(p.TipMach, 3) << '\n';
        };
        line("analysis with compressibility:    ", r.AtDesign);
        line("analysis without compressibility: ", r.AtDesignIncompressible);
    }
    if (r.Repitched) {
        out << "Re-pitch       " << r.RepitchKind << ' ' << Fixed(r.RepitchTarget, 0) << ": ";
        if (r.Repitched->Found)
            out << "every blade angle " << (r.DeltaBeta >= 0 ? "+" : "") << Fixed(r.DeltaBeta * 180 / Pi, 3)
                << " deg\n";
        else
            out << "no blade-angle change within 15 degrees reaches it\n";
    }
    if (r.Mode == "sweep" && r.ZeroThrustSpeed > 0 && !r.Points.empty() && r.Matched.back()) {
        const PointResult& top = r.Points.back();
        out << "Top speed      " << Fixed(r.ZeroThrustSpeed / u.Speed(), 1) << ' ' << u.SpeedName() << " ("
            << (top.Thrust <= 1e-6 * r.Points.front().Thrust ? "thrust falls to zero" : "tip Mach number limit")
            << "), helical tip Mach " << Fixed(top.TipMach, 3)
            << (top.TipMach > 0.85 ? " - above 0.85: expect noise and a loss of efficiency" : "") << '\n';
    }
    if (r.HaveEngine && r.Mode != "fixed") {
        for (std::size_t i = 0; i < r.Points.size(); ++i) {
            if (r.Points[i].Airspeed == 0 && r.Matched[i]) {
                out << "Static         thrust " << Fixed(r.Points[i].Thrust / u.Force(), 1) << ' ' << u.ForceName()
                    << " at " << Fixed(r.Points[i].Rpm, 0) << " RPM\n";
                break;
            }
        }
        double overspeed = 0;
        for (std::size_t i = 0; i < r.Points.size(); ++i) {
            if (r.Matched[i])
                overspeed = std::max(overspeed, r.Points[i].Rpm * r.Motor.GearRatio - r.Motor.RatedRpm);
        }
        if (overspeed > 0)
            out << "Over-speed     up to " << Fixed(overspeed, 0) << " RPM beyond the rated "
                << Fixed(r.Motor.RatedRpm, 0) << " RPM\n";
    }
    out << '\n';
    const std::size_t w = 11;
    out << Column("Airspeed", w) << Column("RPM", w) << Column("Thrust", w) << Column("Torque", w) << Column("Power", w)
        << Column("Eff", w) << Column("J", w) << Column("CT", w) << Column("CP", w) << Column("TipMach", w)
        << Column("Stalled", w) << '\n';
    out << Column(u.SpeedName(), w) << Column("", w) << Column(u.ForceName(), w) << Column(u.TorqueName(), w)
        << Column(u.PowerName(), w) << Column("%", w) << '\n';
    for (std::size_t i = 0; i < r.Points.size(); ++i) {
        const PointResult& p = r.Points[i];
        out << Column(Fixed(p.Airspeed / u.Speed(), 1), w);
        if (!p.Solved || !r.Matched[i]) {
            out << "   no solution at this point\n";
            continue;
        }
        out << Column(Fixed(p.Rpm, 0), w) << Column(Fixed(p.Thrust / u.Force(), 1), w)
            << Column(Fixed(p.Torque / u.Torque(), 1), w) << Column(Fixed(p.Power / u.Power(), 1), w)
            << Column(Fixed(p.Efficiency * 100, 1), w) << Column(Fixed(p.AdvanceRatio, 4), w)
            << Column(Fixed(p.CT, 5), w) << Column(Fixed(p.CP, 5), w) << Column(Fixed(p.TipMach, 3), w)
            << Column(std::to_string(p.StalledElements), w) << '\n';
    }
    if (r.Points.size() == 1 && r.Points[0].Solved) {
        out << '\n'
            << Column("Radius", w) << Column("Alpha", w) << Column("CL", w) << Column("CD", w) << Column("Re", w)
            << Column("Mach", w) << Column("Thrust/span", 13) << Column("Torque/span", 13) << Column("Stalled", w)
            << '\n';
        out << Column(u.LengthName(), w) << Column("deg", w) << Column("", w * 4)
            << Column(std::string(u.ForceName()) + "/" + u.LengthName(), 13)
            << Column(std::string(u.TorqueName()) + "/" + u.LengthName(), 13) << '\n';
        for (const StationResult& s : r.Points[0].Stations) {
            out << Column(Fixed(s.Radius / u.Length(), u.Us ? 2 : 4), w) << Column(Fixed(s.AlphaRad * 180 / Pi, 2), w)
                << Column(Fixed(s.CL, 4), w) << Column(Fixed(s.CD, 5), w) << Column(Fixed(s.Reynolds, 0), w)
                << Column(Fixed(s.Mach, 3), w) << Column(Fixed(s.ThrustPerSpan / u.Force() * u.Length(), 3), 13)
                << Column(Fixed(s.TorquePerSpan / u.Torque() * u.Length(), 3), 13) << Column(s.Stalled ? "yes" : "", w)
                << '\n';
        }
    }
}

std::string CsvText(const Run& r)
{
    const Units& u = r.U;
    std::ostringstream out;
    out << "Solved,Airspeed_" << u.SpeedName() << ",RPM,Thrust_" << u.ForceName() << ",Torque_" << u.TorqueName()
        << ",Power_" << u.PowerName() << ",Efficiency,AdvanceRatio,CT,CP,TipMach,StalledElements\n";
    for (std::size_t i = 0; i < r.Points.size(); ++i) {
        const PointResult& p = r.Points[i];
        const bool ok = p.Solved && r.Matched[i];
        out << (ok ? "true" : "false") << ',' << ExactNumber(p.Airspeed / u.Speed());
        if (!ok) {
            out << ",,,,,,,,,,\n";
            continue;
        }
        out << ',' << ExactNumber(p.Rpm) << ',' << ExactNumber(p.Thrust / u.Force()) << ','
            << ExactNumber(p.Torque / u.Torque()) << ',' << ExactNumber(p.Power / u.Power()) << ','
            << ExactNumber(p.Efficiency) << ',' << ExactNumber(p.AdvanceRatio) << ',' << ExactNumber(p.CT) << ','
            << ExactNumber(p.CP) << ',' << ExactNumber(p.TipMach) << ',' << p.StalledElements << '\n';
    }
    std::string text = out.str();
    for (char& c : text) {
        if (c == ' ')
            c = '_';  // "ft lb" as one word in a header
    }
    return text;
}

nlohmann::ordered_json JsonDocument(const Run& r)
{
    const Units& u = r.U;
    nlohmann::ordered_json doc;
    doc["units"] = {{"Airspeed", u.SpeedName()},
                    {"RPM", "1/min"},
                    {"Thrust", u.ForceName()},
                    {"Torque", u.TorqueName()},
                    {"Power", u.PowerName()},
                    {"Length", u.LengthName()},
                    {"Density", u.DensityName()},
                    {"Viscosity", u.ViscosityName()},
                    {"SpeedOfSound", u.SoundSpeedName()},
                    {"Angles", "deg"}};
    doc["propeller"] = {{"Name", r.Analysed.Name},
                        {"Blades", r.Analysed.BladeCount},
                        {"Diameter", 2 * r.Analysed.TipRadius / u.Length()},
                        {"Elements", r.Analysed.Elements.size()}};
    doc["air"] = {{"Density", r.Atmosphere.Density / u.Density()},
                  {"Viscosity", r.Atmosphere.Viscosity / u.Viscosity()},
                  {"SpeedOfSound", r.Atmosphere.SpeedOfSound / u.SoundSpeed()}};
    doc["model"] = {{"Compressibility", r.Options.Compressibility},
                    {"ReynoldsCorrection", r.Options.ReynoldsCorrection}};
    if (r.Designed) {
        doc["designPoint"] = {
            {"Airspeed", u.Us ? r.Inputs.CruiseAirspeed : r.DesignSpeed},
            {"RPM", r.DesignRpm},
            {"DesignThrust", r.Results.ThrustTotal * NewtonsPerPound / u.Force()},
            {"DesignPower", r.Results.PowerAbsorbed * NewtonMetresPerFootPound / u.Power()},
            {"DesignEfficiency", r.Results.Efficiency},
            {"Analysis", PointJson(r.AtDesign, u, false)},
            {"AnalysisWithoutCompressibility", PointJson(r.AtDesignIncompressible, u, false)},
        };
    }
    if (r.HaveEngine) {
        doc["engine"] = {{"RatedPower", r.Motor.RatedPower / u.Power()},
                         {"RatedRPM", r.Motor.RatedRpm},
                         {"GearRatio", r.Motor.GearRatio}};
    }
    if (r.Repitched) {
        doc["repitch"] = {{"Target", r.RepitchKind},
                          {"RPM", r.RepitchTarget},
                          {"Found", r.Repitched->Found},
                          {"DeltaBeta", r.DeltaBeta * 180 / Pi}};
    }
    doc["mode"] = r.Mode;
    if (r.Mode == "sweep")
        doc["topSpeed"] = r.ZeroThrustSpeed / u.Speed();
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < r.Points.size(); ++i) {
        nlohmann::ordered_json p = PointJson(r.Points[i], u, true);
        if (!r.Matched[i])
            p["Solved"] = false;
        points.push_back(std::move(p));
    }
    doc["points"] = std::move(points);
    return doc;
}

/// The blade as a QPROP propeller file describes it: stations with their own polars.
QpropPropeller BladeAsQprop(const Run& r)
{
    if (!r.Prop)
        return DesignAsQprop(r.Inputs, r.Results, r.Atmosphere, r.CLmin, r.CLmax, r.DeltaBeta);
    QpropPropeller q = *r.Prop;
    for (QpropPropeller::Station& s : q.Stations)
        s.BetaRad += r.DeltaBeta;
    return q;
}

int WriteOut(const std::string& flag, const std::string& path, const std::string& data, std::ostream& err)
{
    const std::string problem = WriteFileAtomically(path, data);
    if (problem.empty())
        return ExitDesigned;
    err << ErrorDisplayText(flag + ": cannot write '" + Printable(path) + "': " + Printable(problem)) << '\n';
    return ExitCalculationFailed;
}

/// The performance settings a design file keeps, each standing for the flag it is written from.
struct PerformanceKey {
    const char* Key;
    const char* Flag;
    bool Number;
};
constexpr std::array<PerformanceKey, 5> PerformanceKeys = {{
    {"engineModel", "--engine", false},
    {"ratedRPM", "--rated-rpm", true},
    {"gearRatio", "--gear-ratio", true},
    {"clMax", "--clmax", true},
    {"repitchTarget", "--repitch", false},
}};

std::string JsonKindName(const nlohmann::ordered_json& value)
{
    return value.is_string() ? "a text" : value.is_number() ? "a number" : std::string(value.type_name());
}

/// The text of each performance setting of a design file whose flag was not given, for that
/// flag to read as if it had been typed. The engine model "table" stands for its file.
void TakePerformanceSettings(const DesignFileFlags& fileFlags, const std::function<bool(const char*)>& given,
                             const std::function<std::string&(const char*)>& flagText, bool& tableInHp)
{
    const nlohmann::ordered_json& settings = fileFlags.Loaded.Performance;
    const auto problem = [&](const std::string& key, const std::string& what) {
        return BadInput{Printable(fileFlags.InputPath) + ": key \"performance." + key + "\": " + what};
    };
    for (const PerformanceKey& k : PerformanceKeys) {
        const auto found = settings.find(k.Key);
        if (found == settings.end() || given(k.Flag))
            continue;
        if (k.Number) {
            if (!found->is_number())
                throw problem(k.Key, "expected a number, found " + JsonKindName(*found) + ".");
            flagText(k.Flag) = ExactNumber(found->get<double>());
            continue;
        }
        if (!found->is_string())
            throw problem(k.Key, "expected a text, found " + JsonKindName(*found) + ".");
        std::string text = found->get<std::string>();
        if (k.Key == std::string_view("engineModel") && text == "table") {
            const auto table = settings.find("engineTable");
            if (table == settings.end() || !table->is_string())
                throw problem("engineTable", "the table engine needs the text of its file.");
            text = table->get<std::string>();
            // The unit its power column was chosen in, which need not be this run's.
            const auto power = settings.find("engineTablePower");
            if (power != settings.end()) {
                if (!power->is_string() || (*power != "hp" && *power != "W"))
                    throw problem("engineTablePower", "expected \"hp\" or \"W\".");
                tableInHp = *power == "hp";
            }
        }
        flagText(k.Flag) = text;
    }
}

/// The design file --save writes: the design's inputs, and the performance settings the
/// command line gave over those the --input file had.
DesignDocument SavedDocument(const DesignFileFlags& fileFlags, const DesignInputTexts& texts, UnitSystem units,
                             const std::function<bool(const char*)>& given,
                             const std::function<std::string&(const char*)>& flagText, bool tableInHp)
{
    DesignDocument doc = fileFlags.Loaded;
    doc.Texts = texts;
    doc.Units = units;
    for (const PerformanceKey& k : PerformanceKeys) {
        if (!given(k.Flag))
            continue;
        const std::string& text = flagText(k.Flag);
        if (k.Number) {
            doc.Performance[k.Key] = FlagNumber(k.Flag, text);
        } else if (k.Key == std::string_view("engineModel") && text != "torque" && text != "power") {
            doc.Performance[k.Key] = "table";
            doc.Performance["engineTable"] = std::filesystem::absolute(text).string();
            doc.Performance["engineTablePower"] = tableInHp ? "hp" : "W";
        } else {
            doc.Performance[k.Key] = text;
            if (k.Key == std::string_view("engineModel")) {
                doc.Performance.erase("engineTable");
                doc.Performance.erase("engineTablePower");
            }
        }
    }
    return doc;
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
    app.add_option("--prop", propPath, "a QPROP propeller file to analyse instead of a design");
    app.add_option("--polar", polarPaths, "XFOIL or XFLR5 polar file for the sections, one per Reynolds number")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--at-airspeed", atAirspeed, "airspeed: a value, a list 0,60,120 or a range 0:200:10");
    app.add_option("--at-rpm", atRpm, "propeller RPM: a value, a list or a range (fixed points)");
    app.add_option("--engine", engineText, "engine at full throttle: torque (default), power or a table file");
    app.add_option("--rated-power", ratedPower, "rated engine power (default: the design's cruise power)");
    app.add_option("--rated-rpm", ratedRpm, "rated engine RPM (default: the design's cruise RPM)");
    app.add_option("--gear-ratio", gearRatio, "engine RPM per propeller RPM")->capture_default_str();
    app.add_option("--density", density, "air density (default: the design's air at --altitude)");
    app.add_option("--viscosity", viscosity, "air viscosity");
    app.add_option("--speed-of-sound", soundSpeed, "speed of sound");
    app.add_flag("--no-compressibility", noCompressibility, "no Prandtl-Glauert factor on lift");
    app.add_flag("--no-reynolds-correction", noReynolds, "no Reynolds-number scaling of drag");
    app.add_option("--clmax", clmaxText, "stall lift coefficient (default 1.4)");
    app.add_option("--clmin", clminText, "negative stall lift coefficient (default -0.6)");
    app.add_option("--hub-radius", hubText, "radius inside which nothing is counted");
    app.add_option("--repitch", repitch, "static-rpm=N or cruise-rpm=N: the blade-angle change that gives it");
    app.add_option("--format", format, "output: text, json or csv")
        ->check(CLI::IsMember({"text", "json", "csv"}))
        ->capture_default_str();
    app.add_option("--units", units,
                   "us or si, for what is read and written (default: the --input file's, else us); the design "
                   "flags take tarvex-design's units, the analysis mph, lb, ft lb, hp, in or m/s, N, N m, W, m")
        ->check(CLI::IsMember({"us", "si"}))
        ->capture_default_str();
    app.add_option("--jsbsim", jsbsimPath, "also write a JSBSim propeller file");
    app.add_option("--write-prop", writePropPath, "also write the blade as a QPROP propeller file");
    app.add_option("--csv", csvPath, "also write the table of points as a CSV file");

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        return ExitBadInput;
    }

    Run r;
    const auto given = [&](const char* name) { return app.get_option(name)->count() > 0; };
    // The texts of the flags a design file may stand in for.
    const auto flagText = [&](const char* flag) -> std::string& {
        const std::string_view f = flag;
        return f == "--engine" ? engineText : f == "--rated-rpm" ? ratedRpm : f == "--gear-ratio" ? gearRatio
                                          : f == "--clmax"       ? clmaxText
                                                                 : repitch;
    };
    if (given("--units"))
        fileFlags.Units = units;
    if (propPath.empty()) {
        if (!ApplyDesignFile(app, fileFlags, flags, err))
            return ExitBadInput;
    } else {
        flags.Units = units == "si" ? UnitSystem::SI : UnitSystem::US;
    }
    r.U.Us = flags.Units == UnitSystem::US;
    const Units& u = r.U;
    // A table engine's power column is in the run's units unless its design file says otherwise.
    bool tableInHp = u.Us;
    try {
        if (!fileFlags.InputPath.empty())
            TakePerformanceSettings(fileFlags, given, flagText, tableInHp);
        // The propeller.
        if (!propPath.empty()) {
            for (const char* f : {"--blades", "--airfoil", "--planform", "--ratio", "--alpha", "--tip-speed",
                                  "--airspeed", "--power", "--rpm", "--tip-loss", "--no-tip-loss", "--name",
                                  "--input", "--save"}) {
                if (given(f))
                    throw BadInput{std::string("--prop: a propeller file cannot be combined with the design flag ") +
                                   f};
            }
            const std::string text = ReadWholeFile(propPath, "--prop");
            try {
                r.Prop = ReadQpropPropeller(text);
            } catch (const FileFormatError& e) {
                throw BadInput{"--prop " + Printable(propPath) + ": " + e.what()};
            }
        } else {
            std::ostringstream messages;
            if (!ReadDesignFlags(flags, r.Texts, r.Inputs, messages))
                throw BadInput{messages.str().substr(0, messages.str().size() - 1)};
            // Kept before the design is tried, as tarvex-design keeps it: a design that fails
            // is worth keeping to mend.
            if (!fileFlags.SavePath.empty()) {
                const std::string problem = WriteDesignFile(
                    fileFlags.SavePath, SavedDocument(fileFlags, r.Texts, flags.Units, given, flagText, tableInHp));
                if (!problem.empty())
                    throw BadInput{problem};
            }
            const DesignOutcome outcome = ComputeDesign(r.Inputs, r.Results);
            if (outcome != DesignOutcome::Success) {
                err << TerminalText(OutcomeMessage(outcome)) << '\n';
                return ExitCalculationFailed;
            }
            r.Designed = true;
        }

        // The air: the design's at its altitude (sea level for a propeller file unless an
        // altitude is given), each property replaceable.
        double altitude = 0;
        if (r.Designed) {
            altitude = r.Inputs.CruiseAltitude;
        } else if (given("--altitude")) {
            altitude = ToUS(Quantity::Altitude, FlagNumber("--altitude", flags.Texts.CruiseAltitude), flags.Units);
            if (altitude < 0 || altitude > 40000)
                throw BadInput{u.Us ? "--altitude: from 0 to 40000 feet" : "--altitude: from 0 to 12192 m"};
        }
        r.Atmosphere = DesignAir(altitude);
        if (!density.empty())
            r.Atmosphere.Density = PositiveFlag("--density", density) * u.Density();
        if (!viscosity.empty())
            r.Atmosphere.Viscosity = PositiveFlag("--viscosity", viscosity) * u.Viscosity();
        if (!soundSpeed.empty())
            r.Atmosphere.SpeedOfSound = PositiveFlag("--speed-of-sound", soundSpeed) * u.SoundSpeed();
        if (!(r.Atmosphere.Density > 0))
            throw BadInput{"--altitude: the design's density law gives no air there"};
        r.Options.Compressibility = !noCompressibility;
        r.Options.ReynoldsCorrection = !noReynolds;

        const double clmax = clmaxText.empty() ? DefaultCLmax : FlagNumber("--clmax", clmaxText);
        const double clmin = clminText.empty() ? DefaultCLmin : FlagNumber("--clmin", clminText);
        if (!(clmin < clmax) || clmax <= 0 || clmin >= 0 || clmax > 4 || clmin < -4)
            throw BadInput{"--clmax/--clmin: CLmax from 0 to 4, CLmin from -4 to 0"};
        r.CLmin = clmin;
        r.CLmax = clmax;
        const double hub = hubText.empty() ? 0 : FlagNumber("--hub-radius", hubText) * u.Length();
        if (hub < 0)
            throw BadInput{"--hub-radius: must not be negative"};

        if (r.Designed) {
            r.Analysed =
                BladeFromDesign(r.Inputs, r.Results, clmin, clmax, r.Atmosphere.Density, r.Atmosphere.Viscosity, hub);
        } else {
            if (!clmaxText.empty() || !clminText.empty()) {
                for (QpropPropeller::Station& s : r.Prop->Stations) {
                    s.Polar.CLmax = clmax;
                    s.Polar.CLmin = clmin;
                }
            }
            r.Analysed = QpropBlade(*r.Prop, hub);
        }
        if (r.Analysed.Elements.empty())
            throw BadInput{"--hub-radius: nothing of the blade lies outside it"};
        if (!polarPaths.empty()) {
            std::vector<PolarTable> tables;
            for (const std::string& path : polarPaths) {
                try {
                    tables.push_back(ReadPolarFile(ReadWholeFile(path, "--polar")));
                } catch (const FileFormatError& e) {
                    throw BadInput{"--polar " + Printable(path) + ": " + e.what()};
                }
            }
            const auto tabulated = std::make_shared<TabulatedPolar>(std::move(tables));
            for (BladeElement& e : r.Analysed.Elements)
                e.Polar = tabulated;
        }

        // The engine.
        r.Motor.GearRatio = PositiveFlag("--gear-ratio", gearRatio);
        const bool engineRated = !ratedPower.empty() || r.Designed;
        if (!ratedPower.empty())
            r.Motor.RatedPower = PositiveFlag("--rated-power", ratedPower) * u.Power();
        else if (r.Designed)
            r.Motor.RatedPower = r.Inputs.CruisePower * WattsPerHp;
        if (!ratedRpm.empty())
            r.Motor.RatedRpm = PositiveFlag("--rated-rpm", ratedRpm);
        else if (r.Designed)
            r.Motor.RatedRpm = r.Inputs.CruiseRPM;
        if (engineText.empty() || engineText == "torque") {
            r.Motor.Kind = EngineKind::ConstantTorque;
        } else if (engineText == "power") {
            r.Motor.Kind = EngineKind::ConstantPower;
        } else {
            r.Motor.Kind = EngineKind::Table;
            r.Motor.Table = EngineTableFile(engineText, tableInHp ? WattsPerHp : 1.0);
            if (r.Motor.RatedRpm <= 0)
                r.Motor.RatedRpm = r.Motor.Table.back().first;
            if (r.Motor.RatedPower <= 0)
                r.Motor.RatedPower = r.Motor.Table.back().second;
        }
        const bool engineReady = r.Motor.Kind == EngineKind::Table || (engineRated && r.Motor.RatedRpm > 0);

        if (r.Designed) {
            // The design's own airspeed factor, so that the design point is the design's.
            r.DesignSpeed = 1.466 * r.Inputs.CruiseAirspeed * MetresPerFoot;
            r.DesignRpm = r.Inputs.CruiseRPM;
        }

        // The operating points.
        std::vector<double> speeds, rpms;
        if (!atAirspeed.empty()) {
            for (double v : ValueList("--at-airspeed", atAirspeed)) {
                if (v < 0 || v > 2000)
                    throw BadInput{"--at-airspeed: airspeeds from 0 to 2000"};
                speeds.push_back(v * u.Speed());
            }
        }
        if (!atRpm.empty()) {
            for (double n : ValueList("--at-rpm", atRpm)) {
                if (!(n > 0) || n > 1e6)
                    throw BadInput{"--at-rpm: RPM above 0"};
                rpms.push_back(n);
            }
        }
        if (!rpms.empty() && !engineText.empty())
            throw BadInput{"--engine: fixed points (--at-rpm) take no engine"};
        if (rpms.empty() && !engineReady)
            throw BadInput{"--rated-power and --rated-rpm: a propeller file needs them for the engine-matched points"};
        r.HaveEngine = rpms.empty() || !repitch.empty();

        // A re-pitch comes first: every point after it is of the re-pitched blade.
        if (!repitch.empty()) {
            const std::size_t eq = repitch.find('=');
            const std::string kind = repitch.substr(0, eq);
            if (eq == std::string::npos || (kind != "static-rpm" && kind != "cruise-rpm"))
                throw BadInput{"--repitch: static-rpm=N or cruise-rpm=N"};
            r.RepitchKind = kind;
            r.RepitchTarget = PositiveFlag("--repitch", repitch.substr(eq + 1));
            if (!engineReady)
                throw BadInput{"--repitch: needs --rated-power and --rated-rpm with a propeller file"};
            double at = 0;
            if (kind == "cruise-rpm") {
                if (r.Designed)
                    at = r.DesignSpeed;
                else if (speeds.size() == 1)
                    at = speeds[0];
                else
                    throw BadInput{"--repitch cruise-rpm: give the cruise airspeed as one --at-airspeed value"};
            }
            r.Repitched =
                Repitch(r.Analysed, r.Atmosphere, r.Options, r.Motor, at, r.RepitchTarget / r.Motor.GearRatio);
            r.DeltaBeta = r.Repitched->Found ? r.Repitched->DeltaBetaRad : 0;
        }

        if (!rpms.empty()) {
            r.Mode = "fixed";
            if (speeds.empty())
                speeds.push_back(r.Designed ? r.DesignSpeed : 0);
            for (double v : speeds) {
                for (double n : rpms) {
                    r.Points.push_back(AnalyzePoint(r.Analysed, r.Atmosphere, r.Options, v, n, r.DeltaBeta));
                    r.Matched.push_back(true);
                }
            }
        } else {
            r.Mode = speeds.empty() ? "sweep" : "engine";
            if (speeds.empty()) {
                // From brake release to the top speed: where the thrust at full throttle falls to
                // zero, or the tip's helical Mach number reaches the model's limit.
                const double limit = 400;  // m/s
                r.ZeroThrustSpeed = SweepTopSpeed(r.Analysed, r.Atmosphere, r.Options, r.Motor, limit, r.DeltaBeta);
                speeds = Spaced(0, r.ZeroThrustSpeed > 0 ? r.ZeroThrustSpeed : limit, SweepPoints);
            }
            for (MatchedPoint& m :
                 FullThrottleSweep(r.Analysed, r.Atmosphere, r.Options, r.Motor, speeds, r.DeltaBeta)) {
                r.Matched.push_back(m.Matched);
                r.Points.push_back(std::move(m.Point));
            }
        }

        if (r.Designed) {
            ModelOptions off = r.Options;
            off.Compressibility = false;
            ModelOptions on = r.Options;
            on.Compressibility = true;
            r.AtDesign = AnalyzePoint(r.Analysed, r.Atmosphere, on, r.DesignSpeed, r.DesignRpm, r.DeltaBeta);
            r.AtDesignIncompressible =
                AnalyzePoint(r.Analysed, r.Atmosphere, off, r.DesignSpeed, r.DesignRpm, r.DeltaBeta);
        }
    } catch (const BadInput& bad) {
        err << ErrorDisplayText(bad.Message) << '\n';
        return ExitBadInput;
    }

    // The results, then the files.
    if (format == "json")
        out << JsonDocument(r).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    else if (format == "csv")
        out << CsvText(r);
    else
        WriteText(out, r);
    out.flush();
    if (!out) {
        err << "write error\n";
        return ExitCalculationFailed;
    }

    int status = ExitDesigned;
    if (!csvPath.empty())
        status = std::max(status, WriteOut("--csv", csvPath, CsvText(r), err));
    if (!writePropPath.empty()) {
        std::vector<std::string> comment = {"Written by tarvex-analyze."};
        if (r.Designed)
            comment.push_back(DesignQpropComment(r.Inputs));
        if (r.DeltaBeta != 0)
            comment.push_back("Blade angles re-pitched by " + Fixed(r.DeltaBeta * 180 / Pi, 3) + " degrees.");
        status = std::max(
            status, WriteOut("--write-prop", writePropPath, WriteQpropPropeller(BladeAsQprop(r), u.Us, comment), err));
    }
    if (!jsbsimPath.empty()) {
        const double thickness =
            r.Designed ? SectionThicknessRatio(AirfoilTable[static_cast<std::size_t>(r.Inputs.Airfoil)].Name) : 0.12;
        const double rpm = r.Motor.RatedRpm > 0 ? r.Motor.RatedRpm / r.Motor.GearRatio : r.DesignRpm;
        bool complete = true;
        JsbsimPropeller j =
            JsbsimTables(r.Analysed, r.Atmosphere, r.Options, rpm, thickness, r.Motor.GearRatio, r.DeltaBeta, complete);
        j.Comment.front().replace(0, std::string("Written by Tarvex").size(), "Written by tarvex-analyze");
        status = std::max(status, WriteOut("--jsbsim", jsbsimPath, WriteJsbsimPropeller(j), err));
        if (!complete) {
            err << "--jsbsim: some advance ratios had no solution and are left out of the tables\n";
            status = ExitCalculationFailed;
        }
    }

    const bool allSolved =
        std::all_of(r.Points.begin(), r.Points.end(), [](const PointResult& p) { return p.Solved; }) &&
        std::all_of(r.Matched.begin(), r.Matched.end(), [](bool m) { return m; });
    if (!allSolved) {
        err << "no solution at some operating points\n";
        status = ExitCalculationFailed;
    }
    if (r.Repitched && !r.Repitched->Found) {
        err << "--repitch: no blade-angle change within 15 degrees gives " << Fixed(r.RepitchTarget, 0) << " RPM\n";
        status = ExitCalculationFailed;
    }
    return status;
}

}  // namespace tarvex::cli
