#pragma once

#include "DesignModel.h"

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

/// The first range check that failed, with the message of the "Invalid Input" box.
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
std::optional<RangeFailure> CheckRange(std::string_view label, double value, double low, double high,
                                       InputField field, std::string_view decimalSeparator = ".");

/// Runs the range checks in their fixed order and returns the first failure. The ratio is
/// checked only while its edit is enabled (tapered planform).
std::optional<RangeFailure> ValidateInputs(const DesignInputs& inputs, bool ratioEnabled,
                                           std::string_view decimalSeparator = ".");

}  // namespace tarvex
