#include "ExploreCommand.h"

#include "AirfoilData.h"
#include "CliText.h"
#include "DesignCommand.h"
#include "DesignFlags.h"
#include "DesignInputTexts.h"
#include "GridText.h"
#include "NumberFormat.h"
#include "SearchUnits.h"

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
    double StaticMarginPoints = explore::CandidateRule().Margin * 100;
    std::size_t StaticCandidates = explore::CandidateRule().MaxCount;
};

/// Each flag's text into the request, the numbers taken in `units`; the message names the flag
/// that did not read. Gives the tip speeds as typed.
std::vector<double> ReadSearchFlags(const SearchFlags& f, UnitSystem units, SearchRequest& request)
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
    const std::vector<double> tipSpeeds = read("--tip-speed", [&] { return explore::ParseGridText(f.TipSpeeds); });
    s.TipSpeeds = explore::ValuesToUS(Quantity::Speed, tipSpeeds, units);
    explore::SearchConstraints& c = request.Constraints;
    // "none": no maximum, and no minimum (0: no chord is below it).
    c.MaxDiameterInches = explore::UpperBoundToUS(
        Quantity::ShortLength, read("--max-diameter", [&] { return explore::ParseBoundText(f.MaxDiameter, HUGE_VAL); }),
        units);
    c.MinHubChordInches = explore::LowerBoundToUS(
        Quantity::ShortLength, read("--min-hub-chord", [&] { return explore::ParseBoundText(f.MinHubChord, 0); }),
        units);
    c.MaxTipMach = read("--max-tip-mach", [&] { return explore::ParseBoundText(f.MaxTipMach, HUGE_VAL); });
    return tipSpeeds;
}

/// The search as asked, and how its numbers are written.
struct Run {
    SearchRequest Request;
    UnitSystem Units = UnitSystem::US;
    DesignInputs FixedAsGiven;           ///< the cruise inputs in Units, as typed
    std::vector<double> TipSpeedsGiven;  ///< in Units, as typed
    double MaxDiameterGiven = HUGE_VAL;
    double MinHubChordGiven = 0;
    bool StaticThrust = false;
    explore::CandidateRule Rule;
};

/// One design as every format writes it, in the run's units.
struct FrontRow {
    DesignInputs Inputs;  ///< US
    const DesignPoint* Point;
    double TipSpeed;
    double Diameter;  ///< inches or millimetres, as the pitch and the chords
    double Pitch;
    double HubChord;
    double Chord34;
    double Thrust;  ///< pounds or newtons, as the static thrust
    double StaticThrust;
};

std::vector<FrontRow> FrontRows(const Run& run, const std::vector<DesignPoint>& points)
{
    const DesignGrid grid(run.Request.Fixed, run.Request.Space);
    const auto length = [&](double inches) { return FromUS(Quantity::ShortLength, inches, run.Units); };
    const auto force = [&](double pounds) { return FromUS(Quantity::Force, pounds, run.Units); };
    std::vector<FrontRow> rows;
    for (const DesignPoint& p : points) {
        rows.push_back({grid.Inputs(p.Index), &p, run.TipSpeedsGiven[grid.TipSpeedPosition(p.Index)],
                        length(p.Diameter * 12), length(p.Pitch), length(p.HubChord * 12), length(p.Chord34),
                        force(p.ThrustTotal), force(p.StaticThrust)});
    }
    return rows;
}

const std::array<const char*, explore::OutcomeCount> OutcomeOrder = {"Success", "TipSpeedTooLow", "NoConvergence",
                                                                     "NoLift", "NoThrust"};

/// A key of the machine output with a unit: in US units the unit is part of the name, as it
/// always was ("DiameterInches"); in SI the name is bare ("Diameter") and "units" names it.
struct UnitKey {
    const char* Bare;
    const char* USName;
    Quantity What;
    const char* Name(UnitSystem units) const { return units == UnitSystem::SI ? Bare : USName; }
};

