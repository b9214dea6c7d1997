#include "ExploreCommand.h"

#include "AirfoilData.h"
#include "CliText.h"
#include "DesignCommand.h"
#include "DesignFlags.h"
#include "DesignInputTexts.h"
#include "GridText.h"
#include "NumberFormat.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

namespace tarvex::cli {

namespace {

using explore::DesignGrid;
using explore::DesignPoint;
using explore::SearchRequest;
using explore::SearchResult;

const char* PlanformWord(PlanformType planform)
{
    switch (planform) {
    case PlanformType::RectangularChord: return "RectangularChord";
    case PlanformType::TaperedChord: return "TaperedChord";
    case PlanformType::EllipticalChord: return "EllipticalChord";
    }
    return "";
}

/// Rows, names or row ranges of the airfoil table, or "all".
std::vector<int> ParseAirfoils(const std::string& text)
{
    std::vector<int> rows;
    if (EqualsIgnoringCase(text, "all")) {
        for (int a = 0; a < AirfoilCount; ++a)
            rows.push_back(a);
        return rows;
    }
    for (const std::string& item : explore::SplitGridItems(text)) {
        if (item.find(':') != std::string::npos) {
            for (int row : explore::ParseWholeNumbersText(item))
                rows.push_back(ParseAirfoil(std::to_string(row)));
        } else {
            rows.push_back(ParseAirfoil(item));
        }
    }
    return rows;
}

std::vector<PlanformType> ParsePlanforms(const std::string& text)
{
    if (EqualsIgnoringCase(text, "all"))
        return {PlanformType::RectangularChord, PlanformType::TaperedChord, PlanformType::EllipticalChord};
    std::vector<PlanformType> planforms;
    for (const std::string& item : explore::SplitGridItems(text))
        planforms.push_back(ParsePlanform(item));
    return planforms;
}

/// What the command line gives for the open inputs and the constraints, as typed.
struct SearchFlags {
    std::string Airfoils = "all";
    std::string Blades = "2:6";
    std::string Planforms = "all";
    std::string Ratios = "0.25,0.5,0.75";
    std::string Alphas = "-2:8:0.25";
    std::string TipSpeeds = "200:1000:12.5";
    std::string MaxDiameter = "none";
    std::string MinHubChord = "0";
    std::string MaxTipMach = "0.85";
};

/// Each flag's text into the request; the message names the flag that did not read.
void ReadSearchFlags(const SearchFlags& f, SearchRequest& request)
{
    const auto read = [](const char* flag, auto parse) {
        try {
            return parse();
        } catch (const ConvertError& e) {
            throw ConvertError(std::string(flag) + ": " + e.what());
        }
    };
    explore::SearchSpace& s = request.Space;
    s.Airfoils = read("--airfoil", [&] { return ParseAirfoils(f.Airfoils); });
    s.Blades = read("--blades", [&] { return explore::ParseWholeNumbersText(f.Blades); });
    s.Planforms = read("--planform", [&] { return ParsePlanforms(f.Planforms); });
    s.TaperRatios = read("--ratio", [&] { return explore::ParseGridText(f.Ratios); });
    s.Alphas = read("--alpha", [&] { return explore::ParseGridText(f.Alphas); });
    s.TipSpeeds = read("--tip-speed", [&] { return explore::ParseGridText(f.TipSpeeds); });
    explore::SearchConstraints& c = request.Constraints;
    c.MaxDiameterInches = EqualsIgnoringCase(f.MaxDiameter, "none")
                              ? HUGE_VAL
                              : read("--max-diameter", [&] { return StrToFloat(f.MaxDiameter); });
    c.MinHubChordInches = read("--min-hub-chord", [&] { return StrToFloat(f.MinHubChord); });
    c.MaxTipMach = EqualsIgnoringCase(f.MaxTipMach, "none")
                       ? HUGE_VAL
                       : read("--max-tip-mach", [&] { return StrToFloat(f.MaxTipMach); });
}

/// One row of the front as every format writes it, in the units people read.
struct FrontRow {
    DesignInputs Inputs;
    const DesignPoint* Point;
    double DiameterInches() const { return Point->Diameter * 12; }
    double HubChordInches() const { return Point->HubChord * 12; }
};

std::vector<FrontRow> FrontRows(const SearchRequest& request, const SearchResult& result)
{
    const DesignGrid grid(request.Fixed, request.Space);
    std::vector<FrontRow> rows;
    for (const DesignPoint& p : result.Front)
        rows.push_back({grid.Inputs(p.Index), &p});
    return rows;
}

const std::array<const char*, explore::OutcomeCount> OutcomeOrder = {"Success", "TipSpeedTooLow", "NoConvergence",
                                                                     "NoLift", "NoThrust"};

void WriteJson(std::ostream& out, const SearchRequest& request, const SearchResult& result)
{
    const DesignInputs& in = request.Fixed;
    nlohmann::ordered_json doc;
    doc["inputs"] = {
        {"AllowTipLoss", in.AllowTipLoss}, {"CruiseAltitude", in.CruiseAltitude}, {"CruiseAirspeed", in.CruiseAirspeed},
        {"CruisePower", in.CruisePower},   {"CruiseRPM", in.CruiseRPM},
    };
    const explore::SearchConstraints& c = request.Constraints;
    const auto bound = [](double v) { return std::isinf(v) ? nlohmann::ordered_json() : nlohmann::ordered_json(v); };
    doc["constraints"] = {{"MaxDiameterInches", bound(c.MaxDiameterInches)},
                          {"MinHubChordInches", c.MinHubChordInches},
                          {"MaxTipMach", bound(c.MaxTipMach)}};
    doc["designs"] = result.Total;
    nlohmann::ordered_json outcomes = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < OutcomeOrder.size(); ++i)
        outcomes[OutcomeName(static_cast<DesignOutcome>(i))] = result.Outcomes[i];
    doc["outcomes"] = std::move(outcomes);
    doc["outsideConstraints"] = {
        {"Diameter", result.TooWide}, {"HubChord", result.HubChordTooSmall}, {"TipMach", result.TipMachTooHigh}};
    doc["feasible"] = result.Feasible;
    nlohmann::ordered_json front = nlohmann::ordered_json::array();
    for (const FrontRow& row : FrontRows(request, result)) {
        const DesignPoint& p = *row.Point;
        front.push_back({
            {"Airfoil", row.Inputs.Airfoil},
            {"AirfoilName", AirfoilTable[static_cast<std::size_t>(row.Inputs.Airfoil)].Name},
            {"NumberBlades", row.Inputs.NumberBlades},
            {"Planform", PlanformWord(row.Inputs.Planform)},
            {"TipHubChordRatio", row.Inputs.TipHubChordRatio},
            {"Alpha", row.Inputs.Alpha},
            {"MaxTipSpeed", row.Inputs.MaxTipSpeed},
            {"DiameterInches", row.DiameterInches()},
            {"PitchInches", p.Pitch},
            {"HubChordInches", row.HubChordInches()},
            {"Radius34ChordInches", p.Chord34},
            {"ThrustPounds", p.ThrustTotal},
            {"Efficiency", p.Efficiency},
            {"TipMach", p.TipMach},
            {"StaticThrustPounds",
             std::isnan(p.StaticThrust) ? nlohmann::ordered_json() : nlohmann::ordered_json(p.StaticThrust)},
        });
    }
    doc["front"] = std::move(front);
    out << doc.dump(2) << '\n';
}

void WriteCsv(std::ostream& out, const SearchRequest& request, const SearchResult& result)
{
    out << "Airfoil,AirfoilName,NumberBlades,Planform,TipHubChordRatio,Alpha,MaxTipSpeed,DiameterInches,PitchInches,"
           "HubChordInches,Radius34ChordInches,ThrustPounds,Efficiency,TipMach,StaticThrustPounds\n";
    for (const FrontRow& row : FrontRows(request, result)) {
        const DesignPoint& p = *row.Point;
        out << row.Inputs.Airfoil << ",\"" << AirfoilTable[static_cast<std::size_t>(row.Inputs.Airfoil)].Name << "\","
            << row.Inputs.NumberBlades << ',' << PlanformWord(row.Inputs.Planform) << ','
            << ExactNumber(row.Inputs.TipHubChordRatio) << ',' << ExactNumber(row.Inputs.Alpha) << ','
            << ExactNumber(row.Inputs.MaxTipSpeed) << ',' << ExactNumber(row.DiameterInches()) << ','
            << ExactNumber(p.Pitch) << ',' << ExactNumber(row.HubChordInches()) << ',' << ExactNumber(p.Chord34) << ','
            << ExactNumber(p.ThrustTotal) << ',' << ExactNumber(p.Efficiency) << ',' << ExactNumber(p.TipMach) << ','
            << (std::isnan(p.StaticThrust) ? std::string() : ExactNumber(p.StaticThrust)) << '\n';
    }
}

std::string Padded(std::string text, std::size_t width, bool right)
{
    if (text.size() >= width)
        return text + ' ';
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text + ' ' : text + pad + ' ';
}

void WriteText(std::ostream& out, const SearchRequest& request, const SearchResult& result)
{
    const DesignInputs& in = request.Fixed;
    out << "Cruise: " << FloatToStr(in.CruiseAirspeed) << " MPH at " << FloatToStr(in.CruiseAltitude) << " feet, "
        << FloatToStr(in.CruisePower) << " HP at " << FloatToStr(in.CruiseRPM) << " RPM, tip loss "
        << (in.AllowTipLoss ? "allowed" : "not allowed") << "\n\n";
    out << "Designs searched: " << result.Total << '\n';
    for (std::size_t i = 0; i < OutcomeOrder.size(); ++i)
        out << "  " << Padded(OutcomeName(static_cast<DesignOutcome>(i)), 16, false) << result.Outcomes[i] << '\n';
    const explore::SearchConstraints& c = request.Constraints;
    out << "Successful designs outside a constraint:\n";
    out << "  diameter above " << (std::isinf(c.MaxDiameterInches) ? "(none)" : FloatToStr(c.MaxDiameterInches))
        << " inches: " << result.TooWide << '\n';
    out << "  hub chord below " << FloatToStr(c.MinHubChordInches) << " inches: " << result.HubChordTooSmall << '\n';
    out << "  helical tip Mach above " << (std::isinf(c.MaxTipMach) ? "(none)" : FloatToStr(c.MaxTipMach)) << ": "
        << result.TipMachTooHigh << '\n';
    out << "Designs meeting every constraint: " << result.Feasible << '\n';
    out << "Pareto front of efficiency against diameter: " << result.Front.size() << " designs\n\n";

    struct Column {
        const char* Title;
        std::size_t Width;
        bool Right;
    };
    const std::array<Column, 13> columns = {{{"Airfoil", 18, false},
                                             {"Blades", 6, true},
                                             {"Planform", 17, false},
                                             {"Ratio", 5, true},
                                             {"Alpha", 5, true},
                                             {"TipSpeed", 8, true},
                                             {"Diameter", 8, true},
                                             {"Pitch", 6, true},
                                             {"HubChord", 8, true},
                                             {"Thrust", 6, true},
                                             {"Eff%", 6, true},
                                             {"TipMach", 7, true},
                                             {"Static", 6, true}}};
    const auto writeRow = [&](const std::array<std::string, 13>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i)
            line += Padded(cells[i], columns[i].Width, columns[i].Right);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    };
    std::array<std::string, 13> titles;
    for (std::size_t i = 0; i < columns.size(); ++i)
        titles[i] = columns[i].Title;
    writeRow(titles);
    writeRow({"", "", "", "", "deg", "ft/s", "in", "in", "in", "lb", "", "", "lb"});
    for (const FrontRow& row : FrontRows(request, result)) {
        const DesignPoint& p = *row.Point;
        const DesignInputs& d = row.Inputs;
        writeRow({AirfoilTable[static_cast<std::size_t>(d.Airfoil)].Name, std::to_string(d.NumberBlades),
                  PlanformItems[static_cast<std::size_t>(d.Planform)],
                  d.Planform == PlanformType::TaperedChord ? FloatToStr(d.TipHubChordRatio) : "", FloatToStr(d.Alpha),
                  FloatToStr(d.MaxTipSpeed), FormatFloat("0.0", row.DiameterInches()), FormatFloat("0.0", p.Pitch),
                  FormatFloat("0.00", row.HubChordInches()), FormatFloat("0", p.ThrustTotal),
                  FormatFloat("0.00", p.Efficiency * 100), FormatFloat("0.000", p.TipMach),
                  std::isnan(p.StaticThrust) ? "" : FormatFloat("0", p.StaticThrust)});
    }
}

