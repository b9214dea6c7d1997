#pragma once

#include "Units.h"

#include <optional>
#include <string>

// What a propeller, its air and its engine can plausibly be. Every physical value a user types
// or a file gives is held to these, so that no value makes the analysis overflow into inf or
// nan or report numbers of sixty digits; each range is wide enough for any aircraft, model or
// full size, and is stated in the messages and in --help. SI units throughout.
//
// A range here is the only statement of its bounds: a window's box, a command's flag and the
// design file's reader all take it from here, so nothing Tarvex writes is refused when it is
// read back.

namespace tarvex::analysis {

struct ValueRange {
    double Low;
    double High;
    bool AboveLow = false;   ///< the low end itself lies outside ("above 0")
    bool BelowHigh = false;  ///< the high end itself lies outside ("below 0")
    bool Contains(double value) const
    {
        return (AboveLow ? value > Low : value >= Low) && (BelowHigh ? value < High : value <= High);
    }
};

// The air.
inline constexpr ValueRange AirDensityRange{0.01, 2.0};     ///< kg/m^3: above 30 km to a cold sea level and more
inline constexpr ValueRange AirViscosityRange{1e-6, 1e-4};  ///< kg/(m s): air is about 1.8e-5
inline constexpr ValueRange SpeedOfSoundRange{150, 450};    ///< m/s: air from -180 to +230 degrees C

// The engine and its gear.
inline constexpr ValueRange PowerRange{0, 1e8};         ///< W: up to 100 MW, past any propeller engine
inline constexpr ValueRange RpmRange{0, 1e6};           ///< engine or propeller RPM, standing still included
inline constexpr ValueRange GearRatioRange{0.01, 100};  ///< engine RPM per propeller RPM
/// An RPM something is run at: a rated engine, a fixed point, a re-pitch target.
inline constexpr ValueRange RunningRpmRange{0, 1e6, true};
inline constexpr ValueRange RatedPowerRange{0, 1e8, true};  ///< W

// The study's section model and blade.
inline constexpr ValueRange CLmaxRange{0, 4, true};
inline constexpr ValueRange CLminRange{-4, 0, false, true};
/// A fixed critical Mach number: below 0.3 no section of a propeller is compressible enough for
/// a drag rise to mean anything, and above 1 there is no rise before the sonic limit.
inline constexpr ValueRange McritRange{0.3, 1};
/// m/s of an operating point or an overflight: past 3000 km/h, beyond any propeller aircraft.
inline constexpr ValueRange AirspeedRange{0, 900};

// The noise study.
inline constexpr ValueRange ObserverDistanceRange{0.1, 30000};  ///< m from the hub
inline constexpr ValueRange ObserverAngleRange{0, 180};         ///< degrees from the direction of flight
inline constexpr ValueRange OverflightHeightRange{1, 30000};    ///< m
inline constexpr ValueRange HarmonicsRange{1, 50};              ///< of the blade-passage frequency, whole numbers

// Section data, from a polar file or a QPROP propeller file.
inline constexpr ValueRange LiftCoefficientRange{-5, 5};
inline constexpr ValueRange LiftSlopeRange{0, 20};       ///< per radian, above the low end; thin airfoil is 2 pi
inline constexpr ValueRange DragCoefficientRange{0, 5};  ///< CD and QPROP's CD0, CD2u, CD2l
inline constexpr ValueRange ReynoldsRange{1, 1e9};

// A propeller file's geometry, and the hub radius a study counts from.
inline constexpr ValueRange PropRadiusRange{0, 50};  ///< m
inline constexpr ValueRange PropChordRange{0, 10};   ///< m, above the low end

/// `range` (coherent SI) as a box shows it in `units` with `decimals` places: each end rounded
/// inwards to a value the box can hold, an open end one step inside, so that every value the box
/// holds lies in the range once converted back.
ValueRange ShownRange(Quantity q, const ValueRange& range, UnitSystem units, int decimals);

/// A value typed or shown in `units`, in coherent SI, when it lies in `range`: a value outside
/// only by the last bits of the conversion (3240 km/h typed for the end 900 m/s) is taken as
/// that end, so that an end a message or a box states is never refused; nothing for a value
/// farther out.
std::optional<double> TypedInRange(Quantity q, double typed, UnitSystem units, const ValueRange& range);

/// The range in `units` as a message states it: "from 0.01 to 2 kg/m³", "above 0, up to
/// 1000000 RPM", "from -4 to below 0", each end to four significant digits rounded inwards, so
/// that the ends stated are taken. `unit` names the unit of a quantity that is the same in both
/// systems (Quantity::None).
std::string RangeText(Quantity q, const ValueRange& range, UnitSystem units, const char* unit = "");

}  // namespace tarvex::analysis
