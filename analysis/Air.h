#pragma once

#include "Units.h"

namespace tarvex::analysis {

/// The air the propeller turns in, SI units.
struct Air {
    double Density = 1.225;       ///< kg/m^3
    double Viscosity = 1.81e-5;   ///< kg/(m s)
    double SpeedOfSound = 340.3;  ///< m/s
};

// The design works in feet and slugs; the analysis in SI. The factors are the program's one table.
using unit_definitions::KgPerM3PerSlugPerFt3;
using unit_definitions::MetresPerFoot;
using unit_definitions::PaSecondsPerSlugPerFootSecond;

/// The design's air at `altitudeFeet`: its density law (0.00238 slug/ft^3 less 6.6e-8 per
/// foot), and the viscosity (Sutherland) and speed of sound of the standard atmosphere's
/// temperature there.
Air DesignAir(double altitudeFeet);

}  // namespace tarvex::analysis
