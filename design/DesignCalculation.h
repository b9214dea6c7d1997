#pragma once

#include "DesignModel.h"

namespace tarvex {

/// Blade-element design for validated inputs. Overwrites `results` in place; after a failure
/// the values written after the power match keep those of the previous successful design.
DesignOutcome ComputeDesign(const DesignInputs& inputs, DesignResults& results);

}  // namespace tarvex
