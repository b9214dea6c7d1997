#include "NoiseStudy.h"

#include <cmath>
#include <numbers>

namespace tarvex::acoustics {

namespace {
constexpr double Pi = std::numbers::pi;
}  // namespace

std::string NoiseSettingsProblem(const NoiseSettings& s)
{
    if (!(s.ObserverDistance > 0) || !std::isfinite(s.ObserverDistance))
        return "the observer's distance must be above 0";
    if (!(s.ObserverAngleDeg >= 0 && s.ObserverAngleDeg <= 180))
        return "the observer's angle must be from 0 to 180 degrees";
    if (s.Overflight && (!(s.OverflightHeight > 0) || !std::isfinite(s.OverflightHeight)))
        return "the overflight height must be above 0";
    if (s.Overflight && (!(s.OverflightAirspeed >= 0) || !std::isfinite(s.OverflightAirspeed)))
        return "the overflight airspeed must be 0 or above";
    if (s.Harmonics < 1 || s.Harmonics > MaxHarmonics)
        return "the number of harmonics must be from 1 to " + std::to_string(MaxHarmonics);
    return {};
}

NoiseStudyResult RunNoiseStudy(const analysis::Blade& blade, const NoiseBlade& noise, const analysis::Air& air,
                               const analysis::ModelOptions& options, const analysis::PointResult& point,
                               const NoiseSettings& settings, const analysis::Engine* engine,
                               double levelFlightAirspeed, double deltaBetaRad)
{
    NoiseStudyResult r;
    r.AtObserver =
        ToneNoise(noise, point, air, {settings.ObserverDistance, settings.ObserverAngleDeg * Pi / 180, false},
                  settings.Harmonics);
    if (!settings.Overflight || !engine)
        return r;
    r.OverflightAirspeed = settings.OverflightAirspeed > 0 ? settings.OverflightAirspeed : levelFlightAirspeed;
    if (!(r.OverflightAirspeed > 0))
        return r;
    r.OverflightPoint = analysis::MatchEngine(blade, air, options, *engine, r.OverflightAirspeed, deltaBetaRad);
    r.HaveOverflight = true;
    if (!r.OverflightPoint.Matched) {
        r.Overflight.Outcome = ToneOutcome::UnsolvedPoint;
        return r;
    }
    r.Overflight = Overflight(noise, r.OverflightPoint.Point, air, settings.OverflightHeight, settings.Harmonics);
    return r;
}

const char* ToneOutcomeMessage(ToneOutcome outcome)
{
    switch (outcome) {
    case ToneOutcome::Success: return "";
    case ToneOutcome::UnsolvedPoint: return "the operating point has no solution, so it has no noise";
    case ToneOutcome::BadBlade: return "the blade or its loads cannot be used for the noise";
    case ToneOutcome::BadObserver:
        return "the observer must be farther from the hub than the blade's tip, at 0 to 180 degrees from ahead";
    case ToneOutcome::TransonicFlight: return "the noise is not worked out at flight Mach numbers of 0.9 and above";
    case ToneOutcome::BadHarmonics: return "the number of harmonics must be from 1 to 50";
    }
    return "";
}

}  // namespace tarvex::acoustics
