#pragma once

#include "DesignModel.h"

namespace tarvex::analysis {

/// A section of the design airfoil's camber family at another thickness, as the analysis of a
/// carved blade takes it at each station.
struct FamilySection {
    AirfoilCoefficients Coefficients;
    /// What the stall limits are multiplied by: 1 within the table's family, less beyond its
    /// thickest section, where the lift fades.
    double LiftFactor = 1;
    /// The thickness Korn's critical Mach number is taken at: the section's own within the
    /// family, the thickest section's beyond it (Korn's relation is fitted to ordinary sections;
    /// taken at the thickness of a shank it would put the critical Mach number below zero).
    double CriticalMachThickness = 0;
};

/// The least share of the thickest section's lift kept towards a round shank: a lift line of no
/// slope at all would leave the drag polar's fit without its lift ratio.
inline constexpr double MinThickLiftFactor = 0.01;

/// Hoerner's thickness factor of a section's profile drag, CD = 2 Cf (1 + 2 t/c + 60 (t/c)^4)
/// (S. F. Hoerner, Fluid-Dynamic Drag, 1965, ch. 6, "streamline sections").
double HoernerThicknessFactor(double thicknessRatio);

/// Row `airfoil` of the section table's camber family (the rows whose NACA designation shares
/// its first two digits: 14xx, 24xx, 44xx, the Clark Y as the 4415 it is listed with) at
/// thickness `thicknessRatio`:
/// - within the family's thicknesses, its coefficients straight between the two rows either
///   side (the row itself at its own thickness);
/// - thinner than the family's thinnest row, that row;
/// - thicker than its thickest row (24 %), Hoerner's thickness drag: the drag polar moved up by
///   the thickest row's minimum drag times HoernerThicknessFactor(t) / HoernerThicknessFactor(t
///   max) - 1, its shape kept; and the lift line and the stall limits scaled down in proportion
///   to (1 - t) / (1 - t max), to no lift (MinThickLiftFactor) at t/c = 1, a circular shank.
///   There Hoerner's factor gives 63 times the skin friction's 2 Cf: about 0.5 on the 24 %
///   section's 0.013 at its 1.68, between a circular cylinder's subcritical 1.2 and
///   supercritical 0.3 (Hoerner, ch. 3) at the shank's Reynolds numbers of half a million or so.
FamilySection SectionOfThickness(int airfoil, double thicknessRatio);

}  // namespace tarvex::analysis
