#include "InputRanges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tarvex::analysis {

namespace {

/// A range's end as a message states it: four significant digits rounded towards the inside of
/// the range (`direction` +1 up, -1 down), a whole number without an exponent ("1000000", not
/// "1e+06").
std::string RangeNumber(double v, int direction)
{
    if (v == 0)
        return "0";
    const double step = std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 3);
    const double inward = direction > 0 ? std::ceil(v / step - 1e-9) * step : std::floor(v / step + 1e-9) * step;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", inward);
    const double rounded = std::strtod(buffer, nullptr);
    if (std::fabs(rounded) >= 1 && std::fabs(rounded) < 1e15 && rounded == std::floor(rounded))
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

}  // namespace

ValueRange ShownRange(Quantity q, const ValueRange& range, UnitSystem units, int decimals)
{
    const double step = std::pow(10.0, -decimals);
    // A hair of slack, so that an end that converts exactly (1 in SI) is not pushed a step in by
    // the last bit of the multiplication.
    const auto inwardUp = [&](double v) { return std::ceil(v / step - 1e-9) * step; };
    const auto inwardDown = [&](double v) { return std::floor(v / step + 1e-9) * step; };
    double low = inwardUp(FromCoherentSI(q, range.Low, units));
    double high = inwardDown(FromCoherentSI(q, range.High, units));
    if (range.AboveLow && !range.Contains(ToCoherentSI(q, low, units)))
        low += step;
    if (range.BelowHigh && !range.Contains(ToCoherentSI(q, high, units)))
        high -= step;
    return {low, high};
}

std::optional<double> TypedInRange(Quantity q, double typed, UnitSystem units, const ValueRange& range)
{
    const double si = ToCoherentSI(q, typed, units);
    if (range.Contains(si))
        return si;
    // An open end is never stated as a value to type ("above 0"): only a closed one is taken.
    const auto near = [&](double end) { return std::fabs(si - end) <= 1e-12 * std::max(1.0, std::fabs(end)); };
    if (!range.AboveLow && near(range.Low))
        return range.Low;
    if (!range.BelowHigh && near(range.High))
        return range.High;
    return std::nullopt;
}

std::string RangeText(Quantity q, const ValueRange& range, UnitSystem units, const char* unit)
{
    const std::string symbol = q == Quantity::None ? unit : UnitSymbol(q, units);
    const std::string low = RangeNumber(FromCoherentSI(q, range.Low, units), +1);
    const std::string high = RangeNumber(FromCoherentSI(q, range.High, units), -1);
    std::string text = range.AboveLow ? "above " + low + ", up to " : "from " + low + " to ";
    text += range.BelowHigh ? "below " + high : high;
    return text + (symbol.empty() ? "" : " " + symbol);
}

}  // namespace tarvex::analysis
