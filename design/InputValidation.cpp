#include "InputValidation.h"

#include "NumberFormat.h"

#include <array>
#include <cmath>

namespace tarvex {

namespace {

RangeFailure Failure(std::string_view label, double low, double high, InputField field, std::string_view sep)
{
    RangeFailure failure{std::string(label), low, high, field, {}};
    failure.Message = "You have entered an invalid value for " + failure.Label + ".\r\n\n" +
                      "Valid inputs are in the range of " + FloatToStr(low, sep) + " to " + FloatToStr(high, sep) +
                      ".\r\n\nPlease press 'OK' and re-enter " + failure.Label + ".";
    return failure;
}

}  // namespace

std::optional<RangeFailure> CheckRange(std::string_view label, double value, double low, double high, InputField field,
                                       std::string_view sep)
{
    if (low <= value && value <= high)
        return std::nullopt;
    return Failure(label, low, high, field, sep);
}

double SIBound(Quantity quantity, double usBound, bool isLow)
{
    const double si = FromUS(quantity, usBound, UnitSystem::SI);
    if (si == 0 || !std::isfinite(si))
        return si;
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(si)))) - 3;
    const double step = std::pow(10.0, exponent);
    // The quotient of an exact four-digit bound (4572 / 1, 60.96 / 0.01) can land a rounding
    // error above or below the whole number it stands for; that must not push it a step out.
    const double scaled = si / step;
    const double nearest = std::round(scaled);
    double digits = std::fabs(scaled - nearest) < 1e-9 * std::fabs(scaled) ? nearest
                    : isLow                                                ? std::ceil(scaled)
                                                                           : std::floor(scaled);
    return exponent < 0 ? digits / std::pow(10.0, -exponent) : digits * step;
}

std::optional<RangeFailure> ValidateInputs(const DesignInputs& in, bool ratioEnabled, std::string_view sep,
                                           UnitSystem units)
{
    struct Check {
        const char* Label;
        const char* SILabel;
        double Value;
        double Low;
        double High;
        InputField Field;
        Quantity What;
    };
    // The order is the order of the messages: the first failing check is the one reported,
    // whatever the places of the edits on the screen.
    const std::array<Check, 7> checks = {{
        {"Tip/Hub Chord Ratio", "Tip/Hub Chord Ratio", in.TipHubChordRatio, 0.1, 5, InputField::TipHubChordRatio,
         Quantity::None},
        {"Alpha (degrees)", "Alpha (degrees)", in.Alpha, -2, 8, InputField::Alpha, Quantity::None},
        {"Max Tip Speed (feet per second)", "Max Tip Speed (m/s)", in.MaxTipSpeed, 200, 1000, InputField::MaxTipSpeed,
         Quantity::Speed},
        {"Cruise Airspeed (MPH)", "Cruise Airspeed (km/h)", in.CruiseAirspeed, 25, 400, InputField::CruiseAirspeed,
         Quantity::Airspeed},
        {"Cruise Altitude (feet)", "Cruise Altitude (m)", in.CruiseAltitude, 0, 15000, InputField::CruiseAltitude,
         Quantity::Altitude},
        {"Cruise Power (HP)", "Cruise Power (kW)", in.CruisePower, 10, 500, InputField::CruisePower, Quantity::Power},
        {"Cruise RPM", "Cruise RPM", in.CruiseRPM, 1200, 5000, InputField::CruiseRPM, Quantity::None},
    }};
    for (const Check& c : checks) {
        if (c.Field == InputField::TipHubChordRatio && !ratioEnabled)
            continue;
        if (c.Low <= c.Value && c.Value <= c.High)
            continue;
        if (units == UnitSystem::US)
            return Failure(c.Label, c.Low, c.High, c.Field, sep);
        // The value was refused in US units above; the message only names the bounds in SI.
        return Failure(c.SILabel, SIBound(c.What, c.Low, true), SIBound(c.What, c.High, false), c.Field, sep);
    }
    return std::nullopt;
}

}  // namespace tarvex
