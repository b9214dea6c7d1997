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

}  // namespace tarvex
