#include "StudySettingsSection.h"

#include "InputRanges.h"
#include "NumberFormat.h"
#include "PropFiles.h"
#include "ReadFile.h"

#include <cmath>

namespace tarvex {

namespace {

using analysis::EngineKind;
using analysis::RepitchAim;
using analysis::ValueRange;
using Json = nlohmann::ordered_json;

constexpr const char* KeyEngineModel = "engineModel";
constexpr const char* KeyEngineTable = "engineTable";
constexpr const char* KeyEngineTablePower = "engineTablePower";
constexpr const char* KeyRatedRpm = "ratedRPM";
constexpr const char* KeyGearRatio = "gearRatio";
constexpr const char* KeyCLmax = "clMax";
constexpr const char* KeyRepitchTarget = "repitchTarget";
constexpr const char* KeyDragRise = "dragRise";
constexpr const char* KeyMcrit = "mcrit";
constexpr const char* KeyPostStall = "postStall";
constexpr const char* KeyStallDelay = "stallDelay";

constexpr const char* KeyNoise = "noise";
constexpr const char* KeyDistance = "observerDistanceM";
constexpr const char* KeyAngle = "observerAngleDeg";
constexpr const char* KeyOverflight = "overflight";
constexpr const char* KeyHeight = "overflightHeightM";
constexpr const char* KeyAirspeed = "overflightAirspeedMps";
constexpr const char* KeyHarmonics = "harmonics";

constexpr const char* EngineWords[] = {"torque", "power", "table"};     // in the order of EngineKind

std::string KindName(const Json& value)
{
    return value.is_string() ? "a text" : value.is_number() ? "a number" : std::string(value.type_name());
}

/// The values of one JSON object; `fail` is told (with the key as it is named, "noise.harmonics")
/// of each value that is there but cannot be used, and either throws or lets the default stand.
template <typename Fail>
struct Keys {
    const Json& Object;
    std::string Prefix;  ///< "" or "noise."
    Fail& Report;

    const Json* Find(const char* key) const
    {
        const auto found = Object.find(key);
        return found == Object.end() ? nullptr : &*found;
    }
    void Bad(const char* key, const std::string& what) const { Report(Prefix + key, what); }

    std::optional<std::string> Text(const char* key) const
    {
        const Json* v = Find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_string()) {
            Bad(key, "expected a text, found " + KindName(*v));
            return std::nullopt;
        }
        return v->get<std::string>();
    }
    std::optional<bool> Flag(const char* key) const
    {
        const Json* v = Find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_boolean()) {
            Bad(key, "expected true or false, found " + KindName(*v));
            return std::nullopt;
        }
        return v->get<bool>();
    }
    std::optional<double> Number(const char* key, const ValueRange& range, bool whole = false) const
    {
        const Json* v = Find(key);
        if (!v)
            return std::nullopt;
        if (!v->is_number()) {
            Bad(key, "expected a number, found " + KindName(*v));
            return std::nullopt;
        }
        const double x = v->get<double>();
        if (!range.Contains(x) || (whole && x != std::floor(x))) {
            Bad(key, std::string("expected ") + (whole ? "a whole number " : "a number ") +
                         RangeText(Quantity::None, range, UnitSystem::SI) + ", found " + ExactNumber(x));
            return std::nullopt;
        }
        return x;
    }
};

template <typename Fail>
void ReadEngine(const Keys<Fail>& keys, analysis::StudySettings& s)
{
    if (const auto model = keys.Text(KeyEngineModel)) {
        bool known = false;
        for (int i = 0; i < 3; ++i) {
            if (*model == EngineWords[i]) {
                s.EngineModel = static_cast<EngineKind>(i);
                known = true;
            }
        }
        if (!known)
            keys.Bad(KeyEngineModel, "expected \"torque\", \"power\" or \"table\"");
    }
    if (s.EngineModel == EngineKind::Table) {
        const auto path = keys.Text(KeyEngineTable);
        if (path && !path->empty()) {
            s.EngineTableFile = *path;
        } else {
            keys.Bad(KeyEngineTable, "the table engine needs the name of its file");
            s.EngineModel = EngineKind::ConstantTorque;
        }
        if (const auto unit = keys.Text(KeyEngineTablePower)) {
            if (*unit == "hp")
                s.EngineTablePower = UnitSystem::US;
            else if (*unit == "W")
                s.EngineTablePower = UnitSystem::SI;
            else
                keys.Bad(KeyEngineTablePower, "expected \"hp\" or \"W\"");
        }
    }
    s.RatedRpm = keys.Number(KeyRatedRpm, analysis::RunningRpmRange);
    s.GearRatio = keys.Number(KeyGearRatio, analysis::GearRatioRange).value_or(s.GearRatio);
}

template <typename Fail>
void ReadModel(const Keys<Fail>& keys, analysis::StudySettings& s)
{
    s.CLmax = keys.Number(KeyCLmax, analysis::CLmaxRange).value_or(s.CLmax);
    if (const auto target = keys.Text(KeyRepitchTarget)) {
        const auto aim = ParseRepitchTarget(*target);
        if (!aim || !analysis::RunningRpmRange.Contains(aim->second)) {
            keys.Bad(KeyRepitchTarget, "expected static-rpm=N or cruise-rpm=N, N " +
                                           RangeText(Quantity::None, analysis::RunningRpmRange, UnitSystem::SI));
        } else {
            s.Aim = aim->first;
            s.RepitchRpm = aim->second;
        }
    }
    s.Options.DragRise = keys.Flag(KeyDragRise).value_or(s.Options.DragRise);
    s.Options.FixedMcrit = keys.Number(KeyMcrit, analysis::McritRange).value_or(s.Options.FixedMcrit);
    if (const auto word = keys.Text(KeyPostStall)) {
        if (const auto model = ParsePostStall(*word))
            s.Options.PostStall = *model;
        else
            keys.Bad(KeyPostStall, "expected \"viterna-corrigan\" or \"hold\"");
    }
    if (const auto delay = keys.Flag(KeyStallDelay))
        s.Options.StallDelay = *delay ? analysis::StallDelayModel::Snel : analysis::StallDelayModel::None;
}

