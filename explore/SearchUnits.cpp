#include "SearchUnits.h"

#include "GridText.h"
#include "NumberFormat.h"

#include <cmath>
#include <limits>

namespace tarvex::explore {

double UpperBoundToUS(Quantity quantity, double bound, UnitSystem units)
{
    double us = ToUS(quantity, bound, units);
    if (units == UnitSystem::US || !std::isfinite(us))
        return us;
    // Conversion is monotonic, so the values it keeps are all those up to one last double:
    // a step or two from the quotient.
    constexpr double Up = std::numeric_limits<double>::infinity();
    while (FromUS(quantity, us, units) > bound)
        us = std::nextafter(us, -Up);
    while (FromUS(quantity, std::nextafter(us, Up), units) <= bound)
        us = std::nextafter(us, Up);
    return us;
}

double LowerBoundToUS(Quantity quantity, double bound, UnitSystem units)
{
    double us = ToUS(quantity, bound, units);
    if (units == UnitSystem::US || !std::isfinite(us))
        return us;
    constexpr double Up = std::numeric_limits<double>::infinity();
    while (FromUS(quantity, us, units) < bound)
        us = std::nextafter(us, Up);
    while (FromUS(quantity, std::nextafter(us, -Up), units) >= bound)
        us = std::nextafter(us, -Up);
    return us;
}

std::vector<double> ValuesToUS(Quantity quantity, const std::vector<double>& values, UnitSystem units)
{
    std::vector<double> us;
    us.reserve(values.size());
    for (const double v : values)
        us.push_back(ToUS(quantity, v, units));
    return us;
}

std::string ConvertGridText(const std::string& text, Quantity quantity, UnitSystem from, UnitSystem to)
{
    if (from == to || text == "none")
        return text;
    std::string converted;
    try {
        for (const std::string& item : SplitGridItems(text)) {
            if (!converted.empty())
                converted += ',';
            std::size_t start = 0;
            for (;;) {
                const std::size_t colon = item.find(':', start);
                const std::string number = item.substr(start, colon - start);
                converted += FloatToStr(FromUS(quantity, ToUS(quantity, StrToFloat(number), from), to));
                if (colon == std::string::npos)
                    break;
                converted += ':';
                start = colon + 1;
            }
        }
    } catch (const ConvertError&) {
        return text;
    }
    return converted;
}

}  // namespace tarvex::explore
