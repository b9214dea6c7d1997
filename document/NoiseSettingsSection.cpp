#include "NoiseSettingsSection.h"

#include "NumberFormat.h"
#include "PerformanceSettings.h"
#include "ToneNoise.h"

#include <cmath>
#include <optional>
#include <string>

namespace tarvex {

namespace {

constexpr const char* KeyNoise = "noise";
constexpr const char* KeyDistance = "observerDistanceM";
constexpr const char* KeyAngle = "observerAngleDeg";
constexpr const char* KeyOverflight = "overflight";
constexpr const char* KeyHeight = "overflightHeightM";
constexpr const char* KeyAirspeed = "overflightAirspeedMps";
constexpr const char* KeyHarmonics = "harmonics";

std::string KindName(const nlohmann::ordered_json& value)
{
    return value.is_string() ? "a text" : value.is_number() ? "a number" : std::string(value.type_name());
}

/// One reading of the object: `fail` is told of each value that is there but cannot be used
/// and either throws or lets the default stand.
template <typename Fail>
acoustics::NoiseSettings Read(const nlohmann::ordered_json& performance, Fail fail)
{
    acoustics::NoiseSettings s;
    if (!performance.is_object())
        return s;
    const auto found = performance.find(KeyNoise);
    if (found == performance.end())
        return s;
    if (!found->is_object()) {
        fail(KeyNoise, "expected an object, found " + KindName(*found));
        return s;
    }
    const nlohmann::ordered_json& noise = *found;
    const auto number = [&](const char* key, double low, double high, bool whole = false) -> std::optional<double> {
        const auto value = noise.find(key);
        if (value == noise.end())
            return std::nullopt;
        if (!value->is_number()) {
            fail(key, "expected a number, found " + KindName(*value));
            return std::nullopt;
        }
        const double v = value->get<double>();
        if (!(v >= low && v <= high) || (whole && v != std::floor(v))) {
            fail(key, std::string("expected ") + (whole ? "a whole number" : "a number") + " from " + ExactNumber(low) +
                          " to " + ExactNumber(high) + ", found " + ExactNumber(v));
            return std::nullopt;
        }
        return v;
    };
    s.ObserverDistance = number(KeyDistance, NoiseDistanceLow, NoiseDistanceHigh).value_or(s.ObserverDistance);
    s.ObserverAngleDeg = number(KeyAngle, 0, 180).value_or(s.ObserverAngleDeg);
    if (const auto value = noise.find(KeyOverflight); value != noise.end()) {
        if (value->is_boolean())
            s.Overflight = value->get<bool>();
        else
            fail(KeyOverflight, "expected true or false, found " + KindName(*value));
    }
    s.OverflightHeight = number(KeyHeight, NoiseHeightLow, NoiseHeightHigh).value_or(s.OverflightHeight);
    s.OverflightAirspeed = number(KeyAirspeed, 0, NoiseAirspeedHigh).value_or(s.OverflightAirspeed);
    s.Harmonics = static_cast<int>(number(KeyHarmonics, 1, acoustics::MaxHarmonics, true).value_or(s.Harmonics));
    return s;
}

}  // namespace

acoustics::NoiseSettings ReadNoiseSettings(const nlohmann::ordered_json& performanceSection)
{
    return Read(performanceSection, [](const char*, const std::string&) {});
}

acoustics::NoiseSettings ReadNoiseSettingsStrictly(const nlohmann::ordered_json& performanceSection)
{
    return Read(performanceSection, [](const char* key, const std::string& what) {
        const std::string name = key == std::string(KeyNoise) ? key : std::string(KeyNoise) + "." + key;
        throw PerformanceSettingsError(name, "key \"performance." + name + "\": " + what + ".");
    });
}

void WriteNoiseSettings(const acoustics::NoiseSettings& s, nlohmann::ordered_json& performanceSection)
{
    if (!performanceSection.is_object())
        performanceSection = nlohmann::ordered_json::object();
    nlohmann::ordered_json& noise = performanceSection[KeyNoise];
    if (!noise.is_object())
        noise = nlohmann::ordered_json::object();
    noise[KeyDistance] = SettingsJsonNumber(s.ObserverDistance);
    noise[KeyAngle] = SettingsJsonNumber(s.ObserverAngleDeg);
    noise[KeyOverflight] = s.Overflight;
    noise[KeyHeight] = SettingsJsonNumber(s.OverflightHeight);
    noise[KeyAirspeed] = SettingsJsonNumber(s.OverflightAirspeed);
    noise[KeyHarmonics] = s.Harmonics;
}

}  // namespace tarvex