/// "\rSearching: 37% (369,750 of 999,375 designs)" kept on one terminal line.
void DrawProgress(std::ostream& err, std::uint64_t done, std::uint64_t total)
{
    const int percent = total > 0 ? static_cast<int>(100 * done / total) : 100;
    err << "\rSearching: " << percent << "% (" << done << " of " << total << " designs)" << std::flush;
}

}  // namespace

int RunExploreCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool showProgress,
                      const explore::StaticThrustFunction& staticThrust)
{
    DesignFlags cruise;
    SearchFlags search;
    std::string format = "text";
    unsigned threads = 0;

    CLI::App app{"Designs every propeller over ranges of the open inputs for one airplane and engine, and shows "
                 "the designs no other beats on both efficiency and diameter.\nRanges: a value, a list (2,3,4) or "
                 "first:last:step; write --alpha=-2:8:0.25 when a range starts with a minus sign.",
                 "tarvex-explore"};
    app.set_version_flag("--version", std::string("tarvex-explore ") + TARVEX_VERSION);
    AddCruiseFlags(app, cruise);
    app.add_option("--airfoil", search.Airfoils, "airfoils: rows 0 to 14 or names, or all")->capture_default_str();
    app.add_option("--blades", search.Blades, "blade counts, 2 to 6")->capture_default_str();
    app.add_option("--planform", search.Planforms, "planforms: rectangular, tapered, elliptical, or all")
        ->capture_default_str();
    app.add_option("--ratio", search.Ratios, "tip/hub chord ratios of the tapered planform")->capture_default_str();
    app.add_option("--alpha", search.Alphas, "design angles of attack, degrees")->capture_default_str();
    app.add_option("--tip-speed", search.TipSpeeds, "maximum tip speeds, feet per second")->capture_default_str();
    app.add_option("--max-diameter", search.MaxDiameter, "largest diameter, inches, or none")->capture_default_str();
    app.add_option("--min-hub-chord", search.MinHubChord, "smallest hub chord, inches")->capture_default_str();
    app.add_option("--max-tip-mach", search.MaxTipMach,
                   "largest helical tip Mach number (speed of sound of the standard atmosphere), or none")
        ->capture_default_str();
    app.add_option("--threads", threads, "threads to search on; 0: one per processor")->capture_default_str();
    app.add_option("--format", format, "output: text, json or csv")
        ->check(CLI::IsMember({"text", "json", "csv"}))
        ->capture_default_str();

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        app.exit(e, out, err);
        return ExitBadInput;
    }

    SearchRequest request;
    DesignInputTexts texts;
    if (!ReadDesignFlags(cruise, texts, request.Fixed, err))
        return ExitBadInput;
    try {
        ReadSearchFlags(search, request);
    } catch (const ConvertError& e) {
        err << ErrorDisplayText(e.what()) << '\n';
        return ExitBadInput;
    }
    if (const auto problem = explore::ValidateSearch(request)) {
        err << TerminalText(*problem) << '\n';
        return ExitBadInput;
    }

    explore::SearchOptions options;
    options.Threads = threads;
    options.StaticThrust = staticThrust;
    const auto start = std::chrono::steady_clock::now();
    if (showProgress)
        options.Progress = [&err](std::uint64_t done, std::uint64_t total) { DrawProgress(err, done, total); };
    const SearchResult result = explore::SearchDesigns(request, options);
    if (showProgress) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        err << " in " << FormatFloat("0.00", seconds) << " s\n";
    }

    if (format == "json")
        WriteJson(out, request, result);
    else if (format == "csv")
        WriteCsv(out, request, result);
    else
        WriteText(out, request, result);
    out.flush();
    if (!out) {
        err << "write error\n";
        return ExitCalculationFailed;
    }
    if (result.Front.empty()) {
        err << "No design meets the constraints.\n";
        return ExitCalculationFailed;
    }
    return ExitDesigned;
}

}  // namespace tarvex::cli
