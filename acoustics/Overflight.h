#pragma once

#include "StudySettings.h"
#include "ToneNoise.h"

namespace tarvex::acoustics {

using analysis::DefaultOverflightHeight;

/// The loudest moment of a level overflight.
struct OverflightResult {
    ToneOutcome Outcome = ToneOutcome::Success;
    double Height = 0;    ///< m
    double LevelA = 0;    ///< the largest A-weighted level heard, dB(A)
    double AngleRad = 0;  ///< where the propeller is then, seen from the hub: angle from the flight direction
    ToneResult Loudest;   ///< the tones heard at that moment, Doppler-shifted
};

/// The largest A-weighted level heard on the ground straight under the flight path while the
/// propeller flies past at `height` (m) at operating point `point`: the tones of ToneNoise at an
/// observer on the ground at every angle from the flight direction, distance height/sin(angle),
/// searched on a 2-degree grid and refined to 0.01 degree around the loudest. Free field: no
/// ground reflection, no absorption by the air.
OverflightResult Overflight(const NoiseBlade& blade, const analysis::PointResult& point, const analysis::Air& air,
                            double height = DefaultOverflightHeight, int harmonics = 10);

}  // namespace tarvex::acoustics
