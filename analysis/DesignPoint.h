#pragma once

#include "BladeAnalysis.h"
#include "DesignModel.h"
#include "Units.h"

#include <string>

namespace tarvex::analysis {

/// A design analysed at its own cruise point: what the blade absorbs there, and the one change
/// of every blade angle that makes it absorb the design's power at the design's RPM. The design
/// method has neither compressibility nor the inner blade's real shape, so the two differ.
struct DesignPointCheck {
    bool Solved = false;        ///< the cruise point was solved
    double Rpm = 0;             ///< the design's
    double DesignPower = 0;     ///< W, the design's
    double AbsorbedPower = 0;   ///< W, the analysis's at the design airspeed and RPM
    bool RepitchFound = false;  ///< a re-pitch within 15 degrees either way absorbs the design power
    double RepitchRad = 0;      ///< that change of every blade angle
    PointResult AtDesign;       ///< the blade as designed
    PointResult Repitched;      ///< the blade re-pitched
};

/// The check of `inputs`/`results` (a successful design) in the design's own air, with the
/// blade from `hubRadius` as BladeFromDesign takes it and the default stall limits.
DesignPointCheck CheckDesignPoint(const DesignInputs& inputs, const DesignResults& results,
                                  const ModelOptions& options = {}, double hubRadius = BuildSheetHubEnd);

/// The same for a blade the caller has made, at `airspeed` (m/s) and `rpm`, for `designPower` (W).
DesignPointCheck CheckDesignPoint(const Blade& blade, const Air& air, const ModelOptions& options, double airspeed,
                                  double rpm, double designPower);

/// "the analysis finds 142.7 HP at 2700 RPM; re-pitch by -1.9 degrees to absorb 120.0 HP
/// there", in kW for SI; says so when the point or the re-pitch is not found.
std::string DesignPointMessage(const DesignPointCheck& check, UnitSystem units);

}  // namespace tarvex::analysis
