#include "StandardAtmosphere.h"

#include "Units.h"

#include <algorithm>
#include <cmath>

namespace tarvex {

double StandardTemperature(double altitudeFeet)
{
    const double metres = altitudeFeet * unit_definitions::MetresPerFoot;
    return 288.15 - 0.0065 * std::min(metres, 11000.0);
}

double StandardSpeedOfSound(double altitudeFeet)
{
    return std::sqrt(1.4 * 287.05287 * StandardTemperature(altitudeFeet));
}

}  // namespace tarvex
