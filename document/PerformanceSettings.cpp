#include "PerformanceSettings.h"

#include "NumberFormat.h"
#include "PropFiles.h"
#include "ReadFile.h"

#include <cmath>

namespace tarvex {

namespace {

using analysis::EngineKind;
using analysis::RepitchAim;

constexpr const char* KeyEngineModel = "engineModel";
constexpr const char* KeyEngineTable = "engineTable";
constexpr const char* KeyEngineTablePower = "engineTablePower";
constexpr const char* KeyRatedRpm = "ratedRPM";
constexpr const char* KeyGearRatio = "gearRatio";
constexpr const char* KeyClMax = "clMax";
constexpr const char* KeyRepitchTarget = "repitchTarget";
constexpr const char* KeyDragRise = "dragRise";
constexpr const char* KeyMcrit = "mcrit";
constexpr const char* KeyPostStall = "postStall";
constexpr const char* KeyStallDelay = "stallDelay";

constexpr const char* EngineWords[] = {"torque", "power", "table"};     // in the order of EngineKind
constexpr const char* PostStallWords[] = {"hold", "viterna-corrigan"};  // in the order of PostStallModel

std::string KindName(const nlohmann::ordered_json& value)
{
    return value.is_string() ? "a text" : value.is_number() ? "a number" : std::string(value.type_name());
}

/// One reading of the section: `fail` is told of each value that is there but cannot be used
/// and either throws or lets the default stand.
template <typename Fail>
PerformanceSettings Read(const nlohmann::ordered_json& section, Fail fail)
{
    PerformanceSettings s;
    if (!section.is_object())
        return s;
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const auto found = section.find(key);
        if (found == section.end())
            return std::nullopt;
        if (!found->is_string()) {
            fail(key, "expected a text, found " + KindName(*found));
            return std::nullopt;
        }
        return found->get<std::string>();
    };
    const auto number = [&](const char* key, double low, double high) -> std::optional<double> {
        const auto found = section.find(key);
        if (found == section.end())
            return std::nullopt;
        if (!found->is_number()) {
            fail(key, "expected a number, found " + KindName(*found));
            return std::nullopt;
        }
        const double v = found->get<double>();
        if (!(v >= low && v <= high)) {
            fail(key, "expected a number from " + ExactNumber(low) + " to " + ExactNumber(high) + ", found " +
                          ExactNumber(v));
            return std::nullopt;
        }
        return v;
    };

    const auto flag = [&](const char* key) -> std::optional<bool> {
        const auto found = section.find(key);
        if (found == section.end())
            return std::nullopt;
        if (!found->is_boolean()) {
            fail(key, "expected true or false, found " + KindName(*found));
            return std::nullopt;
        }
        return found->get<bool>();
    };

    if (const auto model = text(KeyEngineModel)) {
        bool known = false;
        for (int i = 0; i < 3; ++i) {
            if (*model == EngineWords[i]) {
                s.EngineModel = static_cast<EngineKind>(i);
                known = true;
            }
        }
        if (!known)
            fail(KeyEngineModel, "expected \"torque\", \"power\" or \"table\"");
    }
    if (s.EngineModel == EngineKind::Table) {
        const auto path = text(KeyEngineTable);
        if (path && !path->empty()) {
            s.EngineTable = *path;
        } else {
            fail(KeyEngineTable, "the table engine needs the name of its file");
            s.EngineModel = EngineKind::ConstantTorque;
        }
        if (const auto unit = text(KeyEngineTablePower)) {
            if (*unit == "hp")
                s.EngineTablePower = UnitSystem::US;
            else if (*unit == "W")
                s.EngineTablePower = UnitSystem::SI;
            else
                fail(KeyEngineTablePower, "expected \"hp\" or \"W\"");
        }
    }
    s.RatedRpm = number(KeyRatedRpm, SettingsRpmLow, SettingsRpmHigh);
    s.GearRatio = number(KeyGearRatio, SettingsGearLow, SettingsGearHigh).value_or(s.GearRatio);
    s.ClMax = number(KeyClMax, SettingsClMaxLow, SettingsClMaxHigh).value_or(s.ClMax);
    if (const auto target = text(KeyRepitchTarget)) {
        const auto aim = ParseRepitchTarget(*target);
        if (!aim || !(aim->second >= SettingsRpmLow && aim->second <= SettingsRpmHigh)) {
            fail(KeyRepitchTarget, "expected static-rpm=N or cruise-rpm=N, N from 500 to 10000");
        } else {
            s.Aim = aim->first;
            s.RepitchRpm = aim->second;
        }
    }
    s.DragRise = flag(KeyDragRise).value_or(s.DragRise);
    s.Mcrit = number(KeyMcrit, SettingsMcritLow, SettingsMcritHigh);
    if (const auto word = text(KeyPostStall)) {
        if (const auto model = ParsePostStall(*word))
            s.PostStall = *model;
        else
            fail(KeyPostStall, "expected \"viterna-corrigan\" or \"hold\"");
    }
    s.StallDelay = flag(KeyStallDelay).value_or(s.StallDelay);
    return s;
}

}  // namespace

nlohmann::ordered_json SettingsJsonNumber(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return static_cast<long long>(v);
    return v;
}

