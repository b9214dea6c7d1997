#include "Air.h"

#include "StandardAtmosphere.h"

#include <cmath>

namespace tarvex::analysis {

Air DesignAir(double altitudeFeet)
{
    Air air;
    air.Density = (0.00238 - altitudeFeet * 6.6e-8) * KgPerM3PerSlugPerFt3;
    const double t = StandardTemperature(altitudeFeet);
    air.SpeedOfSound = StandardSpeedOfSound(altitudeFeet);
    air.Viscosity = 1.458e-6 * t * std::sqrt(t) / (t + 110.4);
    return air;
}

}  // namespace tarvex::analysis
