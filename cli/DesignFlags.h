#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "AirfoilData.h"
#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "Units.h"

namespace CLI {
class App;
}

namespace tarvex::cli {

/// The design's inputs as the command-line programs take them: the same flags, names and
/// defaults (the main window's start-up values) in tarvex-design and its siblings.
struct DesignFlags {
    DesignInputTexts Texts;
    std::string Airfoil = AirfoilTable[DefaultAirfoil].Name;
    std::string Planform = "rectangular";
    bool NoTipLoss = false;
    /// --tip-loss: allowed for even where a design file says otherwise.
    bool TipLoss = false;
    /// The units the numbers are typed in (set by --units or a design file).
    UnitSystem Units = UnitSystem::US;
    /// The design file the texts of the flags not typed came from, and those flags: a text
    /// that is not a number is blamed on the file's key, never on a flag no one typed.
    std::string SourceFile;
    std::vector<std::string> FlagsFromFile;
    /// For an input taken from a design file or the start-up design in other units, the text it
    /// was converted from; empty for the others. Output shows a converted value to the digits
    /// of that text (see ShownInputTexts). Its unit inputs start empty, not at the start-up texts.
    DesignInputTexts ConvertedFrom = [] {
        DesignInputTexts none;
        none.MaxTipSpeed = none.CruiseAirspeed = none.CruiseAltitude = none.CruisePower = {};
        return none;
    }();
};

/// Adds --blades, --airfoil, --planform, --ratio, --alpha, --tip-speed, --airspeed, --altitude,
/// --power, --rpm, --tip-loss, --no-tip-loss and --name to `app`, writing into `flags`.
void AddDesignFlags(CLI::App& app, DesignFlags& flags);

/// Adds only the flags of the airplane and engine, fixed in a search: --airspeed, --altitude,
/// --power, --rpm, --tip-loss and --no-tip-loss, as AddDesignFlags adds them.
void AddCruiseFlags(CLI::App& app, DesignFlags& flags);

/// Reads the parsed flags into texts (as typed, in flags.Units) and inputs (in US units, as the
/// calculation takes them) and checks their ranges as the main window does. False after
/// writing the message to `err` (the caller exits with ExitBadInput).
bool ReadDesignFlags(DesignFlags& flags, DesignInputTexts& texts, DesignInputs& inputs, std::ostream& err);

}  // namespace tarvex::cli