constexpr UnitKey TipSpeedKey{"MaxTipSpeed", "MaxTipSpeed", Quantity::Speed};
constexpr UnitKey DiameterKey{"Diameter", "DiameterInches", Quantity::ShortLength};
constexpr UnitKey PitchKey{"Pitch", "PitchInches", Quantity::ShortLength};
constexpr UnitKey HubChordKey{"HubChord", "HubChordInches", Quantity::ShortLength};
constexpr UnitKey Chord34Key{"Radius34Chord", "Radius34ChordInches", Quantity::ShortLength};
constexpr UnitKey ThrustKey{"Thrust", "ThrustPounds", Quantity::Force};
constexpr UnitKey StaticThrustKey{"StaticThrust", "StaticThrustPounds", Quantity::Force};
constexpr UnitKey MaxDiameterKey{"MaxDiameter", "MaxDiameterInches", Quantity::ShortLength};
constexpr UnitKey MinHubChordKey{"MinHubChord", "MinHubChordInches", Quantity::ShortLength};
constexpr std::array<UnitKey, 7> RowKeys = {TipSpeedKey, DiameterKey, PitchKey,       HubChordKey,
                                            Chord34Key,  ThrustKey,   StaticThrustKey};

nlohmann::ordered_json JsonNumber(double v)
{
    return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json();
}

nlohmann::ordered_json JsonRows(const Run& run, const std::vector<DesignPoint>& points)
{
    const UnitSystem u = run.Units;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const FrontRow& row : FrontRows(run, points)) {
        const DesignPoint& p = *row.Point;
        rows.push_back({
            {"Airfoil", row.Inputs.Airfoil},
            {"AirfoilName", AirfoilTable[static_cast<std::size_t>(row.Inputs.Airfoil)].Name},
            {"NumberBlades", row.Inputs.NumberBlades},
            {"Planform", PlanformWord(row.Inputs.Planform)},
            {"TipHubChordRatio", row.Inputs.TipHubChordRatio},
            {"Alpha", row.Inputs.Alpha},
            {TipSpeedKey.Name(u), row.TipSpeed},
            {DiameterKey.Name(u), row.Diameter},
            {PitchKey.Name(u), row.Pitch},
            {HubChordKey.Name(u), row.HubChord},
            {Chord34Key.Name(u), row.Chord34},
            {ThrustKey.Name(u), row.Thrust},
            {"Efficiency", p.Efficiency},
            {"TipMach", p.TipMach},
            {StaticThrustKey.Name(u), JsonNumber(row.StaticThrust)},
        });
    }
    return rows;
}

void WriteJson(std::ostream& out, const Run& run, const SearchResult& result)
{
    const UnitSystem u = run.Units;
    const DesignInputs& in = run.FixedAsGiven;
    nlohmann::ordered_json doc;
    doc["inputs"] = {
        {"AllowTipLoss", in.AllowTipLoss}, {"CruiseAltitude", in.CruiseAltitude}, {"CruiseAirspeed", in.CruiseAirspeed},
        {"CruisePower", in.CruisePower},   {"CruiseRPM", in.CruiseRPM},
    };
    doc["constraints"] = {{MaxDiameterKey.Name(u), JsonNumber(run.MaxDiameterGiven)},
                          {MinHubChordKey.Name(u), run.MinHubChordGiven},
                          {"MaxTipMach", JsonNumber(run.Request.Constraints.MaxTipMach)}};
    doc["designs"] = result.Total;
    nlohmann::ordered_json outcomes = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < OutcomeOrder.size(); ++i)
        outcomes[OutcomeName(static_cast<DesignOutcome>(i))] = result.Outcomes[i];
    doc["outcomes"] = std::move(outcomes);
    doc["outsideConstraints"] = {
        {"Diameter", result.TooWide}, {"HubChord", result.HubChordTooSmall}, {"TipMach", result.TipMachTooHigh}};
    doc["feasible"] = result.Feasible;
    // The Pareto set of efficiency against diameter...
    doc["front"] = JsonRows(run, result.Front);
    // ...and that of efficiency, diameter and static thrust over the candidates of the rule.
    if (run.StaticThrust) {
        doc["staticThrustRule"] = {{"EfficiencyMargin", run.Rule.Margin},
                                   {"MaxCandidates", run.Rule.MaxCount},
                                   {"Candidates", result.StaticThrustCandidates.size()}};
        doc["staticThrustFront"] = JsonRows(run, result.StaticThrustFront);
    }
    // The units of every number that has one, as tarvex-design names them.
    nlohmann::ordered_json units = {{"system", UnitSystemName(u)},
                                    {"inputs",
                                     {{"CruiseAltitude", UnitSymbol(Quantity::Altitude, u)},
                                      {"CruiseAirspeed", UnitSymbol(Quantity::Airspeed, u)},
                                      {"CruisePower", UnitSymbol(Quantity::Power, u)}}},
                                    {"constraints",
                                     {{MaxDiameterKey.Name(u), UnitSymbol(MaxDiameterKey.What, u)},
                                      {MinHubChordKey.Name(u), UnitSymbol(MinHubChordKey.What, u)}}}};
    nlohmann::ordered_json rowUnits = nlohmann::ordered_json::object();
    for (const UnitKey& k : RowKeys)
        rowUnits[k.Name(u)] = UnitSymbol(k.What, u);
    units["front"] = rowUnits;
    if (run.StaticThrust)
        units["staticThrustFront"] = rowUnits;
    doc["units"] = std::move(units);
    out << doc.dump(2) << '\n';
}

