#include "Air.h"

#include <algorithm>
#include <cmath>

namespace tarvex::analysis {

Air DesignAir(double altitudeFeet)
{
    Air air;
    air.Density = (0.00238 - altitudeFeet * 6.6e-8) * KgPerM3PerSlugPerFt3;
    // Standard troposphere, held at its tropopause temperature above 11 km.
    const double metres = altitudeFeet * MetresPerFoot;
    const double t = 288.15 - 0.0065 * std::min(metres, 11000.0);
    air.SpeedOfSound = std::sqrt(1.4 * 287.05287 * t);
    air.Viscosity = 1.458e-6 * t * std::sqrt(t) / (t + 110.4);
    return air;
}

}  // namespace tarvex::analysis
