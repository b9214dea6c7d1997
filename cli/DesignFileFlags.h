#pragma once

#include "DesignCommand.h"
#include "DesignDocument.h"
#include "DesignFlags.h"

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace tarvex::cli {

/// --input, --save and --units: a design file as the starting point of the design flags, the
/// inputs used written back to one, and the units every number is typed and written in.
struct DesignFileFlags {
    std::string InputPath;
    std::string SavePath;
    std::string Units;
    /// The file --input read; its other windows' sections go into --save unchanged.
    DesignDocument Loaded;
};

/// Adds --input, --save and (unless the program has its own) --units to `app`, writing into
/// `fileFlags`.
void AddDesignFileFlags(CLI::App& app, DesignFileFlags& fileFlags, bool unitsFlag = true);

/// After parsing: sets `flags.Units` (--units, else the --input file's units, else US) and takes
/// every design input that was not given as a flag from the --input file, or else from the
/// start-up design, converted to those units. False after writing the message to `err`.
bool ApplyDesignFile(const CLI::App& app, DesignFileFlags& fileFlags, DesignFlags& flags, std::ostream& err);

/// `texts` (in `flags.Units`) as text output echoes them: an input converted from other units
/// to the digits its source text had and two more, as the windows show it (120 HP reads 89.484
/// kW, not the 17 digits the run designs with); a typed one as typed, unless it has more than
/// the 15 digits a double holds.
DesignInputTexts ShownInputTexts(const DesignFlags& flags, DesignInputTexts texts);

/// Writes the --save file, if one was asked for: `texts` in `flags.Units`. False after writing
/// the message to `err`.
bool SaveDesignFile(const DesignFileFlags& fileFlags, const DesignFlags& flags, const DesignInputTexts& texts,
                    std::ostream& err);

/// The inputs as the user gave them (in the run's units), for output that echoes them.
DesignInputs InputsAsGiven(const DesignRun& run);

/// Adds "units" to a JSON document of tarvex-design: the system and the unit of every input,
/// result and station array whose unit differs between the systems.
void NameUnits(nlohmann::ordered_json& document, UnitSystem units);

/// Header of a CSV column: the field name, in SI followed by its unit ("Chord (mm)").
std::string CsvColumnName(const char* field, UnitSystem units);

}  // namespace tarvex::cli
