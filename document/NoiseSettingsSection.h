#pragma once

#include "NoiseStudy.h"
#include "PerformanceSettings.h"

#include <nlohmann/json.hpp>

// The Noise tab's settings as a design file keeps them: an object "noise" inside the
// "performance" section, read by the Performance window and by tarvex-analyze --input.
// Lengths are kept in metres and the airspeed in metres per second whatever the design's
// units (the keys say so), so that changing a design's units never moves the observer.

namespace tarvex {

/// The ranges of a design file's noise values (what the Noise tab's boxes hold in either unit
/// system).
inline constexpr double NoiseDistanceLow = 0.1, NoiseDistanceHigh = 30000;  ///< m
inline constexpr double NoiseHeightLow = 1, NoiseHeightHigh = 30000;        ///< m
inline constexpr double NoiseAirspeedHigh = 555;                            ///< m/s: 2000 km/h

/// The noise settings of a design file's "performance" section, every one that is missing, of
/// the wrong kind or out of range at its default: for a window, which opens what it can.
acoustics::NoiseSettings ReadNoiseSettings(const nlohmann::ordered_json& performanceSection);

/// The same, but a value that is there and cannot be used throws PerformanceSettingsError
/// naming its key ("noise.observerDistanceM"): for a command.
acoustics::NoiseSettings ReadNoiseSettingsStrictly(const nlohmann::ordered_json& performanceSection);

/// `settings` into the section's "noise" object; keys this program does not know are kept, in
/// the object and in the section.
void WriteNoiseSettings(const acoustics::NoiseSettings& settings, nlohmann::ordered_json& performanceSection);

}  // namespace tarvex
