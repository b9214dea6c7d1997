#pragma once

#include "DesignSummary.h"
#include "PerformanceStudy.h"
#include "Units.h"

#include <string>
#include <vector>

namespace tarvex::analysis {

/// Above this helical tip Mach number a propeller grows loud and loses efficiency.
inline constexpr double TipMachWarning = 0.85;

/// The key numbers of a study as labelled lines, in the order they are read: the propeller, its
/// air and model, the engine, the design point, the re-pitch, the top speed, the static thrust
/// and the over-speed, each only where the study has it. Values in `units`, as the performance
/// window shows them under its charts and tarvex-analyze prints them above its table.
std::vector<LabelledLine> StudySummary(const PerformanceStudy& study, UnitSystem units);

/// What the charts against airspeed read under the pointer: the matched point whose airspeed,
/// in `units`, is nearest `shownAirspeed`; empty when no point is matched.
std::string AirspeedReadout(const PerformanceStudy& study, double shownAirspeed, UnitSystem units);

/// What the chart against advance ratio reads: the solved point of `advance` nearest `j`.
std::string AdvanceReadout(const std::vector<PointResult>& advance, double j);

}  // namespace tarvex::analysis
