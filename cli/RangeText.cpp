/*
 * Turns ranges held in coherent SI into text in the run's units, and puts a converted value back
 * on a range end that rounding carried it past.
 */
#include "RangeText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarvex::cli {

std::string RangeNumber(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", v);
    const double rounded = std::strtod(buffer, nullptr);
    // 1234567 is first rounded to "1.235e+06" and then printed as "1235000"; 0.01 keeps its first
    // text. The 1e15 limit also keeps the digits within the buffer.
    if (std::fabs(rounded) >= 1 && std::fabs(rounded) < 1e15 && rounded == std::floor(rounded))
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
}

std::string RangeText(Quantity q, const analysis::ValueRange& range, UnitSystem units, bool aboveLow, const char* unit)
{
    const std::string symbol = q == Quantity::None ? unit : UnitSymbol(q, units);
    const std::string low = RangeNumber(FromCoherentSI(q, range.Low, units));
    const std::string high = RangeNumber(FromCoherentSI(q, range.High, units));
    return (aboveLow ? "above " + low + ", up to " : "from " + low + " to ") + high +
           (symbol.empty() ? "" : " " + symbol);
}

double AtRangeEnd(double si, const analysis::ValueRange& range)
{
    constexpr double UnitFactorBits = 1e-12;  // relative: far above a factor's rounding, far below a typed digit
    for (const double end : {range.Low, range.High}) {
        // The slack scales with the end: 2e-9 for an end of 2000, none for an end of 0.
        if (std::fabs(si - end) <= UnitFactorBits * std::fabs(end))
            return end;
    }
    return si;
}

std::string HelpRange(Quantity q, const analysis::ValueRange& range, bool aboveLow, const char* unit)
{
    const std::string si = RangeText(q, range, UnitSystem::SI, aboveLow, unit);
    const std::string us = RangeText(q, range, UnitSystem::US, aboveLow, unit);
    return si == us ? si : si + " (" + us + ")";
}

}  // namespace tarvex::cli
