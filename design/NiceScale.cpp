#include "NiceScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarvex {

double NiceNumber(double x, bool round)
{
    const double exponent = std::floor(std::log10(x));
    const double power = std::pow(10.0, exponent);
    const double fraction = x / power;
    double nice = 10;
    if (round)
        nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    else
        nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * power;
}

NiceScale LooseScale(double low, double high, int wantedTicks)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    if (!(high > low))
        high = low + 1;
    wantedTicks = std::max(wantedTicks, 2);
    const double range = NiceNumber(high - low, false);
    const double step = NiceNumber(range / (wantedTicks - 1), true);
    NiceScale scale;
    scale.Step = step;
    scale.Low = std::floor(low / step) * step;
    scale.High = std::ceil(high / step) * step;
    // The division can land a hair beyond a multiple; no tick is added for that.
    if (scale.High - step >= high - step * 1e-9)
        scale.High -= step;
    if (scale.Low + step <= low + step * 1e-9)
        scale.Low += step;
    scale.Ticks = static_cast<int>(std::lround((scale.High - scale.Low) / step)) + 1;
    scale.Decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
    return scale;
}

double TickValue(const NiceScale& scale, int k)
{
    const double v = scale.Low + k * scale.Step;
    return std::fabs(v) < 1e-9 * scale.Step ? 0.0 : v;
}

std::string TickText(const NiceScale& scale, int k)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(scale.Decimals, 0, 17), TickValue(scale, k));
    return text;
}

}  // namespace tarvex
