#pragma once

#include "DesignModel.h"

#include <array>

namespace tarvex {

/// How the power match went: one ratio of absorbed to available power per completed pass.
struct DesignTrace {
    int Passes = 0;
    std::array<double, 100> PowerRatios{};
};

/// Blade-element design for validated inputs. Overwrites `results` in place; after a failure
/// the values written after the power match keep those of the previous successful design.
DesignOutcome ComputeDesign(const DesignInputs& inputs, DesignResults& results, DesignTrace* trace = nullptr);

/// Weight of each station in the design's radial integrals, in station spacings (index 0 is
/// never used). The chord laws: Simpson's rule over the 50 intervals, station 1 standing in for
/// the hub end. The minimum-induced-loss blade, from its root station: the 39 intervals to the
/// tip are odd in number, so Simpson's three-eighths rule takes the first three and Simpson's
/// rule the other 36; the stations inside the root weigh nothing.
const StationArray& RadialWeights(PlanformType planform);

}  // namespace tarvex
