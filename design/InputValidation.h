#pragma once

#include "DesignModel.h"
#include "Units.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

/// The inputs that a range check can reject; each names the edit that takes the focus.
enum class InputField {
    TipHubChordRatio,
    Alpha,
    MaxTipSpeed,
    CruiseAirspeed,
    CruiseAltitude,
    CruisePower,
    CruiseRPM,
};

/// The first range check that failed, with the message of the "Invalid Input" box. Label, bounds
/// and message are in the units the user works in.
struct RangeFailure {
    std::string Label;
    double Low = 0;
    double High = 0;
    InputField Field = InputField::Alpha;
    std::string Message;
};

/// Caption of the box that shows a RangeFailure.
inline constexpr const char* InvalidInputCaption = "Invalid Input";

/// Fails unless low <= value <= high.
std::optional<RangeFailure> CheckRange(std::string_view label, double value, double low, double high, InputField field,
                                       std::string_view decimalSeparator = ".");

/// Runs the range checks in their fixed order and returns the first failure. The ratio is
/// checked only while its edit is enabled (tapered planform). `usInputs` are in US units
/// whatever `units` the user works in, so both systems refuse exactly the same designs; with
/// SI the message names SI units and gives SI bounds (SIBound).
std::optional<RangeFailure> ValidateInputs(const DesignInputs& usInputs, bool ratioEnabled,
                                           std::string_view decimalSeparator = ".", UnitSystem units = UnitSystem::US);

/// A range bound given in US units as the SI message shows it: converted and rounded to four
/// significant digits towards the inside of the range (`isLow` rounds up, otherwise down).
/// Inwards, because a user who types the bound the message names must not be refused again;
/// a bound that converts to four digits or fewer (4572 m, 60.96 m/s) shows exactly.
double SIBound(Quantity quantity, double usBound, bool isLow);

}  // namespace tarvex
