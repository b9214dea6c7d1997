/*
 * Takes the strength flags from the command line to a printed report. The flags give a listed wood
 * or a material built from typed values, or else the build-sheet settings decide; that material
 * and the blade's sheet then go into one strength calculation, whose result is written as JSON,
 * CSV or text. Dimensioned results stay in coherent SI until a writer converts them to the run's
 * units. ChooseMaterial comes before WriteStrength, which takes the material as settled. A flag
 * that cannot be used ends as a message on `err` with a false or ExitBadInput.
 */
#include "StrengthOutput.h"

#include "BuildSheetOutput.h"
#include "CliText.h"
#include "DesignCommand.h"
#include "NumberFormat.h"
#include "RangeText.h"
#include "StrengthSettings.h"
#include "StrengthTable.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace tarvex::cli {

namespace {

using structure::CaseStrength;
using structure::StrengthColumns;
using structure::StrengthReport;

// Serves both the help text and the refusal of an unknown wood, so the two list the same names.
std::string WoodNames()
{
    std::string names;
    for (const structure::Material& m : structure::Woods())
        names += (names.empty() ? "" : ", ") + m.Name;
    return names;
}

/// A material value typed in `units`, in coherent SI, refused naming the flag unless within its
/// range: a density of 1e308 would overflow the blade's mass, and one that gives no material at
/// all must never leave the strength to another wood.
double MaterialValue(const std::string& flag, const std::string& text, Quantity q, const analysis::ValueRange& range,
                     UnitSystem units)
{
    // NaN stands for text that could not be read, so one refusal below covers both bad text and a
    // number out of range. This relies on Contains being false for NaN.
    double value = std::numeric_limits<double>::quiet_NaN();
    try {
        // The order matters: AtRangeEnd compares with ends in SI, so it needs the converted value,
        // and it must act before the range check or a stated end typed in psi could be refused
        // over its last bits.
        value = AtRangeEnd(ToCoherentSI(q, StrToFloat(text), units), range);
    } catch (const ConvertError&) {
    }
    if (!range.Contains(value))
        throw std::invalid_argument(flag + ": '" + text + "' is not a number " + RangeText(q, range, units, false));
    return value;
}

// JSON has no literal for infinity or NaN, so such a value goes in as null.
nlohmann::ordered_json Number(double v)
{
    return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(nullptr);
}

// One symbol per kind of quantity, not per field: "stress" covers tension and compression,
// "length" the hub's sizes, the weakest radius and the rule's diameter.
nlohmann::ordered_json UnitsObject(UnitSystem units)
{
    nlohmann::ordered_json u = {{"system", UnitSystemName(units)}};
    for (const auto& [name, q] :
         std::initializer_list<std::pair<const char*, Quantity>>{{"density", Quantity::MaterialDensity},
                                                                 {"stress", Quantity::Stress},
                                                                 {"mass", Quantity::Mass},
                                                                 {"inertia", Quantity::RotaryInertia},
                                                                 {"length", Quantity::ShortLength},
                                                                 {"force", Quantity::Force},
                                                                 {"moment", Quantity::BendingMoment},
                                                                 {"airspeed", Quantity::Airspeed}})
        u[name] = UnitSymbol(q, units);
    return u;
}

// The rule in its own units, inches x RPM, whatever the units of the rest; null when no case
// was found.
nlohmann::ordered_json WeickJson(const structure::WeickOpinion& w, UnitSystem units)
{
    if (!w.Found)
        return nullptr;
    nlohmann::ordered_json doc = {
        {"rpmCase", w.RpmCase},
        {"rpm", Number(w.Rpm)},
        {"diameter", Number(FromCoherentSI(Quantity::ShortLength, w.Diameter, units))},
        {"diameterInches", Number(w.DiameterInches)},
        {"product", Number(w.Product)},
        {"band", structure::WeickBandText(w.Band)},
        {"woods", w.Woods},
        {"material", w.Material},
        {"verdict", structure::WeickVerdictName(w.Verdict)},
        {"text", structure::WeickText(w, units)},
        {"source", structure::WeickRuleSource},
    };
    return doc;
}

// Each case has the same keys whether it was found or not; what is unknown is null, so a reader
// tests values and never the presence of a key.
nlohmann::ordered_json Json(const StrengthReport& r, UnitSystem units)
{
    // For values that depend on the unit system; RPM and safety factors are the same in both and
    // go straight to Number.
    const auto v = [&](Quantity q, double si) { return Number(FromCoherentSI(q, si, units)); };
    nlohmann::ordered_json doc;
    doc["units"] = UnitsObject(units);
    doc["material"] = {{"name", r.Wood.Name},
                       {"source", r.Wood.Source},
                       {"density", v(Quantity::MaterialDensity, r.Wood.Density)},
                       {"tension", v(Quantity::Stress, r.Wood.TensionParallel)},
                       {"compression", v(Quantity::Stress, r.Wood.CompressionParallel)}};
    doc["blade"] = {{"mass", v(Quantity::Mass, r.Blade.BladeMass)},
                    {"propellerMass", v(Quantity::Mass, r.Blade.PropellerMass)},
                    {"propellerInertia", v(Quantity::RotaryInertia, r.Blade.PropellerInertia)},
                    {"hubRadius", v(Quantity::ShortLength, r.Blade.Hub.Radius)},
                    {"hubHeight", v(Quantity::ShortLength, r.Blade.Hub.Height)}};
    nlohmann::ordered_json cases = nlohmann::ordered_json::array();
    for (const CaseStrength& c : r.Cases) {
        nlohmann::ordered_json one = {{"name", c.Case.Name}, {"found", c.Case.Found}};
        one["rpm"] = c.Case.Found ? Number(c.Case.Rpm) : nullptr;
        one["airspeed"] = c.Case.Found ? v(Quantity::Airspeed, c.Case.Airspeed) : nullptr;
        one["thrust"] = c.Case.Found ? v(Quantity::Force, c.Case.Thrust) : nullptr;
        one["torque"] = c.Case.Found ? v(Quantity::Torque, c.Case.Torque) : nullptr;
        // Weakest is an index into the case's stations, negative when there is none. It must be
        // tested before it is used as an index below, and the safety values are null without it.
        one["minSafetyFactor"] = c.Weakest >= 0 ? Number(c.MinSafetyFactor) : nullptr;
        one["breaks"] = c.Weakest >= 0 ? nlohmann::ordered_json(structure::SafetyFactorBreaks(c.MinSafetyFactor))
                                       : nlohmann::ordered_json(nullptr);
        one["belowRequired"] = c.Weakest >= 0
                                   ? nlohmann::ordered_json(structure::SafetyFactorBelowRequired(c.MinSafetyFactor))
                                   : nlohmann::ordered_json(nullptr);
        one["weakestRadius"] =
            c.Weakest >= 0 ? v(Quantity::ShortLength, c.Stations[static_cast<std::size_t>(c.Weakest)].Radius) : nullptr;
        nlohmann::ordered_json stations = nlohmann::ordered_json::object();
        // Made before any station is read, so a case that was not found still shows every column,
        // as an empty array.
        for (const auto& column : StrengthColumns())
            stations[column.Name] = nlohmann::ordered_json::array();
        if (c.Case.Found) {
            for (std::size_t k = 0; k < c.Stations.size(); ++k) {
                // The blade's stations and the case's are matched by index: entry k of both must
                // be the same place on the blade.
                const std::vector<double> row = structure::StrengthRow(r.Blade.Stations[k], c.Stations[k], units);
                // The table is turned from rows into columns: value i of station k becomes entry k
                // of column i. StrengthRow must therefore keep the order of StrengthColumns. A
                // value that is not finite is still pushed, as null, or the later entries of its
                // column would slip against the others.
                for (std::size_t i = 0; i < row.size(); ++i)
                    stations[StrengthColumns()[i].Name].push_back(Number(row[i]));
            }
        }
        one["stations"] = std::move(stations);
        cases.push_back(std::move(one));
    }
    doc["cases"] = std::move(cases);
    // As with a case's Weakest, a negative WeakestCase means no case has a safety factor to show.
    doc["minSafetyFactor"] = r.WeakestCase >= 0 ? Number(r.MinSafetyFactor) : nullptr;
    doc["requiredSafetyFactor"] = structure::RequiredSafetyFactor;
    doc["ratedRpm"] = Number(r.RatedRpm);
    doc["weakestCase"] = r.WeakestCase >= 0 ? nlohmann::ordered_json(r.Cases[std::size_t(r.WeakestCase)].Case.Name)
                                            : nlohmann::ordered_json(nullptr);
    doc["weickRule"] = WeickJson(r.Weick, units);
    return doc;
}

// A quantity without a unit gets its bare name, with no empty brackets.
std::string Heading(const structure::StrengthColumn& column, UnitSystem units)
{
    const std::string unit = UnitSymbol(column.What, units);
    return unit.empty() ? column.Name : std::string(column.Name) + " (" + unit + ")";
}

// One flat table for all cases, with the name and RPM repeated on each row so that rows can be
// sorted or filtered. A case that was not found leaves no row here, while the JSON lists it with
// nulls.
void WriteCsv(std::ostream& out, const StrengthReport& r, UnitSystem units)
{
    out << "Case,RPM";
    for (const auto& column : StrengthColumns())
        out << ',' << Heading(column, units);
    out << '\n';
    for (const CaseStrength& c : r.Cases) {
        if (!c.Case.Found)
            continue;
        for (std::size_t k = 0; k < c.Stations.size(); ++k) {
            out << c.Case.Name << ',' << FloatToStr(c.Case.Rpm);
            // A value that is not finite leaves an empty cell; its comma is still written, so the
            // cells after it stay under their headings.
            for (const double v : structure::StrengthRow(r.Blade.Stations[k], c.Stations[k], units))
                out << ',' << (std::isfinite(v) ? FloatToStr(v) : "");
            out << '\n';
        }
    }
}

void WriteText(std::ostream& out, const StrengthReport& r, UnitSystem units)
{
    const std::vector<structure::StrengthLine> lines = structure::StrengthSummary(r, units);
    // Labels are set flush right so that the colons line up: beside a longest label of 12, one of
    // 9 gets three spaces in front.
    std::size_t width = 0;
    for (const auto& line : lines)
        width = std::max(width, line.Label.size());
    for (const auto& line : lines)
        out << std::string(width - line.Label.size(), ' ') << line.Label << ": " << line.Value << '\n';
    constexpr std::size_t columnWidth = 14;
    const auto row = [&](const std::vector<std::string>& cells) {
        std::string text;
        // UTF-8 continuation bytes have 10 as their top bits and are not counted: "in·lbf" is
        // seven bytes but six characters, so it gets eight spaces to fill its column.
        for (const std::string& cell : cells) {
            // Width in characters: a unit such as in·lbf holds a two-byte one.
            const std::size_t width = static_cast<std::size_t>(
                std::count_if(cell.begin(), cell.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
            // A cell as wide as the column or wider still gets one space, which shifts the rest of
            // its row but keeps it apart from the next cell.
            text += cell + std::string(width < columnWidth ? columnWidth - width : 1, ' ');
        }
        // The padding of the last cell would otherwise leave blanks at the end of each line.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        out << text << '\n';
    };
    // Every tenth station: the table a builder reads; csv and json carry all of them.
    for (const CaseStrength& c : r.Cases) {
        if (!c.Case.Found)
            continue;
        out << '\n' << c.Case.Name << ", " << structure::StrengthNumber(c.Case.Rpm) << " RPM\n";
        for (const std::vector<std::string>& heading : structure::StrengthHeadingRows(units))
            row(heading);
        out << std::string(columnWidth * StrengthColumns().size(), '-') << '\n';
        for (std::size_t k = 0; k < c.Stations.size(); k += 10)
            row(structure::StrengthRowTexts(r.Blade.Stations[k], c.Stations[k], units));
        // The weakest station seldom falls on a tenth one, so it gets a row of its own; when it
        // does, it appears twice.
        if (c.Weakest >= 0) {
            const std::size_t k = static_cast<std::size_t>(c.Weakest);
            out << "weakest:\n";
            row(structure::StrengthRowTexts(r.Blade.Stations[k], c.Stations[k], units));
        }
    }
}

}  // namespace

// Binds the options to `flags`, which must outlive the parsing. Density and strengths are kept as
// typed, because they can be converted only once the run's units are known.
void AddStrengthFlags(CLI::App& app, StrengthFlags& flags)
{
    app.add_flag("--strength", flags.Wanted,
                 "print the blade's strength (stresses and safety factors at brake release, the design point and "
                 "the highest RPM) in place of the design's results");
    app.add_option("--material", flags.Material, "wood of the blade: " + WoodNames() + " (default birch)");
    app.add_option("--density", flags.Density,
                   "a material of your own: its density in lb/ft^3 (kg/m^3 with --units si), " +
                       HelpRange(Quantity::MaterialDensity, structure::UserDensityRange, false) +
                       "; needs --strength-values");
    app.add_option("--strength-values", flags.Values,
                   "a material of your own: tension and compression strengths along the grain, TENSION,COMPRESSION "
                   "in psi (MPa with --units si), each " +
                       HelpRange(Quantity::Stress, structure::UserStrengthRange, false) + "; needs --density");
}

// An empty result means that no material flag was given and leaves the choice to the caller. Two
// materials at once, or half of one, are refused rather than settled by a silent preference.
std::optional<structure::Material> MaterialFromFlags(const StrengthFlags& flags, UnitSystem units)
{
    // Either of the two flags is enough, so that --density alone reaches the message asking for
    // both instead of being ignored.
    const bool user = !flags.Density.empty() || !flags.Values.empty();
    if (!flags.Material.empty()) {
        if (user)
            throw std::invalid_argument("--material and --density/--strength-values name two materials: give one");
        if (const auto wood = structure::FindWood(flags.Material))
            return wood;
        throw std::invalid_argument("--material: '" + flags.Material + "' is none of " + WoodNames());
    }
    if (!user)
        return std::nullopt;
    if (flags.Density.empty() || flags.Values.empty())
        throw std::invalid_argument("A material of your own needs both --density and --strength-values");
    // Split at the first comma: "9000,5000" gives 9000 for tension and 5000 for compression. A
    // second comma stays in the compression text, for MaterialValue to judge.
    const std::size_t comma = flags.Values.find(',');
    if (comma == std::string::npos)
        throw std::invalid_argument("--strength-values: '" + flags.Values + "' is not two numbers TENSION,COMPRESSION");
    const double density =
        MaterialValue("--density", flags.Density, Quantity::MaterialDensity, structure::UserDensityRange, units);
    const double tension = MaterialValue("--strength-values", flags.Values.substr(0, comma), Quantity::Stress,
                                         structure::UserStrengthRange, units);
    const double compression = MaterialValue("--strength-values", flags.Values.substr(comma + 1), Quantity::Stress,
                                             structure::UserStrengthRange, units);
    // Dereferenced without a test: the range checks above must come first, and must stay at least
    // as strict as what UserMaterial accepts.
    return *structure::UserMaterial(density, tension, compression);
}

// The flags win over the material in `buildSheet`. A std::invalid_argument from either source
// becomes a line on `err` and false, and the caller should then not use `material`.
bool ChooseMaterial(const StrengthFlags& flags, UnitSystem units, nlohmann::ordered_json& buildSheet,
                    structure::Material& material, std::ostream& err)
{
    try {
        if (const auto given = MaterialFromFlags(flags, units)) {
            material = *given;
            // Written back so that whatever reads `buildSheet` later finds the material used here,
            // not an earlier setting.
            WriteMaterialSetting(buildSheet, material);
        } else {
            material = ReadMaterialSetting(buildSheet);
        }
    } catch (const std::invalid_argument& e) {
        err << ErrorDisplayText(e.what()) << '\n';
        return false;
    }
    return true;
}

int WriteStrength(const BuildSheetFlags& sheetFlags, const DesignRun& run, const structure::Material& material,
                  const std::string& format, std::ostream& out, std::ostream& err)
{
    geometry::BuildSheet sheet;
    geometry::BladeMeshOptions mesh;
    // Fills both `sheet` and `mesh`; an empty text means success, and only then may the hub check
    // below read them.
    std::string problem = SheetFromFlags(sheetFlags, run, sheet, mesh);
    // The hub's mass counts in the propeller's: a hub the solid would refuse is refused here too.
    if (problem.empty())
        problem = geometry::HubCylinderProblem(sheet, mesh);
    if (!problem.empty()) {
        err << ErrorDisplayText(problem) << '\n';
        return ExitBadInput;
    }
    // The hub's sizes are held in millimetres and the calculation takes metres: a radius of 40 mm
    // goes in as 0.04.
    const StrengthReport report = structure::DesignStrength(run.Inputs, run.Results, sheet, material,
                                                            {mesh.HubRadiusMm / 1000, mesh.HubHeightMm / 1000});
    // Any format other than "json" and "csv" gets the text report; an unknown name is not refused
    // here.
    if (format == "json")
        out << Json(report, run.Units).dump(2) << '\n';
    else if (format == "csv")
        WriteCsv(out, report, run.Units);
    else
        WriteText(out, report, run.Units);
    return ExitDesigned;
}

}  // namespace tarvex::cli
