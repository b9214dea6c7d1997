#include "InputValidation.h"

#include "NumberFormat.h"

#include <array>

namespace tarvex {

std::optional<RangeFailure> CheckRange(std::string_view label, double value, double low, double high,
                                       InputField field, std::string_view sep)
{
    if (low <= value && value <= high)
        return std::nullopt;
    RangeFailure failure{std::string(label), low, high, field, {}};
    failure.Message = "You have entered an invalid value for " + failure.Label + ".\r\n\n" +
                      "Valid inputs are in the range of " + FloatToStr(low, sep) + " to " + FloatToStr(high, sep) +
                      ".\r\n\nPlease press 'OK' and re-enter " + failure.Label + ".";
    return failure;
}

std::optional<RangeFailure> ValidateInputs(const DesignInputs& in, bool ratioEnabled, std::string_view sep)
{
    struct Check {
        const char* Label;
        double Value;
        double Low;
        double High;
        InputField Field;
    };
    // The order is the order of the messages: the first failing check is the one reported,
    // whatever the places of the edits on the screen.
    const std::array<Check, 6> checks = {{
        {"Alpha (degrees)", in.Alpha, -2, 8, InputField::Alpha},
        {"Max Tip Speed (feet per second)", in.MaxTipSpeed, 200, 1000, InputField::MaxTipSpeed},
        {"Cruise Airspeed (MPH)", in.CruiseAirspeed, 25, 400, InputField::CruiseAirspeed},
        {"Cruise Altitude (feet)", in.CruiseAltitude, 0, 15000, InputField::CruiseAltitude},
        {"Cruise Power (HP)", in.CruisePower, 10, 500, InputField::CruisePower},
        {"Cruise RPM", in.CruiseRPM, 1200, 5000, InputField::CruiseRPM},
    }};
    if (ratioEnabled) {
        if (auto failure = CheckRange("Tip/Hub Chord Ratio", in.TipHubChordRatio, 0.1, 5,
                                      InputField::TipHubChordRatio, sep))
            return failure;
    }
    for (const Check& c : checks) {
        if (auto failure = CheckRange(c.Label, c.Value, c.Low, c.High, c.Field, sep))
            return failure;
    }
    return std::nullopt;
}

}  // namespace tarvex
