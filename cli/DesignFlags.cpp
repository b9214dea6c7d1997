#include "DesignFlags.h"

#include "CliText.h"
#include "InputValidation.h"
#include "NumberFormat.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <ostream>

namespace tarvex::cli {

namespace {

void CheckBladeCount(const std::string& text)
{
    const int blades = StrToInt(text);
    if (blades < 2 || blades > 6)
        throw ConvertError("'" + text + "' is not a blade count of the list (2 to 6)");
}

/// The numeric inputs in the order they are read, each with its flag and its key in a design
/// file's "design" section.
struct NumericInput {
    const char* Flag;
    const char* Key;
    std::string DesignInputTexts::*Text;
};
constexpr NumericInput NumericInputs[] = {
    {"--blades", "numberOfBlades", &DesignInputTexts::NumberBlades},
    {"--ratio", "tipHubChordRatio", &DesignInputTexts::TipHubChordRatio},
    {"--alpha", "alpha", &DesignInputTexts::Alpha},
    {"--tip-speed", "maxTipSpeed", &DesignInputTexts::MaxTipSpeed},
    {"--airspeed", "cruiseAirspeed", &DesignInputTexts::CruiseAirspeed},
    {"--altitude", "cruiseAltitude", &DesignInputTexts::CruiseAltitude},
    {"--power", "cruisePower", &DesignInputTexts::CruisePower},
    {"--rpm", "cruiseRPM", &DesignInputTexts::CruiseRPM},
};

/// `message` of a text that could not be read, with the flag that gave it or the design
/// file's key in front; as it is when no single text is to blame.
std::string NamedConvertError(const DesignFlags& flags, const std::string& message)
{
    for (const NumericInput& input : NumericInputs) {
        const std::string& text = flags.Texts.*input.Text;
        if (input.Text == &DesignInputTexts::TipHubChordRatio && !RatioEnabled(flags.Texts.Planform))
            continue;
        try {
            if (input.Text == &DesignInputTexts::NumberBlades)
                CheckBladeCount(text);
            else
                (void)StrToFloat(text, Separator);
            continue;
        } catch (const ConvertError&) {
        }
        const bool fromFile =
            std::find(flags.FlagsFromFile.begin(), flags.FlagsFromFile.end(), input.Flag) != flags.FlagsFromFile.end();
        if (fromFile && !flags.SourceFile.empty())
            return flags.SourceFile + ": key \"design." + input.Key + "\": " + message;
        return std::string(input.Flag) + ": " + message;
    }
    return message;
}

}  // namespace

void AddDesignFlags(CLI::App& app, DesignFlags& flags)
{
    DesignInputTexts& texts = flags.Texts;
    app.add_option("--blades", texts.NumberBlades, "number of blades, 2 to 6")->capture_default_str();
    app.add_option("--airfoil", flags.Airfoil, "airfoil: row 0 to 14 or its name")->capture_default_str();
    app.add_option("--planform", flags.Planform, "rectangular, tapered, elliptical or optimum")->capture_default_str();
    app.add_option("--ratio", texts.TipHubChordRatio, "tip/hub chord ratio (tapered planform only)")
        ->capture_default_str();
    app.add_option("--alpha", texts.Alpha, "design angle of attack, degrees")->capture_default_str();
    app.add_option("--tip-speed", texts.MaxTipSpeed, "maximum tip speed, feet per second (m/s with --units si)")
        ->capture_default_str();
    AddCruiseFlags(app, flags);
    app.add_option("--name", texts.AircraftName, "aircraft or propeller name, for identification")
        ->capture_default_str();
}

void AddCruiseFlags(CLI::App& app, DesignFlags& flags)
{
    DesignInputTexts& texts = flags.Texts;
    app.add_option("--airspeed", texts.CruiseAirspeed, "cruise airspeed, MPH (km/h)")->capture_default_str();
    app.add_option("--altitude", texts.CruiseAltitude, "cruise altitude, feet (m)")->capture_default_str();
    app.add_option("--power", texts.CruisePower, "cruise power, HP (kW)")->capture_default_str();
    app.add_option("--rpm", texts.CruiseRPM, "cruise RPM")->capture_default_str();
    // Both ways, so a design file that has tip loss off can be designed with it on.
    CLI::Option* on = app.add_flag("--tip-loss", flags.TipLoss, "allow for tip loss (the default)");
    app.add_flag("--no-tip-loss", flags.NoTipLoss, "do not allow for tip loss")->excludes(on);
}

bool ReadDesignFlags(DesignFlags& flags, DesignInputTexts& texts, DesignInputs& inputs, std::ostream& err)
{
    flags.Texts.AllowTipLoss = !flags.NoTipLoss;
    // Every text is shown again (the name in each output format and the report, the others in
    // messages and the report's lines), and JSON and the report need UTF-8: a byte that is not
    // UTF-8 becomes U+FFFD, as any UTF-8 reader would show it.
    for (std::string* text : {&flags.Texts.AircraftName, &flags.Texts.NumberBlades, &flags.Texts.TipHubChordRatio,
                              &flags.Texts.Alpha, &flags.Texts.MaxTipSpeed, &flags.Texts.CruiseAirspeed,
                              &flags.Texts.CruiseAltitude, &flags.Texts.CruisePower, &flags.Texts.CruiseRPM})
        *text = ValidUtf8(*text);
    try {
        flags.Texts.Airfoil = ParseAirfoil(flags.Airfoil);
        flags.Texts.Planform = ParsePlanform(flags.Planform);
        CheckBladeCount(flags.Texts.NumberBlades);
        texts = flags.Texts;
        ReadDesignInputs(texts, inputs, Separator);
    } catch (const ConvertError& e) {
        err << TerminalText(ErrorDisplayText(NamedConvertError(flags, e.what()))) << '\n';
        return false;
    }
    inputs = InputsToUS(inputs, flags.Units);
    if (const auto failure = ValidateInputs(inputs, RatioEnabled(texts.Planform), Separator, flags.Units)) {
        err << TerminalText(failure->Message) << '\n';
        return false;
    }
    return true;
}

}  // namespace tarvex::cli
