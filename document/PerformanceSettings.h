#pragma once

#include "Engine.h"
#include "PerformanceStudy.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The off-design study's settings a design file keeps in its "performance" section: what the
// performance window shows in its controls and tarvex-analyze reads for the flags not given.

namespace tarvex {

struct PerformanceSettings {
    analysis::EngineKind EngineModel = analysis::EngineKind::ConstantTorque;
    /// The power table's file, for the table engine.
    std::string EngineTable;
    /// The unit of the table's power column: hp for US, W for SI; unset, the units of whoever
    /// reads it.
    std::optional<UnitSystem> EngineTablePower;
    /// Rated engine RPM; unset, the design's cruise RPM.
    std::optional<double> RatedRpm;
    double GearRatio = 1;
    double ClMax = analysis::DefaultCLmax;
    analysis::RepitchAim Aim = analysis::RepitchAim::None;
    double RepitchRpm = 2300;  ///< engine RPM

    // The section model beyond the attached polar (analysis::ModelOptions).
    bool DragRise = true;
    /// One critical Mach number for every section with QPROP's rise; unset, each section's own.
    std::optional<double> Mcrit;
    analysis::PostStallModel PostStall = analysis::PostStallModel::ViternaCorrigan;
    bool StallDelay = false;  ///< Snel's rotational augmentation of the inner blade's lift
};

/// The ranges a design file's values must lie in (the window's controls hold them).
inline constexpr double SettingsRpmLow = 500, SettingsRpmHigh = 10000;
inline constexpr double SettingsGearLow = 0.1, SettingsGearHigh = 10;
inline constexpr double SettingsClMaxLow = 0.6, SettingsClMaxHigh = 2.5;
/// A fixed critical Mach number: below 0.3 no section of a propeller is compressible enough for
/// a drag rise to mean anything, and above 1 there is no rise before the sonic limit.
inline constexpr double SettingsMcritLow = 0.3, SettingsMcritHigh = 1;

/// The post-stall models as the design file and tarvex-analyze name them.
const char* PostStallWord(analysis::PostStallModel model);
std::optional<analysis::PostStallModel> ParsePostStall(std::string_view word);

/// A setting of a design file that cannot be used; Key is its name in the section
/// ("ratedRPM"), what() says what is wrong, e.g. `key "performance.ratedRPM": expected a
/// number from 500 to 10000, found 20000.`
class PerformanceSettingsError : public std::runtime_error {
public:
    PerformanceSettingsError(std::string key, const std::string& what) : std::runtime_error(what), Key(std::move(key))
    {
    }
    std::string Key;
};

/// The settings of a design file's "performance" section, every one that is missing, of the
/// wrong kind or out of range at its default: for a window, which opens what it can.
PerformanceSettings ReadPerformanceSettings(const nlohmann::ordered_json& section);

/// The same, but a value that is there and cannot be used throws PerformanceSettingsError naming
/// its key: for a command, which must not run something other than asked.
PerformanceSettings ReadPerformanceSettingsStrictly(const nlohmann::ordered_json& section);

/// `settings` into a design file's "performance" section; keys this program does not know are
/// kept, and those of unset settings removed.
void WritePerformanceSettings(const PerformanceSettings& settings, nlohmann::ordered_json& section);

/// A value as a settings section stores it: a whole number as JSON writes an integer, so that
/// 2700 stays "2700" in the file.
nlohmann::ordered_json SettingsJsonNumber(double v);

/// "static-rpm=N" or "cruise-rpm=N", the re-pitch as the design file and tarvex-analyze write
/// it; nothing for any other text. N is any number.
std::optional<std::pair<analysis::RepitchAim, double>> ParseRepitchTarget(std::string_view text);
std::string RepitchTargetText(analysis::RepitchAim aim, double rpm);

/// The rows of an engine power table file (see analysis::ReadEngineTable), power in W, its
/// column in hp when `inHorsepower`. Throws analysis::FileFormatError saying why it cannot be
/// used (the file's name left out).
std::vector<std::pair<double, double>> ReadEngineTableFile(const std::string& path, bool inHorsepower);

/// The rows of the settings' engine table, read from its file in the settings' unit or else in
/// `tableUnits`; none for the other engines. Throws analysis::FileFormatError as
/// ReadEngineTableFile.
std::vector<std::pair<double, double>> EngineTableRows(const PerformanceSettings& settings, UnitSystem tableUnits);

/// `settings` into a study's: the engine (with `tableRows`, its table's rows), gear, rated RPM,
/// CLmax, re-pitch and the section model's switches.
void ApplyPerformanceSettings(const PerformanceSettings& settings, std::vector<std::pair<double, double>> tableRows,
                              analysis::StudySettings& study);

}  // namespace tarvex
