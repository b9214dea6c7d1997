#include "ExploreCommand.h"

#include "AirfoilData.h"
#include "CandidateAnalysis.h"
#include "CliText.h"
#include "DesignCommand.h"
#include "DesignFileFlags.h"
#include "DesignFlags.h"
#include "DesignInputTexts.h"
#include "GridText.h"
#include "InterruptCleanup.h"
#include "NumberFormat.h"
#include "SearchUnits.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ostream>
#include <stop_token>
#include <thread>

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
    case PlanformType::MinimumInducedLoss: return "MinimumInducedLoss";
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
        return explore::DefaultSearchSpace().Planforms;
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
    std::string MaxChordFraction = FloatToStr(explore::DefaultMaxChordFraction);
    std::string MinCruiseEfficiency = "50";
    std::string MinSafetyFactor = FloatToStr(explore::DefaultMinSafetyFactor);
    std::string MaxOverflightDba = "none";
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
    c.MaxChordFraction =
        read("--max-chord-fraction", [&] { return explore::ParseBoundText(f.MaxChordFraction, HUGE_VAL); });
    c.MinCruiseEfficiency =
        read("--min-cruise-efficiency", [&] { return explore::ParseBoundText(f.MinCruiseEfficiency, 0); }) / 100;
    c.MinSafetyFactor = read("--min-safety-factor", [&] { return explore::ParseBoundText(f.MinSafetyFactor, 0); });
    c.MaxOverflightDba =
        read("--max-overflight-dba", [&] { return explore::ParseBoundText(f.MaxOverflightDba, HUGE_VAL); });
    return tipSpeeds;
}

/// The search as asked, and how its numbers are written.
struct Run {
    SearchRequest Request;
    UnitSystem Units = UnitSystem::US;
    DesignInputs FixedAsGiven;           ///< the cruise inputs in Units, as typed
    DesignInputTexts FixedShown;         ///< the same as the text output echoes them
    std::vector<double> TipSpeedsGiven;  ///< in Units, as typed
    double MaxDiameterGiven = HUGE_VAL;
    double MinHubChordGiven = 0;
    bool StaticThrust = false;
    /// The candidates analysed at cruise and their front by the analysis (AnalysedFront).
    bool Analysed = false;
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
    double CruiseThrust;
    double WidestChord;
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
                        force(p.ThrustTotal), force(p.StaticThrust), force(p.CruiseThrust), length(p.WidestChord)});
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
constexpr UnitKey WidestChordKey{"WidestChord", "WidestChordInches", Quantity::ShortLength};
constexpr UnitKey CruiseThrustKey{"CruiseThrust", "CruiseThrustPounds", Quantity::Force};
constexpr std::array<UnitKey, 7> RowKeys = {TipSpeedKey, DiameterKey, PitchKey,       HubChordKey,
                                            Chord34Key,  ThrustKey,   StaticThrustKey};
