#include "DesignFileFlags.h"

#include "AirfoilData.h"
#include "CliText.h"
#include "NumberFormat.h"
#include "PathFlags.h"

#include <CLI/CLI.hpp>

#include <array>
#include <ostream>

namespace tarvex::cli {

namespace {

struct FlagText {
    const char* Flag;
    std::string DesignInputTexts::*Text;
    Quantity What;
};

const std::array<FlagText, 9> FlagTexts = {{
    {"--blades", &DesignInputTexts::NumberBlades, Quantity::None},
    {"--ratio", &DesignInputTexts::TipHubChordRatio, Quantity::None},
    {"--alpha", &DesignInputTexts::Alpha, Quantity::None},
    {"--tip-speed", &DesignInputTexts::MaxTipSpeed, Quantity::Speed},
    {"--airspeed", &DesignInputTexts::CruiseAirspeed, Quantity::Airspeed},
    {"--altitude", &DesignInputTexts::CruiseAltitude, Quantity::Altitude},
    {"--power", &DesignInputTexts::CruisePower, Quantity::Power},
    {"--rpm", &DesignInputTexts::CruiseRPM, Quantity::None},
    {"--name", &DesignInputTexts::AircraftName, Quantity::None},
}};

// A number typed in the file's units, written in the run's. A text that is not a number stays
// as it is, so the run reports it as it would any other.
std::string ConvertedText(const std::string& text, Quantity what, UnitSystem from, UnitSystem to)
{
    if (what == Quantity::None || from == to)
        return text;
    try {
        return ExactNumber(FromUS(what, ToUS(what, StrToFloat(text, Separator), from), to));
    } catch (const ConvertError&) {
        return text;
    }
}

}  // namespace

void AddDesignFileFlags(CLI::App& app, DesignFileFlags& fileFlags, bool unitsFlag)
{
    app.add_option("--input", fileFlags.InputPath, "take the design from this .tarvex file; flags override it")
        ->check(FileNameGiven());
    app.add_option("--save", fileFlags.SavePath, "write the inputs used to this .tarvex file")->check(FileNameGiven());
    if (!unitsFlag)
        return;
    app.add_option("--units", fileFlags.Units,
                   "units of every number typed and written: us (MPH, feet, HP, inches, pounds) or si "
                   "(km/h, m, kW, mm, N); default: the --input file's, else us")
        ->check(CLI::IsMember({"us", "si"}, CLI::ignore_case));
}

bool ApplyDesignFile(const CLI::App& app, DesignFileFlags& fileFlags, DesignFlags& flags, std::ostream& err)
{
    UnitSystem units = UnitSystem::US;
    if (!fileFlags.InputPath.empty()) {
        try {
            fileFlags.Loaded = ReadDesignFile(fileFlags.InputPath);
        } catch (const DesignFileError& e) {
            err << e.what() << '\n';
            return false;
        }
        units = fileFlags.Loaded.Units;
    }
    if (const auto chosen = ParseUnitSystem(fileFlags.Units))
        units = *chosen;
    flags.Units = units;

    // Inputs not given as flags come from the file, or are the start-up design's; either is
    // converted to the units of the run, so `--units si` alone designs the start-up propeller.
    const bool fromFile = !fileFlags.InputPath.empty();
    const DesignDocument& doc = fileFlags.Loaded;
    const DesignInputTexts source = fromFile ? doc.Texts : flags.Texts;
    const UnitSystem sourceUnits = fromFile ? doc.Units : UnitSystem::US;
    for (const FlagText& f : FlagTexts) {
        if (app.count(f.Flag) == 0) {
            flags.Texts.*f.Text = ConvertedText(source.*f.Text, f.What, sourceUnits, units);
            if (f.What != Quantity::None && sourceUnits != units)
                flags.ConvertedFrom.*f.Text = source.*f.Text;
            if (fromFile)
                flags.FlagsFromFile.emplace_back(f.Flag);
        }
    }
    if (fromFile)
        flags.SourceFile = fileFlags.InputPath;
    if (!fromFile)
        return true;
    if (app.count("--airfoil") == 0)
        flags.Airfoil = AirfoilTable.at(static_cast<std::size_t>(doc.Texts.Airfoil)).Name;
    if (app.count("--planform") == 0)
        flags.Planform = PlanformItems.at(static_cast<std::size_t>(doc.Texts.Planform));
    if (app.count("--no-tip-loss") == 0 && app.count("--tip-loss") == 0)
        flags.NoTipLoss = !doc.Texts.AllowTipLoss;
    return true;
}

DesignInputTexts ShownInputTexts(const DesignFlags& flags, DesignInputTexts texts)
{
    for (const FlagText& f : FlagTexts) {
        if (f.What == Quantity::None)
            continue;
        std::string& text = texts.*f.Text;
        const std::string& from = flags.ConvertedFrom.*f.Text;
        if (from.empty() && SignificantDigits(text, Separator) <= 15)
            continue;
        try {
            const double value = StrToFloat(text, Separator);
            text = from.empty() ? FormatSignificant(value, 15, Separator) : ConvertedNumberText(value, from, Separator);
        } catch (const ConvertError&) {
            // Not a number: shown as given, as the run reports it.
        }
    }
    return texts;
}

bool SaveDesignFile(const DesignFileFlags& fileFlags, const DesignFlags& flags, const DesignInputTexts& texts,
                    std::ostream& err)
{
    if (fileFlags.SavePath.empty())
        return true;
    DesignDocument doc = fileFlags.Loaded;
    doc.Texts = texts;
    doc.Units = flags.Units;
    const std::string problem = WriteDesignFile(fileFlags.SavePath, doc);
    if (!problem.empty()) {
        err << problem << '\n';
        return false;
    }
    return true;
}

DesignInputs InputsAsGiven(const DesignRun& run)
{
    if (run.Units == UnitSystem::US)
        return run.Inputs;
    // The texts were read once already, so they convert; reading them again gives the values
    // as typed, without a trip through US units and back.
    DesignInputs given;
    ReadDesignInputs(run.Texts, given, Separator);
    return given;
}

void NameUnits(nlohmann::ordered_json& document, UnitSystem units)
{
    nlohmann::ordered_json named = nlohmann::ordered_json::object();
    named["system"] = UnitSystemName(units);
    const auto unitsOf = [&](const char* section, const auto& quantityOf) {
        const auto found = document.find(section);
        if (found == document.end() || !found->is_object())
            return;
        nlohmann::ordered_json list = nlohmann::ordered_json::object();
        for (const auto& [key, value] : found->items()) {
            const Quantity q = quantityOf(key);
            if (q != Quantity::None)
                list[key] = UnitSymbol(q, units);
        }
        named[section] = std::move(list);
    };
    unitsOf("inputs", [](const std::string& key) {
        if (key == "CruiseAltitude")
            return Quantity::Altitude;
        if (key == "CruiseAirspeed")
            return Quantity::Airspeed;
        if (key == "CruisePower")
            return Quantity::Power;
        if (key == "MaxTipSpeed")
            return Quantity::Speed;
        return Quantity::None;
    });
    unitsOf("results", [](const std::string& key) { return ResultQuantity(key); });
    unitsOf("stations", [](const std::string& key) { return ResultQuantity(key); });
    document["units"] = std::move(named);
}

std::string CsvColumnName(const char* field, UnitSystem units)
{
    const Quantity q = ResultQuantity(field);
    if (units == UnitSystem::US || q == Quantity::None)
        return field;
    return std::string(field) + " (" + UnitSymbol(q, units) + ")";
}

}  // namespace tarvex::cli