/// Header of a column with a unit: as always in US units, "Diameter (mm)" in SI.
std::string CsvName(const UnitKey& key, UnitSystem units)
{
    return units == UnitSystem::SI ? std::string(key.Bare) + " (" + UnitSymbol(key.What, units) + ")" : key.USName;
}

void WriteCsv(std::ostream& out, const Run& run, const SearchResult& result)
{
    const UnitSystem u = run.Units;
    out << "Airfoil,AirfoilName,NumberBlades,Planform,TipHubChordRatio,Alpha," << CsvName(TipSpeedKey, u) << ','
        << CsvName(DiameterKey, u) << ',' << CsvName(PitchKey, u) << ',' << CsvName(HubChordKey, u) << ','
        << CsvName(Chord34Key, u) << ',' << CsvName(ThrustKey, u) << ",Efficiency,TipMach,"
        << CsvName(StaticThrustKey, u) << ",Front\n";
    // The efficiency-diameter front, then the front with static thrust: a design on both is
    // listed twice, once under each name.
    const auto write = [&](const std::vector<DesignPoint>& points, const char* front) {
        for (const FrontRow& row : FrontRows(run, points)) {
            const DesignPoint& p = *row.Point;
            out << row.Inputs.Airfoil << ",\"" << AirfoilTable[static_cast<std::size_t>(row.Inputs.Airfoil)].Name
                << "\"," << row.Inputs.NumberBlades << ',' << PlanformWord(row.Inputs.Planform) << ','
                << ExactNumber(row.Inputs.TipHubChordRatio) << ',' << ExactNumber(row.Inputs.Alpha) << ','
                << ExactNumber(row.TipSpeed) << ',' << ExactNumber(row.Diameter) << ',' << ExactNumber(row.Pitch) << ','
                << ExactNumber(row.HubChord) << ',' << ExactNumber(row.Chord34) << ',' << ExactNumber(row.Thrust) << ','
                << ExactNumber(p.Efficiency) << ',' << ExactNumber(p.TipMach) << ','
                << (std::isnan(row.StaticThrust) ? std::string() : ExactNumber(row.StaticThrust)) << ',' << front
                << '\n';
        }
    };
    write(result.Front, "EfficiencyDiameter");
    if (run.StaticThrust)
        write(result.StaticThrustFront, "EfficiencyDiameterStaticThrust");
}

std::string Padded(std::string text, std::size_t width, bool right)
{
    if (text.size() >= width)
        return text + ' ';
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text + ' ' : text + pad + ' ';
}

