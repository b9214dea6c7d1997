#pragma once

#include "PerformanceStudy.h"
#include "Units.h"

#include <vector>

class QChart;

// The performance window's charts, each drawn anew from the study in the units shown: a view of
// the study that holds nothing of it.

/// The charts against airspeed: thrust, RPM, shaft power and efficiency.
inline constexpr int AirspeedChartCount = 4;

/// Chart `index` against airspeed: the full-throttle curve, the static and design points marked;
/// only its title without a study.
void DrawAirspeedChart(QChart& chart, int index, const tarvex::analysis::PerformanceStudy* study,
                       tarvex::UnitSystem units);

/// CT, CP and efficiency of `advance` against advance ratio, each curve's design point marked in
/// its colour; only the title without a study.
void DrawAdvanceChart(QChart& chart, const tarvex::analysis::PerformanceStudy* study,
                      const std::vector<tarvex::analysis::PointResult>& advance);