constexpr std::array<UnitKey, 2> AnalysedRowKeys = {WidestChordKey, CruiseThrustKey};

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
        if (run.Analysed) {
            nlohmann::ordered_json& r = rows.back();
            r[WidestChordKey.Name(u)] = row.WidestChord;
            r["CruiseRPM"] = JsonNumber(p.CruiseRpm);
            r[CruiseThrustKey.Name(u)] = JsonNumber(row.CruiseThrust);
            r["CruiseEfficiency"] = JsonNumber(p.CruiseEfficiency);
            r["SafetyFactor"] = JsonNumber(p.SafetyFactor);
            if (std::isfinite(run.Request.Constraints.MaxOverflightDba))
                r["OverflightDBA"] = JsonNumber(p.OverflightDba);
        }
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
                          {"MaxTipMach", JsonNumber(run.Request.Constraints.MaxTipMach)},
                          {"MaxChordFraction", JsonNumber(run.Request.Constraints.MaxChordFraction)}};
    if (run.Analysed) {
        const explore::SearchConstraints& c = run.Request.Constraints;
        doc["constraints"]["MinCruiseEfficiency"] = c.MinCruiseEfficiency;
        doc["constraints"]["MinSafetyFactor"] = c.MinSafetyFactor;
        doc["constraints"]["MaxOverflightDBA"] = JsonNumber(c.MaxOverflightDba);
    }
    doc["designs"] = result.Total;
    if (result.Cancelled) {
        doc["partial"] = true;
        doc["designsDone"] = result.Done;
    }
    nlohmann::ordered_json outcomes = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < OutcomeOrder.size(); ++i)
        outcomes[OutcomeName(static_cast<DesignOutcome>(i))] = result.Outcomes[i];
    doc["outcomes"] = std::move(outcomes);
    doc["outsideConstraints"] = {{"Diameter", result.TooWide},
                                 {"HubChord", result.HubChordTooSmall},
                                 {"TipMach", result.TipMachTooHigh},
                                 {"WidestChord", result.ChordTooWide}};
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
    // ...and the front by the analysis: cruise thrust at full throttle, diameter and static thrust.
    if (run.Analysed) {
        const explore::AnalysisCounts& a = result.Analysis;
        doc["analysis"] = {{"Candidates", a.Candidates},
                           {"NoCruiseBalance", a.NoCruiseBalance},
                           {"LowCruiseEfficiency", a.LowCruiseEfficiency},
                           {"Checked", a.Checked},
                           {"LowSafetyFactor", a.LowSafetyFactor},
                           {"LoudOverflight", a.LoudOverflight}};
        doc["analysedFront"] = JsonRows(run, result.AnalysedFront);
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
    if (run.Analysed) {
        for (const UnitKey& k : AnalysedRowKeys)
            rowUnits[k.Name(u)] = UnitSymbol(k.What, u);
    }
    units["front"] = rowUnits;
    if (run.StaticThrust)
        units["staticThrustFront"] = rowUnits;
    if (run.Analysed)
        units["analysedFront"] = rowUnits;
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
        << CsvName(StaticThrustKey, u)
        << (run.Analysed ? "," + CsvName(WidestChordKey, u) + ",CruiseRPM," + CsvName(CruiseThrustKey, u) +
                               ",CruiseEfficiency,SafetyFactor,OverflightDBA"
                         : std::string())
        << ",Front\n";
    const auto number = [](double v) { return std::isfinite(v) ? ExactNumber(v) : std::string(); };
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
                << ExactNumber(p.Efficiency) << ',' << ExactNumber(p.TipMach) << ',' << number(row.StaticThrust);
            if (run.Analysed) {
                out << ',' << number(row.WidestChord) << ',' << number(p.CruiseRpm) << ',' << number(row.CruiseThrust)
                    << ',' << number(p.CruiseEfficiency) << ',' << number(p.SafetyFactor) << ','
                    << number(p.OverflightDba);
            }
            out << ',' << front << '\n';
        }
    };
    write(result.Front, "EfficiencyDiameter");
    if (run.StaticThrust)
        write(result.StaticThrustFront, "EfficiencyDiameterStaticThrust");
    if (run.Analysed)
        write(result.AnalysedFront, "CruiseThrustDiameterStaticThrust");
}

std::string Padded(std::string text, std::size_t width, bool right)
{
    if (text.size() >= width)
        return text + ' ';
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text + ' ' : text + pad + ' ';
}

