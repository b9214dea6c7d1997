#pragma once

#include "Engine.h"
#include "Overflight.h"
#include "StudySettings.h"
#include "ToneNoise.h"

#include <string>

namespace tarvex::acoustics {

/// What the user asks of the noise; a part of the study's settings.
using NoiseSettings = analysis::NoiseSettings;

/// The message for settings that cannot be used, naming the setting; empty when all are good.
std::string NoiseSettingsProblem(const NoiseSettings& settings);

/// The noise of one operating point at the observer, and the overflight.
struct NoiseStudyResult {
    ToneResult AtObserver;
    bool HaveOverflight = false;
    double OverflightAirspeed = 0;           ///< m/s
    analysis::MatchedPoint OverflightPoint;  ///< the full-throttle point flown over
    OverflightResult Overflight;
};

/// The noise of `point` (an analysis of `blade`) at the observer of `settings`, and, when asked
/// and an engine is given, the overflight at full throttle: the engine matched at the
/// overflight airspeed, or at `levelFlightAirspeed` (m/s) when the settings give none.
/// `noise` is `blade` with the thickness of its sections.
NoiseStudyResult RunNoiseStudy(const analysis::Blade& blade, const NoiseBlade& noise, const analysis::Air& air,
                               const analysis::ModelOptions& options, const analysis::PointResult& point,
                               const NoiseSettings& settings, const analysis::Engine* engine = nullptr,
                               double levelFlightAirspeed = 0, double deltaBetaRad = 0);

/// What an outcome means, for a message: "" for Success.
const char* ToneOutcomeMessage(ToneOutcome outcome);

}  // namespace tarvex::acoustics
