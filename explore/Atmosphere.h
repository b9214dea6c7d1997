#pragma once

#include "DesignModel.h"

namespace tarvex::explore {

/// Speed of sound in the International Standard Atmosphere (StandardSpeedOfSound), feet per
/// second: 1116.4 ft/s at sea level, 1077.4 at 10,000 feet.
double SpeedOfSound(double altitudeFeet);

/// The helical tip Mach number of a successful design: the relative speed at the tip station
/// from the design's own velocity triangle (rotation and airspeed, no induced velocity) over
/// the standard atmosphere's speed of sound at the cruise altitude.
double HelicalTipMach(const DesignInputs& inputs, const DesignResults& results);

}  // namespace tarvex::explore