/// A table of designs, one a line, with a line of units under the titles; with the analysis
/// stage also the widest chord and the analysed cruise figures beside the design method's.
void WriteTextTable(std::ostream& out, const Run& run, const std::vector<DesignPoint>& points)
{
    struct Column {
        const char* Title;
        std::size_t Width;
        bool Right;
    };
    std::vector<Column> columns = {{"Airfoil", 18, false}, {"Blades", 6, true}, {"Planform", 20, false},
                                   {"Ratio", 5, true},     {"Alpha", 5, true},  {"TipSpeed", 8, true},
                                   {"Diameter", 8, true},  {"Pitch", 6, true},  {"HubChord", 8, true},
                                   {"Thrust", 6, true},    {"Eff%", 6, true},   {"TipMach", 7, true},
                                   {"Static", 6, true}};
    const bool noise = std::isfinite(run.Request.Constraints.MaxOverflightDba);
    if (run.Analysed) {
        columns.insert(columns.end(), {{"Widest", 6, true},
                                       {"CruiseRPM", 9, true},
                                       {"CruiseThrust", 12, true},
                                       {"CruiseEff%", 10, true},
                                       {"Safety", 6, true}});
        if (noise)
            columns.push_back({"Overflight", 10, true});
    }
    const auto writeRow = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i)
            line += Padded(cells[i], columns[i].Width, columns[i].Right);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    };
    std::vector<std::string> titles;
    for (const Column& c : columns)
        titles.push_back(c.Title);
    writeRow(titles);
    const UnitSystem u = run.Units;
    const bool si = u == UnitSystem::SI;
    const std::string length = UnitSymbol(Quantity::ShortLength, u);
    const std::string force = si ? UnitSymbol(Quantity::Force, u) : "lb";
    std::vector<std::string> unitRow = {"",     "",    "", "", "deg", UnitSymbol(Quantity::Speed, u), length, length,
                                        length, force, "", "", force};
    if (run.Analysed) {
        unitRow.insert(unitRow.end(), {length, "", force, "", ""});
        if (noise)
            unitRow.push_back("dB(A)");
    }
    writeRow(unitRow);
    // Millimetres and newtons get the pictures that show as many significant digits as the
    // inches and pounds do.
    const char* lengthPicture = si ? "0" : "0.0";
    const char* chordPicture = si ? "0.0" : "0.00";
    const auto shown = [](const char* picture, double v) { return std::isfinite(v) ? FormatFloat(picture, v) : ""; };
    for (const FrontRow& row : FrontRows(run, points)) {
        const DesignPoint& p = *row.Point;
        const DesignInputs& d = row.Inputs;
        std::vector<std::string> cells = {AirfoilTable[static_cast<std::size_t>(d.Airfoil)].Name,
                                          std::to_string(d.NumberBlades),
                                          PlanformItems[static_cast<std::size_t>(d.Planform)],
                                          d.Planform == PlanformType::TaperedChord ? FloatToStr(d.TipHubChordRatio)
                                                                                   : "",
                                          FloatToStr(d.Alpha),
                                          FloatToStr(row.TipSpeed),
                                          FormatFloat(lengthPicture, row.Diameter),
                                          FormatFloat(lengthPicture, row.Pitch),
                                          FormatFloat(chordPicture, row.HubChord),
                                          FormatFloat("0", row.Thrust),
                                          FormatFloat("0.00", p.Efficiency * 100),
                                          FormatFloat("0.000", p.TipMach),
                                          shown("0", row.StaticThrust)};
        if (run.Analysed) {
            cells.insert(cells.end(),
                         {shown(chordPicture, row.WidestChord), shown("0", p.CruiseRpm), shown("0", row.CruiseThrust),
                          shown("0.00", p.CruiseEfficiency * 100), shown("0.00", p.SafetyFactor)});
            if (noise)
                cells.push_back(shown("0.0", p.OverflightDba));
        }
        writeRow(cells);
    }
}

