#include "DesignCalculation.h"

namespace tarvex {
DesignOutcome ComputeDesign(const DesignInputs&, DesignResults&) { return DesignOutcome::NoConvergence; }
}  // namespace tarvex