template <typename Fail>
void ReadNoise(const Keys<Fail>& keys, analysis::NoiseSettings& s)
{
    s.ObserverDistance = keys.Number(KeyDistance, analysis::ObserverDistanceRange).value_or(s.ObserverDistance);
    s.ObserverAngleDeg = keys.Number(KeyAngle, analysis::ObserverAngleRange).value_or(s.ObserverAngleDeg);
    s.Overflight = keys.Flag(KeyOverflight).value_or(s.Overflight);
    s.OverflightHeight = keys.Number(KeyHeight, analysis::OverflightHeightRange).value_or(s.OverflightHeight);
    s.OverflightAirspeed = keys.Number(KeyAirspeed, analysis::AirspeedRange).value_or(s.OverflightAirspeed);
    s.Harmonics = static_cast<int>(keys.Number(KeyHarmonics, analysis::HarmonicsRange, true).value_or(s.Harmonics));
}

template <typename Fail>
analysis::StudySettings Read(const Json& section, Fail fail)
{
    analysis::StudySettings s;
    if (!section.is_object())
        return s;
    const Keys<Fail> keys{section, "", fail};
    ReadEngine(keys, s);
    ReadModel(keys, s);
    if (const Json* noise = keys.Find(KeyNoise)) {
        if (noise->is_object())
            ReadNoise(Keys<Fail>{*noise, std::string(KeyNoise) + ".", fail}, s.Noise);
        else
            keys.Bad(KeyNoise, "expected an object, found " + KindName(*noise));
    }
    return s;
}

}  // namespace

Json SettingsJsonNumber(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return static_cast<long long>(v);
    return v;
}

analysis::StudySettings ReadStudySettings(const Json& section)
{
    return Read(section, [](const std::string&, const std::string&) {});
}

analysis::StudySettings ReadStudySettingsStrictly(const Json& section)
{
    return Read(section, [](const std::string& key, const std::string& what) {
        throw StudySettingsError(key, "key \"performance." + key + "\": " + what + ".");
    });
}

void WriteStudySettings(const analysis::StudySettings& s, Json& section)
{
    if (!section.is_object())
        section = Json::object();
    // Only where they are set or leave the defaults, so that a file written before a key existed
    // is written back as it was.
    const auto keep = [&](const char* key, bool present, Json value) {
        if (present)
            section[key] = std::move(value);
        else
            section.erase(key);
    };
    section[KeyEngineModel] = EngineWords[static_cast<int>(s.EngineModel)];
    const bool table = s.EngineModel == EngineKind::Table;
    keep(KeyEngineTable, table, s.EngineTableFile);
    keep(KeyEngineTablePower, table && s.EngineTablePower.has_value(),
         s.EngineTablePower == UnitSystem::US ? "hp" : "W");
    keep(KeyRatedRpm, s.RatedRpm.has_value(), SettingsJsonNumber(s.RatedRpm.value_or(0)));
    section[KeyGearRatio] = SettingsJsonNumber(s.GearRatio);
    section[KeyCLmax] = SettingsJsonNumber(s.CLmax);
    keep(KeyRepitchTarget, s.Aim != RepitchAim::None, RepitchTargetText(s.Aim, s.RepitchRpm));
    const analysis::ModelOptions defaults;
    keep(KeyDragRise, s.Options.DragRise != defaults.DragRise, s.Options.DragRise);
    keep(KeyMcrit, s.Options.FixedMcrit > 0, SettingsJsonNumber(s.Options.FixedMcrit));
    keep(KeyPostStall, s.Options.PostStall != defaults.PostStall, PostStallWord(s.Options.PostStall));
    keep(KeyStallDelay, s.Options.StallDelay != defaults.StallDelay,
         s.Options.StallDelay == analysis::StallDelayModel::Snel);
}

void WriteNoiseSettings(const analysis::NoiseSettings& s, Json& section)
{
    if (!section.is_object())
        section = Json::object();
    Json& noise = section[KeyNoise];
    if (!noise.is_object())
        noise = Json::object();
    noise[KeyDistance] = SettingsJsonNumber(s.ObserverDistance);
    noise[KeyAngle] = SettingsJsonNumber(s.ObserverAngleDeg);
    noise[KeyOverflight] = s.Overflight;
    noise[KeyHeight] = SettingsJsonNumber(s.OverflightHeight);
    noise[KeyAirspeed] = SettingsJsonNumber(s.OverflightAirspeed);
    noise[KeyHarmonics] = s.Harmonics;
}

std::vector<std::pair<double, double>> ReadEngineTableFile(const std::string& path, bool inHorsepower)
{
    std::string text;
    if (const std::string problem = ReadRegularFile(path, SmallFileLimit, text); !problem.empty())
        throw analysis::FileFormatError("cannot be read (" + problem + ")");
    return analysis::ReadEngineTable(text, inHorsepower ? CoherentSIPerUS(Quantity::Power) : 1.0);
}

std::vector<std::pair<double, double>> EngineTableRows(const analysis::StudySettings& s, UnitSystem tableUnits)
{
    if (s.EngineModel != EngineKind::Table)
        return {};
    return ReadEngineTableFile(s.EngineTableFile, s.EngineTablePower.value_or(tableUnits) == UnitSystem::US);
}

}  // namespace tarvex
