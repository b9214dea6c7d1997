#pragma once

#include "Units.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

// The build sheet's settings a design file keeps in its "buildSheet" section: the Build Sheet
// window shows them, and tarvex-design and tarvex-report --input take them for the flags not
// given. The wood beside them is StrengthSettings.h's.

namespace tarvex {

struct BuildSheetSettings {
    /// The station spacing as geometry::ParseStationSpacing reads it ("10%", "2in", "50mm" or a
    /// list of radii).
    std::string Stations = "10%";
    /// "in" or "mm", the unit the sheet is shown in; empty for the design's units.
    std::string LengthUnit;
    /// "letter" or "a4"; empty for the design's units (A4 for SI).
    std::string Paper;
};

/// A build-sheet setting of a design file that cannot be used; what() names its key, e.g.
/// `key "buildSheet.paper": expected "letter" or "a4".`
class BuildSheetSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The settings of a design file's "buildSheet" section, every one that is missing, of the
/// wrong kind or unusable at its default: for a window, which opens what it can.
BuildSheetSettings ReadBuildSheetSettings(const nlohmann::ordered_json& section);

/// The same, but a value that is there and cannot be used throws BuildSheetSettingsError naming
/// its key: for a command, which must not make a sheet other than asked.
BuildSheetSettings ReadBuildSheetSettingsStrictly(const nlohmann::ordered_json& section);

/// `settings` into the section; keys this program does not know (and the wood's) are kept, an
/// empty unit or paper removed.
void WriteBuildSheetSettings(const BuildSheetSettings& settings, nlohmann::ordered_json& section);

/// The paper of `settings` for a design in `units`: "letter" or "a4".
std::string PaperOf(const BuildSheetSettings& settings, UnitSystem units);

}  // namespace tarvex
