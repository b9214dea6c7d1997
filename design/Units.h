#pragma once

#include "DesignModel.h"

#include <optional>
#include <string>
#include <string_view>

// Units of measure. The calculation works in US customary units throughout (feet, pounds,
// slugs, horsepower); a user who prefers SI sees and types metric values, and they are
// converted here, where they enter and where they leave, never inside the calculation.

namespace tarvex {

/// The units a user sees and types. US is the program as it has always been.
enum class UnitSystem {
    US,
    SI,
};

/// "us" or "si": the word the design file and the command line use.
const char* UnitSystemName(UnitSystem units);

/// The system named "us" or "si" (any case); nothing for another word.
std::optional<UnitSystem> ParseUnitSystem(std::string_view text);

/// The definitions every factor below is built from, all exact by international agreement.
namespace unit_definitions {
inline constexpr double MetresPerFoot = 0.3048;                  ///< international foot, 1959
inline constexpr double KilogramsPerPound = 0.45359237;          ///< international pound, 1959
inline constexpr double StandardGravity = 9.80665;               ///< m/s^2, CGPM 1901
inline constexpr double NewtonsPerPoundForce = 4.4482216152605;  ///< KilogramsPerPound * StandardGravity
inline constexpr double FeetPerMile = 5280;
inline constexpr double InchesPerFoot = 12;
inline constexpr double SecondsPerHour = 3600;
inline constexpr double FootPoundsPerSecondPerHorsepower = 550;  ///< mechanical horsepower
/// 550 ft lbf/s in watts, written out so that no product rounds it.
inline constexpr double WattsPerHorsepower = 745.69987158227022;

// Factors worked out from the definitions, written as their exact decimals or, where there is
// no finite one, their nearest doubles (a product left to double arithmetic could round one
// unit in the last place away; the unit tests recompute each from the definitions).
inline constexpr double MetresPerSecondPerMph = 0.44704;                     ///< 5280 x 0.3048 / 3600
inline constexpr double NewtonMetresPerFootPound = 1.3558179483314004;       ///< 0.3048 x 4.4482216152605
inline constexpr double KilogramsPerSlug = 14.593902937206365;               ///< 4.4482216152605 / 0.3048
inline constexpr double KgPerM3PerSlugPerFt3 = 515.37881839319620;           ///< 4.4482216152605 / 0.3048^4
inline constexpr double PaSecondsPerSlugPerFootSecond = 47.880258980335846;  ///< 4.4482216152605 / 0.3048^2
inline constexpr double MetresPerInch = 0.0254;                              ///< 0.3048 / 12

/// The design calculation's own airspeed factor: 5280 ft / 3600 s = 22/15 = 1.4666... ft/s per
/// mph, rounded to three decimals as the hand method the design follows tabulates it. Its
/// results (and the published figures they are checked against) rest on it, so it stays; it
/// is 0.045 % below the exact factor, and the design point of an off-design analysis is put
/// at the airspeed the design really used, this factor times the cruise airspeed.
inline constexpr double DesignFeetPerSecondPerMph = 1.466;
/// The cruise airspeed `mph` as the design flies it, in m/s: the one conversion every
/// off-design analysis of a design takes (its study, the explorer's candidates, the noise of
/// the overflight), so that each works at the same airspeed.
inline constexpr double DesignAirspeedMetresPerSecond(double mph)
{
    return DesignFeetPerSecondPerMph * mph * MetresPerFoot;
}
inline constexpr double RadiansPerDegree = 0.017453292519943295;  ///< pi / 180
inline constexpr double PascalsPerPsi = 6894.757293168362;           ///< 4.4482216152605 / 0.0254^2
inline constexpr double KgPerM3PerPoundPerFt3 = 16.018463373960138;  ///< 0.45359237 / 0.3048^3
}  // namespace unit_definitions

/// What a number measures, as far as its unit is concerned. Quantities without a unit, or
/// whose unit is the same in both systems (degrees, RPM, percent, radians per second), are None.
enum class Quantity {
    None,
    Airspeed,         ///< miles per hour | kilometres per hour
    Altitude,         ///< feet | metres
    Power,            ///< horsepower | kilowatts
    Speed,            ///< feet per second | metres per second
    Length,           ///< feet | metres
    ShortLength,      ///< inches | millimetres
    Force,            ///< pounds (force) | newtons
    Torque,           ///< foot-pounds | newton-metres
    ForcePerLength,   ///< pounds per foot | newtons per metre
    TorquePerLength,  ///< foot-pounds per foot | newton-metres per metre
    MechanicalPower,  ///< foot-pounds per second | watts
    Density,          ///< slugs per cubic foot | kilograms per cubic metre
    Viscosity,        ///< slugs per foot-second | pascal-seconds
    Stress,           ///< pounds per square inch | megapascals
    Mass,             ///< pounds | kilograms
    RotaryInertia,    ///< slug square feet | kilogram square metres
    MaterialDensity,  ///< pounds per cubic foot | kilograms per cubic metre (wood, as tables give it)
    BendingMoment,    ///< inch-pounds | newton-metres
};

/// One row of the conversion table.
struct UnitRow {
    Quantity What;
    const char* USSymbol;  ///< "ft", "lbf", ...
    const char* SISymbol;  ///< "m", "N", ...
    double SIPerUS;        ///< one US unit in SI units
};

/// The row of `quantity`; None has factor 1 and empty symbols.
const UnitRow& UnitOf(Quantity quantity);

/// The symbol of `quantity` in `units` ("mm", "in", ...); empty for None.
const char* UnitSymbol(Quantity quantity, UnitSystem units);

/// A US value in `units`: unchanged for US, multiplied by the factor for SI.
double FromUS(Quantity quantity, double usValue, UnitSystem units);

/// A value given in `units` in US units: unchanged for US, divided by the factor for SI.
double ToUS(Quantity quantity, double value, UnitSystem units);

/// One US unit of `quantity` in coherent SI units (metres, seconds, newtons, watts), the units
/// the off-design analysis computes in: metres per second for an airspeed, watts for a power,
/// metres for a short length; the table's factor for the rest.
double CoherentSIPerUS(Quantity quantity);

/// A value in coherent SI units (see CoherentSIPerUS) as shown in `units`.
double FromCoherentSI(Quantity quantity, double siValue, UnitSystem units);

/// A value as shown in `units` in coherent SI units: the inverse of FromCoherentSI.
double ToCoherentSI(Quantity quantity, double value, UnitSystem units);

/// The inputs that have a unit, with their quantities.
Quantity InputQuantity(double DesignInputs::*field);

/// `inputs` read in `units` as the calculation takes them (US).
DesignInputs InputsToUS(const DesignInputs& inputs, UnitSystem units);

/// `usInputs` as shown in `units`.
DesignInputs InputsFromUS(const DesignInputs& usInputs, UnitSystem units);

/// The quantity of the DesignResults field that machine output names `name` ("Diameter",
/// "StationThrust", ...); None for the dimensionless ones and those in degrees, radians per
/// second or fractions, which read the same in both systems.
Quantity ResultQuantity(std::string_view name);

/// `results` of a successful calculation (angles in degrees, chords in inches) in `units`:
/// every field with a unit converted, the rest copied.
DesignResults ResultsInUnits(const DesignResults& results, UnitSystem units);

}  // namespace tarvex