PerformanceSettings ReadPerformanceSettings(const nlohmann::ordered_json& section)
{
    return Read(section, [](const char*, const std::string&) {});
}

PerformanceSettings ReadPerformanceSettingsStrictly(const nlohmann::ordered_json& section)
{
    return Read(section, [](const char* key, const std::string& what) {
        throw PerformanceSettingsError(key, std::string("key \"performance.") + key + "\": " + what + ".");
    });
}

void WritePerformanceSettings(const PerformanceSettings& s, nlohmann::ordered_json& section)
{
    if (!section.is_object())
        section = nlohmann::ordered_json::object();
    section[KeyEngineModel] = EngineWords[static_cast<int>(s.EngineModel)];
    if (s.EngineModel == EngineKind::Table) {
        section[KeyEngineTable] = s.EngineTable;
        if (s.EngineTablePower)
            section[KeyEngineTablePower] = *s.EngineTablePower == UnitSystem::US ? "hp" : "W";
        else
            section.erase(KeyEngineTablePower);
    } else {
        section.erase(KeyEngineTable);
        section.erase(KeyEngineTablePower);
    }
    if (s.RatedRpm)
        section[KeyRatedRpm] = SettingsJsonNumber(*s.RatedRpm);
    else
        section.erase(KeyRatedRpm);
    section[KeyGearRatio] = SettingsJsonNumber(s.GearRatio);
    section[KeyClMax] = SettingsJsonNumber(s.ClMax);
    if (s.Aim != RepitchAim::None)
        section[KeyRepitchTarget] = RepitchTargetText(s.Aim, s.RepitchRpm);
    else
        section.erase(KeyRepitchTarget);
    // The section model's switches only where they leave the defaults, so that a file written
    // before they existed is written back as it was.
    const PerformanceSettings defaults;
    const auto keep = [&](const char* key, bool changed, nlohmann::ordered_json value) {
        if (changed)
            section[key] = std::move(value);
        else
            section.erase(key);
    };
    keep(KeyDragRise, s.DragRise != defaults.DragRise, s.DragRise);
    keep(KeyMcrit, s.Mcrit.has_value(), s.Mcrit ? SettingsJsonNumber(*s.Mcrit) : nlohmann::ordered_json());
    keep(KeyPostStall, s.PostStall != defaults.PostStall, PostStallWord(s.PostStall));
    keep(KeyStallDelay, s.StallDelay != defaults.StallDelay, s.StallDelay);
}

const char* PostStallWord(analysis::PostStallModel model) { return PostStallWords[static_cast<int>(model)]; }

std::optional<analysis::PostStallModel> ParsePostStall(std::string_view word)
{
    for (int i = 0; i < 2; ++i) {
        if (word == PostStallWords[i])
            return static_cast<analysis::PostStallModel>(i);
    }
    return std::nullopt;
}

std::optional<std::pair<RepitchAim, double>> ParseRepitchTarget(std::string_view text)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const std::string_view kind = text.substr(0, eq);
    const RepitchAim aim = kind == "static-rpm"   ? RepitchAim::StaticRpm
                           : kind == "cruise-rpm" ? RepitchAim::CruiseRpm
                                                  : RepitchAim::None;
    if (aim == RepitchAim::None)
        return std::nullopt;
    try {
        return std::make_pair(aim, StrToFloat(text.substr(eq + 1), "."));
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

std::string RepitchTargetText(RepitchAim aim, double rpm)
{
    return std::string(aim == RepitchAim::CruiseRpm ? "cruise-rpm=" : "static-rpm=") + ExactNumber(rpm);
}

std::vector<std::pair<double, double>> ReadEngineTableFile(const std::string& path, bool inHorsepower)
{
    std::string text;
    if (const std::string problem = ReadRegularFile(path, SmallFileLimit, text); !problem.empty())
        throw analysis::FileFormatError("cannot be read (" + problem + ")");
    return analysis::ReadEngineTable(text, inHorsepower ? CoherentSIPerUS(Quantity::Power) : 1.0);
}

std::vector<std::pair<double, double>> EngineTableRows(const PerformanceSettings& s, UnitSystem tableUnits)
{
    if (s.EngineModel != EngineKind::Table)
        return {};
    return ReadEngineTableFile(s.EngineTable, s.EngineTablePower.value_or(tableUnits) == UnitSystem::US);
}

void ApplyPerformanceSettings(const PerformanceSettings& s, std::vector<std::pair<double, double>> tableRows,
                              analysis::StudySettings& study)
{
    study.EngineModel = s.EngineModel;
    study.EngineTable = std::move(tableRows);
    study.RatedRpm = s.RatedRpm;
    study.GearRatio = s.GearRatio;
    study.CLmax = s.ClMax;
    study.Aim = s.Aim;
    study.RepitchRpm = s.RepitchRpm;
    study.Options.DragRise = s.DragRise;
    study.Options.FixedMcrit = s.Mcrit.value_or(0);
    study.Options.PostStall = s.PostStall;
    study.Options.StallDelay = s.StallDelay ? analysis::StallDelayModel::Snel : analysis::StallDelayModel::None;
}

}  // namespace tarvex
