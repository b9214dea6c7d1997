#pragma once

namespace tarvex::analysis {

/// The air the propeller turns in, SI units.
struct Air {
    double Density = 1.225;       ///< kg/m^3
    double Viscosity = 1.81e-5;   ///< kg/(m s)
    double SpeedOfSound = 340.3;  ///< m/s
};

inline constexpr double MetresPerFoot = 0.3048;
inline constexpr double KgPerM3PerSlugPerFt3 = 515.3788184;
/// Pascal-seconds per slug per foot-second.
inline constexpr double PaSecondsPerSlugPerFootSecond = 47.88025898;

/// The design's air at `altitudeFeet`: its density law (0.00238 slug/ft^3 less 6.6e-8 per
/// foot), and the viscosity (Sutherland) and speed of sound of the standard atmosphere's
/// temperature there.
Air DesignAir(double altitudeFeet);

}  // namespace tarvex::analysis