void WriteText(std::ostream& out, const Run& run, const SearchResult& result)
{
    const UnitSystem u = run.Units;
    const DesignInputs& in = run.FixedAsGiven;
    const bool si = u == UnitSystem::SI;
    const DesignInputTexts& shown = run.FixedShown;
    out << "Cruise: " << TerminalText(shown.CruiseAirspeed) << ' ' << UnitSymbol(Quantity::Airspeed, u) << " at "
        << TerminalText(shown.CruiseAltitude) << (si ? " m" : " feet") << ", " << TerminalText(shown.CruisePower) << ' '
        << UnitSymbol(Quantity::Power, u) << " at " << FloatToStr(in.CruiseRPM) << " RPM, tip loss "
        << (in.AllowTipLoss ? "allowed" : "not allowed") << "\n\n";
    if (result.Cancelled && result.Done < result.Total)
        out << "Partial result: the search was stopped after " << result.Done << " of " << result.Total
            << " designs; the counts and fronts below are of those only.\n\n";
    else if (result.Cancelled)
        out << "Partial result: the search was stopped while it worked out its candidates; the candidates "
               "and their fronts below are of those finished by then.\n\n";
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
    out << "  widest chord above " << (std::isinf(c.MaxChordFraction) ? "(none)" : FloatToStr(c.MaxChordFraction))
        << " of the radius: " << result.ChordTooWide << '\n';
    out << "Designs meeting every constraint: " << result.Feasible << '\n';
    out << "Pareto front of efficiency against diameter: " << result.Front.size() << " designs\n\n";
    WriteTextTable(out, run, result.Front);
    if (run.StaticThrust) {
        out << "\nStatic thrust calculated for " << result.StaticThrustCandidates.size()
            << " designs: the front above and those within " << FloatToStr(run.Rule.Margin * 100)
            << " efficiency points of it at their diameter (the nearest " << run.Rule.MaxCount << " at most)\n";
        out << "Pareto front of efficiency, diameter and static thrust among them: " << result.StaticThrustFront.size()
            << " designs\n\n";
        WriteTextTable(out, run, result.StaticThrustFront);
    }
    if (!run.Analysed)
        return;
    const explore::AnalysisCounts& a = result.Analysis;
    out << "\nAnalysed at full throttle at the cruise airspeed (compressibility, drag rise, from the build sheet's "
           "hub end): "
        << a.Candidates
        << " designs, the nearest to the front of those whose rough root stress allows the safety factor\n";
    out << "Removed by the analysis:\n";
    out << "  no RPM where the engine turns the blade: " << a.NoCruiseBalance << '\n';
    out << "  cruise efficiency below " << FloatToStr(c.MinCruiseEfficiency * 100) << " %: " << a.LowCruiseEfficiency
        << '\n';
    out << "Checked on the front, until all of it passes: " << a.Checked << " designs\n";
    out << "  smallest safety factor in birch below "
        << (c.MinSafetyFactor > 0 ? FloatToStr(c.MinSafetyFactor) : std::string("(none)")) << ": " << a.LowSafetyFactor
        << '\n';
    out << "  overflight at 150 m above "
        << (std::isinf(c.MaxOverflightDba) ? std::string("(none)") : FloatToStr(c.MaxOverflightDba))
        << " dB(A): " << a.LoudOverflight << '\n';
    out << "Pareto front of analysed cruise thrust, diameter and static thrust: " << result.AnalysedFront.size()
        << " designs\n\n";
    WriteTextTable(out, run, result.AnalysedFront);
}

/// "\rSearching: 37% (443,722 of 1,199,250 designs)" kept on one terminal line.
void DrawProgress(std::ostream& err, std::uint64_t done, std::uint64_t total)
{
    const int percent = total > 0 ? static_cast<int>(100 * done / total) : 100;
    err << "\rSearching: " << percent << "% (" << done << " of " << total << " designs)" << std::flush;
}

}  // namespace

int RunExploreCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool showProgress,
                      const explore::StaticThrustFunction& staticThrust, bool analysisStage)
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
    app.add_option("--planform", search.Planforms, "planforms: rectangular, tapered, elliptical, optimum, or all")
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
    app.add_option("--max-chord-fraction", search.MaxChordFraction,
                   "widest chord from the build sheet's hub end to the tip, as a fraction of the tip radius, or none")
        ->capture_default_str();
    if (analysisStage) {
        app.add_option("--min-cruise-efficiency", search.MinCruiseEfficiency,
                       "smallest efficiency, percent, at full throttle at the cruise airspeed by the analysis")
            ->capture_default_str();
        app.add_option("--min-safety-factor", search.MinSafetyFactor,
                       "smallest safety factor of the carved blade in birch at brake release and the highest RPM; "
                       "0 or none: not checked")
            ->capture_default_str();
        app.add_option("--max-overflight-dba", search.MaxOverflightDba,
                       "loudest A-weighted level under a level overflight at 150 m at full throttle at the cruise "
                       "airspeed, dB(A), or none")
            ->capture_default_str();
    }
    app.add_option("--static-margin", search.StaticMarginPoints,
                   "static thrust for the designs within this many efficiency points of the front at their "
                   "diameter")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // CLI::Range lets nan through.
                double v = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                return ec == std::errc() && end == text.data() + text.size() && v >= 0 && v <= 100
                           ? std::string()
                           : "'" + text + "' is not a number of efficiency points from 0 to 100";
            },
            "0 to 100"))
        ->capture_default_str();
    app.add_option("--static-candidates", search.StaticCandidates,
                   "at most this many designs (the nearest) get a static thrust, the front's own always; up to " +
                       std::to_string(MaxStaticCandidates))
        ->check(CLI::Range(std::size_t{0}, MaxStaticCandidates))
        ->capture_default_str();
    app.add_option("--units", units,
                   "units of every number typed and written: us (MPH, feet, HP, ft/s, inches, pounds) or si "
                   "(km/h, m, kW, m/s, mm, N)")
        ->check(CLI::IsMember({"us", "si"}, CLI::ignore_case))
        ->capture_default_str();
    app.add_option("--threads", threads,
                   "threads to search on, up to " + std::to_string(MaxSearchThreads) + "; 0: one per processor")
        ->check(CLI::Range(0u, MaxSearchThreads))
        ->capture_default_str();
    app.add_option("--format", format, "output: text, json or csv")
        ->check(CLI::IsMember({"text", "json", "csv"}))
        ->capture_default_str();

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

    Run run;
    run.Units = ParseUnitSystem(units).value_or(UnitSystem::US);
    cruise.Units = run.Units;
    if (run.Units == UnitSystem::SI) {
        // The defaults are the start-up design's, said in SI.
        const auto convert = [&](const char* flag, std::string DesignInputTexts::*field, Quantity what) {
            std::string& text = cruise.Texts.*field;
            if (app.count(flag) == 0) {
                (cruise.ConvertedFrom.*field) = text;
                text = FloatToStr(FromUS(what, StrToFloat(text), run.Units));
            }
        };
        convert("--airspeed", &DesignInputTexts::CruiseAirspeed, Quantity::Airspeed);
        convert("--altitude", &DesignInputTexts::CruiseAltitude, Quantity::Altitude);
        convert("--power", &DesignInputTexts::CruisePower, Quantity::Power);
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
    run.FixedShown = ShownInputTexts(cruise, texts);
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
    run.Analysed = analysisStage;
    run.StaticThrust = static_cast<bool>(staticThrust) && !analysisStage;
    run.Rule = {search.StaticMarginPoints / 100, search.StaticCandidates};

    explore::SearchOptions options;
    options.Threads = threads;
    options.StaticThrust = staticThrust;
    options.StaticThrustCandidates = run.Rule;
    if (analysisStage)
        explore::UseAnalysisStage(options, request.Constraints);
    const auto start = std::chrono::steady_clock::now();
    if (showProgress)
        options.Progress = [&err](std::uint64_t done, std::uint64_t total) { DrawProgress(err, done, total); };
    // SIGINT or SIGTERM stops the search, which then says what it found so far; the handler
    // can only set a flag, so a watcher passes it on as a stop request.
    std::atomic<bool> interrupted{false};
    std::stop_source stopSearch;
    SetInterruptStopFlag(&interrupted);
    struct ForgetFlag {
        ~ForgetFlag() { SetInterruptStopFlag(nullptr); }
    } forgetFlag;
    SearchResult result;
    try {
        std::jthread watcher([&](std::stop_token finished) {
            while (!finished.stop_requested()) {
                if (interrupted.load()) {
                    stopSearch.request_stop();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        result = explore::SearchDesigns(request, options, stopSearch.get_token());
    } catch (const explore::ThreadStartError& e) {
        err << "--threads " << threads << ": " << e.what() << '\n';
        return ExitCalculationFailed;
    } catch (const std::exception& e) {
        err << "The search failed: " << e.what() << '\n';
        return ExitCalculationFailed;
    }
    SetInterruptStopFlag(nullptr);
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
    if (interrupted.load()) {
        if (result.Done < result.Total)
            err << "The search was stopped after " << result.Done << " of " << result.Total
                << " designs: what it shows is of those only.\n";
        else
            err << "The search was stopped while it worked out its candidates: what it shows of them is of "
                   "those finished.\n";
        // As a shell reports a program ended by the signal.
        return 128 + (InterruptSignal() != 0 ? InterruptSignal() : SIGINT);
    }
    if (result.Front.empty() || (run.Analysed && !result.Cancelled && result.AnalysedFront.empty())) {
        err << "No design meets the constraints.\n";
        return ExitCalculationFailed;
    }
    return ExitDesigned;
}

}  // namespace tarvex::cli
