#include "DesignCommand.h"

#include "AirfoilData.h"
#include "BuildSheetOutput.h"
#include "CliText.h"
#include "DesignCalculation.h"
#include "DesignFileFlags.h"
#include "DesignFlags.h"
#include "InputValidation.h"
#include "NumberFormat.h"
#include "PathFlags.h"
#include "StrengthOutput.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ostream>
#include <sstream>
#include <string_view>

namespace tarvex::cli {

namespace {

const char* PlanformName(PlanformType planform)
{
    switch (planform) {
    case PlanformType::RectangularChord: return "RectangularChord";
    case PlanformType::TaperedChord: return "TaperedChord";
    case PlanformType::EllipticalChord: return "EllipticalChord";
    case PlanformType::MinimumInducedLoss: return "MinimumInducedLoss";
    }
    return "";
}

struct StationField {
    const char* Name;
    StationArray DesignResults::*Values;
};

const std::array<StationField, 19> StationFields = {{
    {"ThrustPerFoot", &DesignResults::ThrustPerFoot},
    {"DragPerFoot", &DesignResults::DragPerFoot},
    {"Chord", &DesignResults::Chord},
    {"Vr", &DesignResults::Vr},
    {"Vr0", &DesignResults::Vr0},
    {"LiftPerFoot", &DesignResults::LiftPerFoot},
    {"TorquePerFoot", &DesignResults::TorquePerFoot},
    {"Phi", &DesignResults::Phi},
    {"Phi0", &DesignResults::Phi0},
    {"Theta", &DesignResults::Theta},
    {"InducedRatio", &DesignResults::InducedRatio},
    {"Radius", &DesignResults::Radius},
    {"Beta", &DesignResults::Beta},
    {"StationTorque", &DesignResults::StationTorque},
    {"StationLift", &DesignResults::StationLift},
    {"StationDrag", &DesignResults::StationDrag},
    {"StationThrust", &DesignResults::StationThrust},
    {"TipLossFactor", &DesignResults::TipLossFactor},
    {"StationPitch", &DesignResults::StationPitch},
}};

nlohmann::ordered_json JsonDocument(DesignOutcome outcome, const DesignInputs& in, const DesignResults& r,
                                    const DesignSummary* summary)
{
    nlohmann::ordered_json doc;
    doc["outcome"] = OutcomeName(outcome);
    doc["inputs"] = {
        {"AllowTipLoss", in.AllowTipLoss},
        {"NumberBlades", in.NumberBlades},
        {"CruiseAltitude", in.CruiseAltitude},
        {"CruiseAirspeed", in.CruiseAirspeed},
        {"CruisePower", in.CruisePower},
        {"CruiseRPM", in.CruiseRPM},
        {"MaxTipSpeed", in.MaxTipSpeed},
        {"Alpha", in.Alpha},
        {"AircraftName", in.AircraftName},
        {"TipHubChordRatio", in.TipHubChordRatio},
        {"Airfoil", in.Airfoil},
        {"Planform", PlanformName(in.Planform)},
    };
    // A failed design has only what the preparation fixed: everything the passes and the
    // power match work out would be one unfinished pass, in other units than a success gives.
    const bool designed = outcome == DesignOutcome::Success;
    const auto matched = [designed](double value) { return designed ? nlohmann::ordered_json(value) : nullptr; };
    doc["results"] = {
        {"AirDensity", r.AirDensity},
        {"LiftSlope", r.Polar.LiftSlope},
        {"DragRatioLog", r.Polar.DragRatioLog},
        {"LiftRatioLog", r.Polar.LiftRatioLog},
        {"PolarExponent", r.Polar.PolarExponent},
        {"PolarFactor", r.Polar.PolarFactor},
        {"DesignCL", r.Polar.DesignCL},
        {"DesignCD", r.Polar.DesignCD},
        {"CL0", r.Coefficients.CL0},
        {"CL8", r.Coefficients.CL8},
        {"CDCL0", r.Coefficients.CDCL0},
        {"CDMIN", r.Coefficients.CDMIN},
        {"CD8", r.Coefficients.CD8},
        {"HubChord", matched(r.HubChord)},
        {"StationSpacing", r.StationSpacing},
        {"TipLossConstant", matched(r.TipLossConstant)},
        {"AngularVelocity", matched(r.AngularVelocity)},
        {"PowerAbsorbed", matched(r.PowerAbsorbed)},
        {"PowerAvailable", matched(r.PowerAvailable)},
        {"Diameter", r.Diameter},
        {"TipRadius", r.TipRadius},
        {"TorqueTotal", matched(r.TorqueTotal)},
        {"ThrustTotal", matched(r.ThrustTotal)},
        {"Pitch", matched(r.Pitch)},
        {"Efficiency", matched(r.Efficiency)},
    };
    if (designed) {
        nlohmann::ordered_json stations = nlohmann::ordered_json::object();
        for (const StationField& f : StationFields)
            stations[f.Name] = r.*f.Values;
        doc["stations"] = std::move(stations);
    } else {
        doc["stations"] = nullptr;
    }
    if (summary) {
        doc["summary"] = {
            {"Pitch", summary->Pitch},       {"Diameter", summary->Diameter},
            {"HubChord", summary->HubChord}, {"Radius34Chord", summary->Radius34Chord},
            {"Thrust", summary->Thrust},     {"Efficiency", summary->Efficiency},
        };
    }
    return doc;
}

// Machine output is in the units of the run, and names them.
nlohmann::ordered_json UnitJsonDocument(const DesignRun& run, DesignOutcome outcome, const DesignSummary* summary)
{
    auto doc = JsonDocument(outcome, InputsAsGiven(run), ResultsInUnits(run.Results, run.Units), summary);
    NameUnits(doc, run.Units);
    return doc;
}

void WriteCsv(std::ostream& out, const DesignResults& r, UnitSystem units)
{
    out << "Station,RadiusPercent";
    for (const StationField& f : StationFields)
        out << ',' << CsvColumnName(f.Name, units);
    out << '\n';
    for (int s = 0; s < StationCount; ++s) {
        out << s << ',' << 2 * s;
        for (const StationField& f : StationFields)
            out << ',' << ExactNumber((r.*f.Values)[static_cast<std::size_t>(s)]);
        out << '\n';
    }
}

void WriteText(std::ostream& out, const DesignRun& run, const DesignInputTexts& shownTexts)
{
    const std::vector<LabelledLine> lines =
        ReportLabelledLines(run.Inputs.AircraftName, shownTexts, run.Summary, run.Units);
    std::size_t labelWidth = 0;
    for (const LabelledLine& line : lines)
        labelWidth = std::max(labelWidth, line.Label.size());
    for (const LabelledLine& line : lines) {
        if (line.Label.empty() && line.Value.empty()) {
            out << '\n';
            continue;
        }
        // The values are the user's own texts (the name above all): shown, not obeyed.
        out << std::string(labelWidth - line.Label.size(), ' ') << line.Label << TerminalText(line.Value) << '\n';
    }
    // Texts sit at the left of equal columns, as in the printed tables.
    constexpr std::size_t columnWidth = 16;
    const auto writeRow = [&](const DataTable::Row& row) {
        std::string text;
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            if (c + 1 < row.size())
                text += std::string(columnWidth > row[c].size() ? columnWidth - row[c].size() : 1, ' ');
        }
        out << text << '\n';
    };
    for (int first : {0, 6}) {
        const DataTable table = MakeDataTable(run.Results, first, Separator, run.Units);
        writeRow(table.Names);
        writeRow(table.Units);
        out << std::string(columnWidth * 8, '-') << '\n';
        for (const DataTable::Row& row : table.Rows)
            writeRow(row);
        out << "\n\n";
    }
}

}  // namespace

int RunDesignCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     const ReportWriter& reportWriter, const StepWriter& stepWriter)
{
    DesignRun run;
    DesignFlags flags;
    DesignFileFlags fileFlags;
    std::string format = "text";
    std::string reportPath;
    BuildSheetFlags buildSheet;
    StrengthFlags strength;

    CLI::App app{"Designs a fixed-pitch aircraft propeller for one cruise condition.", "tarvex-design"};
    app.set_version_flag("--version", std::string("tarvex-design ") + TARVEX_VERSION);
    AddDesignFlags(app, flags);
    AddDesignFileFlags(app, fileFlags);
    app.add_option("--format", format,
                   "output: text, json or csv. After a failed design json gives the outcome, the inputs and "
                   "the results fixed before the power match; \"stations\" and every later result are null, "
                   "and csv writes nothing")
        ->check(CLI::IsMember({"text", "json", "csv"}))
        ->capture_default_str();
    AddBuildSheetFlags(app, buildSheet);
    AddStrengthFlags(app, strength);
    if (reportWriter) {
        app.add_option("--report", reportPath,
                       "also write the printed report to this PDF file (by tarvex-report, beside this program)");
        AddTemplateFlags(app, buildSheet);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        // The parser's message quotes the argument: it goes to the terminal escaped.
        std::ostringstream message;
        app.exit(e, message, message);
        err << TerminalText(message.str());
        return ExitBadInput;
    }
    if (reportWriter && app.count("--report") > 0) {
        if (const std::string problem = ReportPathProblem(reportPath); !problem.empty()) {
            err << TerminalText(problem) << '\n';
            return ExitBadInput;
        }
    }

    if (const std::string problem = SameOutputFile({{"--save", fileFlags.SavePath},
                                                    {"--build-sheet", buildSheet.CsvPath},
                                                    {"--dxf", buildSheet.DxfPath},
                                                    {"--dxf-3d", buildSheet.Dxf3dPath},
                                                    {"--stl", buildSheet.StlPath},
                                                    {"--step", buildSheet.StepPath},
                                                    {"--report", reportPath},
                                                    {"--templates", buildSheet.TemplatesPath}});
        !problem.empty()) {
        err << TerminalText(problem) << '\n';
        return ExitBadInput;
    }

    DesignInputs& inputs = run.Inputs;
    if (!ApplyDesignFile(app, fileFlags, flags, err) || !ReadDesignFlags(flags, run.Texts, inputs, err) ||
        !ApplyBuildSheetSettings(app, fileFlags, flags.Units, buildSheet, err))
        return ExitBadInput;
    // The blade's wood: the flags', kept in a saved file, or else the design file's.
    structure::Material material;
    if (!ChooseMaterial(strength, flags.Units, fileFlags.Loaded.BuildSheet, material, err))
        return ExitBadInput;
    // The blade's thickness likewise.
    if (const std::string problem = KeepThicknessSetting(buildSheet, fileFlags.Loaded.BuildSheet); !problem.empty()) {
        err << ErrorDisplayText(problem) << '\n';
        return ExitBadInput;
    }
    // A file that cannot be written is an output failure, as for every other file.
    if (!SaveDesignFile(fileFlags, flags, run.Texts, err))
        return ExitCalculationFailed;
    run.Units = flags.Units;
    const DesignOutcome outcome = ComputeDesign(inputs, run.Results);
    const auto json = [&](const DesignSummary* summary) { return UnitJsonDocument(run, outcome, summary).dump(2); };
    if (outcome != DesignOutcome::Success) {
        if (format == "json")
            out << json(nullptr) << '\n';
        err << TerminalText(OutcomeMessage(outcome)) << '\n';
        return ExitCalculationFailed;
    }

    run.Summary = SummarizeDesign(run.Results, Separator, run.Units);
    // Every flag that depends on the blade is checked before the design is printed.
    PreparedBuildSheet sheet;
    if (const int status = PrepareBuildSheet(buildSheet, run, sheet, err, stepWriter); status != ExitDesigned)
        return status;
    if (strength.Wanted) {
        if (const int status = WriteStrength(buildSheet, run, material, format, out, err); status != ExitDesigned)
            return status;
    } else if (format == "json")
        out << json(&run.Summary) << '\n';
    else if (format == "csv")
        WriteCsv(out, ResultsInUnits(run.Results, run.Units), run.Units);
    else
        WriteText(out, run, ShownInputTexts(flags, run.Texts));
    if (const int status =
            WriteBuildSheetOutputs(buildSheet, sheet, format == "text" && !strength.Wanted, out, err, stepWriter);
        status != ExitDesigned)
        return status;

    if (!reportPath.empty() || !buildSheet.TemplatesPath.empty()) {
        // The design is on its way before the report is begun, whatever becomes of the report.
        out.flush();
        if (!reportWriter(reportPath, run, err))
            return ExitCalculationFailed;
    }
    return ExitDesigned;
}

}  // namespace tarvex::cli