/// A table of designs, one a line, with a line of units under the titles.
void WriteTextTable(std::ostream& out, const Run& run, const std::vector<DesignPoint>& points)
{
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
    const UnitSystem u = run.Units;
    const bool si = u == UnitSystem::SI;
    const std::string length = UnitSymbol(Quantity::ShortLength, u);
    const std::string force = si ? UnitSymbol(Quantity::Force, u) : "lb";
    writeRow({"", "", "", "", "deg", UnitSymbol(Quantity::Speed, u), length, length, length, force, "", "", force});
    // Millimetres and newtons get the pictures that show as many significant digits as the
    // inches and pounds do.
    const char* lengthPicture = si ? "0" : "0.0";
    const char* chordPicture = si ? "0.0" : "0.00";
    for (const FrontRow& row : FrontRows(run, points)) {
        const DesignPoint& p = *row.Point;
        const DesignInputs& d = row.Inputs;
        writeRow({AirfoilTable[static_cast<std::size_t>(d.Airfoil)].Name, std::to_string(d.NumberBlades),
                  PlanformItems[static_cast<std::size_t>(d.Planform)],
                  d.Planform == PlanformType::TaperedChord ? FloatToStr(d.TipHubChordRatio) : "", FloatToStr(d.Alpha),
                  FloatToStr(row.TipSpeed), FormatFloat(lengthPicture, row.Diameter),
                  FormatFloat(lengthPicture, row.Pitch), FormatFloat(chordPicture, row.HubChord),
                  FormatFloat("0", row.Thrust), FormatFloat("0.00", p.Efficiency * 100),
                  FormatFloat("0.000", p.TipMach),
                  std::isnan(row.StaticThrust) ? "" : FormatFloat("0", row.StaticThrust)});
    }
}

