#pragma once

// Per-station value arrays for the graph tests.

#include "DesignModel.h"

#include <cstddef>

inline tarvex::StationArray Filled(double value)
{
    tarvex::StationArray values{};
    values.fill(value);
    return values;
}

/// Station i holds i: the largest value is at the tip.
inline tarvex::StationArray Ramp()
{
    tarvex::StationArray values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i);
    return values;
}
