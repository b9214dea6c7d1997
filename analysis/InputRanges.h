#pragma once

// What a propeller, its air and its engine can plausibly be. Every physical value a user types
// or a file gives is held to these, so that no value makes the analysis overflow into inf or
// nan or report numbers of sixty digits; each range is wide enough for any aircraft, model or
// full size, and is stated in the messages and in --help. SI units throughout.

namespace tarvex::analysis {

struct ValueRange {
    double Low;
    double High;
    bool Contains(double value) const { return value >= Low && value <= High; }
};

// The air.
inline constexpr ValueRange AirDensityRange{0.01, 2.0};     ///< kg/m^3: above 30 km to a cold sea level and more
inline constexpr ValueRange AirViscosityRange{1e-6, 1e-4};  ///< kg/(m s): air is about 1.8e-5
inline constexpr ValueRange SpeedOfSoundRange{150, 450};    ///< m/s: air from -180 to +230 degrees C

// The engine and its gear.
inline constexpr ValueRange PowerRange{0, 1e8};         ///< W: up to 100 MW, past any propeller engine
inline constexpr ValueRange RpmRange{0, 1e6};           ///< engine or propeller RPM
inline constexpr ValueRange GearRatioRange{0.01, 100};  ///< engine RPM per propeller RPM

// Section data, from a polar file or a QPROP propeller file.
inline constexpr ValueRange LiftCoefficientRange{-5, 5};
inline constexpr ValueRange LiftSlopeRange{0, 20};       ///< per radian, above the low end; thin airfoil is 2 pi
inline constexpr ValueRange DragCoefficientRange{0, 5};  ///< CD and QPROP's CD0, CD2u, CD2l
inline constexpr ValueRange ReynoldsRange{1, 1e9};

// A propeller file's geometry.
inline constexpr ValueRange PropRadiusRange{0, 50};  ///< m
inline constexpr ValueRange PropChordRange{0, 10};   ///< m, above the low end

}  // namespace tarvex::analysis
