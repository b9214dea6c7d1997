#pragma once

#include "DesignModel.h"

namespace tarvex::testing {

/// The design calculation transcribed step by step from its formulas, with no shortcuts:
/// the yardstick that the optimised ComputeDesign is checked and benchmarked against, for the
/// three chord laws.
DesignOutcome ReferenceDesign(const DesignInputs& inputs, DesignResults& r);

}  // namespace tarvex::testing