void WriteText(std::ostream& out, const Run& run, const SearchResult& result)
{
    const UnitSystem u = run.Units;
    const DesignInputs& in = run.FixedAsGiven;
    const bool si = u == UnitSystem::SI;
    out << "Cruise: " << FloatToStr(in.CruiseAirspeed) << ' ' << UnitSymbol(Quantity::Airspeed, u) << " at "
        << FloatToStr(in.CruiseAltitude) << (si ? " m" : " feet") << ", " << FloatToStr(in.CruisePower) << ' '
        << UnitSymbol(Quantity::Power, u) << " at " << FloatToStr(in.CruiseRPM) << " RPM, tip loss "
        << (in.AllowTipLoss ? "allowed" : "not allowed") << "\n\n";
    out << "Designs searched: " << result.Total << '\n';
    for (std::size_t i = 0; i < OutcomeOrder.size(); ++i)
        out << "  " << Padded(OutcomeName(static_cast<DesignOutcome>(i)), 16, false) << result.Outcomes[i] << '\n';
    const explore::SearchConstraints& c = run.Request.Constraints;
    const char* lengths = si ? "mm" : "inches";
    out << "Successful designs outside a constraint:\n";
    out << "  diameter above " << (std::isinf(run.MaxDiameterGiven) ? "(none)" : FloatToStr(run.MaxDiameterGiven))
        << ' ' << lengths << ": " << result.TooWide << '\n';
    out << "  hub chord below " << FloatToStr(run.MinHubChordGiven) << ' ' << lengths << ": " << result.HubChordTooSmall
        << '\n';
    out << "  helical tip Mach above " << (std::isinf(c.MaxTipMach) ? "(none)" : FloatToStr(c.MaxTipMach)) << ": "
        << result.TipMachTooHigh << '\n';
    out << "Designs meeting every constraint: " << result.Feasible << '\n';
    out << "Pareto front of efficiency against diameter: " << result.Front.size() << " designs\n\n";
    WriteTextTable(out, run, result.Front);
    if (!run.StaticThrust)
        return;
    out << "\nStatic thrust calculated for " << result.StaticThrustCandidates.size()
        << " designs: the front above and those within " << FloatToStr(run.Rule.Margin * 100)
        << " efficiency points of it at their diameter (the nearest " << run.Rule.MaxCount << " at most)\n";
    out << "Pareto front of efficiency, diameter and static thrust among them: " << result.StaticThrustFront.size()
        << " designs\n\n";
    WriteTextTable(out, run, result.StaticThrustFront);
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
    std::string units = "us";
    unsigned threads = 0;

    CLI::App app{
        "Designs every propeller over ranges of the open inputs for one airplane and engine, and shows "
        "the designs no other beats on both efficiency and diameter, and those no other beats on "
        "efficiency, diameter and static thrust among the designs near the first.\nRanges: a value, a list (2,3,4) or "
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
    app.add_option("--tip-speed", search.TipSpeeds,
                   "maximum tip speeds, feet per second (m/s with --units si; default 60.96:304.8:3.81 there)")
        ->capture_default_str();
    app.add_option("--max-diameter", search.MaxDiameter, "largest diameter, inches (mm), or none")
        ->capture_default_str();
    app.add_option("--min-hub-chord", search.MinHubChord, "smallest hub chord, inches (mm), or none")
        ->capture_default_str();
    app.add_option("--max-tip-mach", search.MaxTipMach,
                   "largest helical tip Mach number (speed of sound of the standard atmosphere), or none")
        ->capture_default_str();
    app.add_option("--static-margin", search.StaticMarginPoints,
                   "static thrust for the designs within this many efficiency points of the front at their "
                   "diameter")
        ->check(CLI::Range(0.0, 100.0))
        ->capture_default_str();
    app.add_option("--static-candidates", search.StaticCandidates,
                   "at most this many designs (the nearest) get a static thrust, the front's own always")
        ->capture_default_str();
    app.add_option("--units", units,
                   "units of every number typed and written: us (MPH, feet, HP, ft/s, inches, pounds) or si "
                   "(km/h, m, kW, m/s, mm, N)")
        ->check(CLI::IsMember({"us", "si"}, CLI::ignore_case))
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

    Run run;
    run.Units = ParseUnitSystem(units).value_or(UnitSystem::US);
    cruise.Units = run.Units;
    if (run.Units == UnitSystem::SI) {
        // The defaults are the start-up design's, said in SI.
        const auto convert = [&](const char* flag, std::string& text, Quantity what) {
            if (app.count(flag) == 0)
                text = FloatToStr(FromUS(what, StrToFloat(text), run.Units));
        };
        convert("--airspeed", cruise.Texts.CruiseAirspeed, Quantity::Airspeed);
        convert("--altitude", cruise.Texts.CruiseAltitude, Quantity::Altitude);
        convert("--power", cruise.Texts.CruisePower, Quantity::Power);
        // Not a flag here (the search's --tip-speed is a grid), but checked with the rest.
        cruise.Texts.MaxTipSpeed = FloatToStr(FromUS(Quantity::Speed, StrToFloat(cruise.Texts.MaxTipSpeed), run.Units));
        if (app.count("--tip-speed") == 0)
            search.TipSpeeds = explore::ConvertGridText(search.TipSpeeds, Quantity::Speed, UnitSystem::US, run.Units);
    }
    SearchRequest& request = run.Request;
    DesignInputTexts texts;
    if (!ReadDesignFlags(cruise, texts, request.Fixed, err))
        return ExitBadInput;
    ReadDesignInputs(texts, run.FixedAsGiven, Separator);
    try {
        run.TipSpeedsGiven = ReadSearchFlags(search, run.Units, request);
    } catch (const ConvertError& e) {
        err << ErrorDisplayText(e.what()) << '\n';
        return ExitBadInput;
    }
    run.MaxDiameterGiven = explore::ParseBoundText(search.MaxDiameter, HUGE_VAL);
    run.MinHubChordGiven = explore::ParseBoundText(search.MinHubChord, 0);
    if (const auto problem = explore::ValidateSearch(request, run.Units)) {
        err << TerminalText(*problem) << '\n';
        return ExitBadInput;
    }
    run.StaticThrust = static_cast<bool>(staticThrust);
    run.Rule = {search.StaticMarginPoints / 100, search.StaticCandidates};

    explore::SearchOptions options;
    options.Threads = threads;
    options.StaticThrust = staticThrust;
    options.StaticThrustCandidates = run.Rule;
    const auto start = std::chrono::steady_clock::now();
    if (showProgress)
        options.Progress = [&err](std::uint64_t done, std::uint64_t total) { DrawProgress(err, done, total); };
    const SearchResult result = explore::SearchDesigns(request, options);
    if (showProgress) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        err << " in " << FormatFloat("0.00", seconds) << " s\n";
    }

    if (format == "json")
        WriteJson(out, run, result);
    else if (format == "csv")
        WriteCsv(out, run, result);
    else
        WriteText(out, run, result);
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
