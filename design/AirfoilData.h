#pragma once

#include "DesignModel.h"

#include <array>
#include <string>

namespace tarvex {

inline constexpr int AirfoilCount = 15;
/// Row selected when the program starts ("NACA 4415/Clark Y").
inline constexpr int DefaultAirfoil = 11;

/// One row of the airfoil table. The coefficients are stored as 32-bit floats on purpose:
/// the rounding of that storage is part of every result.
struct AirfoilRow {
    const char* Name;
    float CL0;
    float CL8;
    float CDCL0;
    float CDMIN;
    float CD8;
};

extern const std::array<AirfoilRow, AirfoilCount> AirfoilTable;

/// Coefficients of row `airfoil` (0 to 14), widened to double.
AirfoilCoefficients LookUpAirfoil(int airfoil);

/// Lift line and drag polar for `alphaDegrees`.
AirfoilPolar DeriveAirfoilPolar(const AirfoilCoefficients& coefficients, double alphaDegrees);

/// "NACA 4415/Clark Y: CL0=.4,  CL8=1.1, ..." as the airfoil list's tooltip shows it.
std::string AirfoilReadout(int airfoil, const std::string& decimalSeparator = ".");

}  // namespace tarvex
