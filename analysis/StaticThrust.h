#pragma once

#include "DesignModel.h"
#include "Engine.h"

namespace tarvex::analysis {

/// The engine of the Performance window's default: constant torque, rated at the design's
/// cruise power and RPM, no gear.
Engine DesignEngine(const DesignInputs& inputs);

/// The designed propeller on the run-up: the designed blade with the default stall limits, in
/// the design's own air at its cruise altitude, turned by the constant-torque engine rated at
/// the design's cruise power and RPM, at airspeed 0 where its torque balances the engine's.
MatchedPoint DesignStaticPoint(const DesignInputs& inputs, const DesignResults& results);

/// The static thrust of that point in pounds; NaN when no balance is found.
double DesignStaticThrustPounds(const DesignInputs& inputs, const DesignResults& results);

}  // namespace tarvex::analysis
