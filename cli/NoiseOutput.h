#pragma once

#include "NoiseStudy.h"
#include "Units.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace tarvex::cli {

/// The noise flags of tarvex-analyze as typed: lengths and the airspeed in the command's units.
struct NoiseFlags {
    bool Noise = false;
    std::string Observer;            ///< "DISTANCE,ANGLE"
    std::string Overflight;          ///< "HEIGHT"
    std::string OverflightAirspeed;  ///< full-throttle airspeed of the overflight
    std::string Thickness;           ///< thickness ratio of a propeller file's sections
    std::string Harmonics;
    /// The design file's noise settings, when it has them: what the flags not given keep.
    std::optional<acoustics::NoiseSettings> FromFile;
};

/// Adds --noise, --observer, --overflight, --overflight-airspeed, --thickness and --harmonics.
void AddNoiseFlags(CLI::App& app, NoiseFlags& flags);

/// The settings the flags give in `units`, the others the design file's (or the defaults); throws std::invalid_argument
/// with a message naming the flag when one cannot be read or used.
acoustics::NoiseSettings ReadNoiseFlags(const NoiseFlags& flags, UnitSystem units);

/// The tones one run may write: as many as the largest run of points (10000) at the default
/// ten harmonics. Each is a row of the output; far more would take gigabytes to hold and write.
inline constexpr std::size_t ToneLimit = 100000;

/// Throws std::invalid_argument naming the flags when `points` points of `settings`' harmonics
/// are more than ToneLimit tones.
void CheckToneCount(std::size_t points, const acoustics::NoiseSettings& settings);

/// The thickness ratio of the sections: the flag's, else `designed` (the design's section), else
/// DefaultThickness for a propeller file, which carries none.
double NoiseThickness(const NoiseFlags& flags, double designed);
inline constexpr double DefaultThickness = 0.12;

/// The noise of each point and the overflight in one object, every number in `units`.
nlohmann::ordered_json NoiseJson(const std::vector<acoustics::NoiseStudyResult>& results,
                                 const acoustics::NoiseSettings& settings, UnitSystem units);

/// The noise as the text report shows it: per point the levels and the table of harmonics,
/// then the overflight.
void WriteNoiseText(std::ostream& out, const std::vector<acoustics::NoiseStudyResult>& results,
                    const acoustics::NoiseSettings& settings, UnitSystem units);

/// One CSV row per point and harmonic, then the overflight's harmonics (point "overflight").
void WriteNoiseCsv(std::ostream& out, const std::vector<acoustics::NoiseStudyResult>& results, UnitSystem units);

/// What tarvex-analyze calls after its points are solved, in one line: the noise of each point
/// at the observer and the overflight with `engine` (when there is one) at the flags' airspeed or
/// `levelFlightAirspeed` (m/s), every blade angle changed by `deltaBetaRad` as the points' are,
/// written in `format` ("text", "json", "csv"). For json the
/// object goes under "Noise" of `document` instead of to `out`. Returns 0, or 2 with a message
/// on `err` when a flag cannot be used, 3 when some point has no noise.
int WriteNoise(const NoiseFlags& flags, UnitSystem units, const std::string& format, const analysis::Blade& blade,
               double thicknessRatio, const analysis::Air& air, const analysis::ModelOptions& options,
               const std::vector<analysis::PointResult>& points, const analysis::Engine* engine,
               double levelFlightAirspeed, nlohmann::ordered_json* document, std::ostream& out, std::ostream& err,
               double deltaBetaRad = 0);

}  // namespace tarvex::cli
