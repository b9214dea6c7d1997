#pragma once

#include "Blade.h"
#include "BladeAnalysis.h"
#include "DesignModel.h"
#include "PerformanceStudy.h"
#include "Strength.h"

#include <vector>

namespace tarvex::structure {

/// The air loads of one blade at an analysed point: each element's thrust and torque per span
/// (all blades) times its span, shared among the blades, the torque as a force at its radius.
OperatingCase CaseFromPoint(const std::string& name, const analysis::Blade& blade, const analysis::PointResult& point,
                            bool found);

/// Names of the three cases, in their order.
inline constexpr const char* BrakeReleaseCase = "Brake release";
inline constexpr const char* DesignPointCase = "Design point";
inline constexpr const char* HighestRpmCase = "Highest RPM";

/// The design's three cases from its performance study with the Performance window's defaults
/// (the designed blade with the default stall limits in the design's air, the constant-torque
/// engine rated at the cruise power and RPM): brake release is the study's static point (the
/// largest thrust), the design point its analysis at the cruise airspeed and RPM, and the
/// highest RPM its engine-matched point of the highest RPM. `withDesignPoint` false leaves the
/// design point out (a search needs only the other two).
std::vector<OperatingCase> DesignCases(const DesignInputs& inputs, const DesignResults& results,
                                       bool withDesignPoint = true);

/// The same cases of a study already made.
std::vector<OperatingCase> StudyCases(const analysis::PerformanceStudy& study, bool withDesignPoint = true);

}  // namespace tarvex::structure
