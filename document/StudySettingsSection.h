#pragma once

#include "StudySettings.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The off-design study's settings (analysis::StudySettings) as a design file keeps them in its
// "performance" section: what the performance window shows in its controls and tarvex-analyze
// reads for the flags not given. The Noise tab's settings are an object "noise" inside it, its
// lengths in metres and its airspeed in metres per second whatever the design's units (the
// keys say so), so that changing a design's units never moves the observer. Every value is
// held to its range of analysis/InputRanges.h, the same the window's boxes and the command's
// flags hold it to.

namespace tarvex {

using analysis::ParsePostStall;
using analysis::ParseRepitchTarget;
using analysis::PostStallWord;
using analysis::RepitchTargetText;

/// A setting of a design file that cannot be used; Key is its name in the section
/// ("ratedRPM", "noise.harmonics"), what() says what is wrong, e.g. `key
/// "performance.gearRatio": expected a number from 0.01 to 100, found 200.`
class StudySettingsError : public std::runtime_error {
public:
    StudySettingsError(std::string key, const std::string& what) : std::runtime_error(what), Key(std::move(key)) {}
    std::string Key;
};

/// The settings of a design file's "performance" section, every one that is missing, of the
/// wrong kind or out of range at its default: for a window, which opens what it can. The
/// engine table's rows are not read (EngineTableRows reads them).
analysis::StudySettings ReadStudySettings(const nlohmann::ordered_json& section);

/// The same, but a value that is there and cannot be used throws StudySettingsError naming its
/// key: for a command, which must not run something other than asked.
analysis::StudySettings ReadStudySettingsStrictly(const nlohmann::ordered_json& section);

/// The settings the section keeps (engine, rated RPM, gear, CLmax, re-pitch, the section
/// model's switches) into a design file's "performance" section; keys this program does not
/// know are kept, and those of unset settings removed.
void WriteStudySettings(const analysis::StudySettings& settings, nlohmann::ordered_json& section);

/// The noise settings into the section's "noise" object; keys this program does not know are
/// kept, in the object and in the section.
void WriteNoiseSettings(const analysis::NoiseSettings& settings, nlohmann::ordered_json& section);

/// A value as a settings section stores it: a whole number as JSON writes an integer, so that
/// 2700 stays "2700" in the file.
nlohmann::ordered_json SettingsJsonNumber(double v);

/// The rows of an engine power table file (see analysis::ReadEngineTable), power in W, its
/// column in hp when `inHorsepower`. Throws analysis::FileFormatError saying why it cannot be
/// used (the file's name left out).
std::vector<std::pair<double, double>> ReadEngineTableFile(const std::string& path, bool inHorsepower);

/// The rows of the settings' engine table, read from its file in the settings' unit or else in
/// `tableUnits`; none for the other engines. Throws analysis::FileFormatError as
/// ReadEngineTableFile.
std::vector<std::pair<double, double>> EngineTableRows(const analysis::StudySettings& settings,
                                                       UnitSystem tableUnits);

}  // namespace tarvex
