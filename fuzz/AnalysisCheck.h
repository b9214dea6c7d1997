#pragma once

// What every fuzz target over a file the analysis reads asserts of the analysis run on what the
// reader accepted: a point is either "no solution", or every result of it is a finite number.

#include "BladeAnalysis.h"
#include "Engine.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace tarvex::fuzz {

inline void RequireFiniteOrUnsolved(const analysis::PointResult& p)
{
    if (!p.Solved)
        return;
    for (const double v : {p.Thrust, p.Torque, p.Power, p.Efficiency, p.AdvanceRatio, p.CT, p.CP, p.TipMach})
        if (!std::isfinite(v))
            std::abort();
}

/// Static, a climb and a cruise point, each at a slow and a fast RPM.
inline void AnalyzeAround(const analysis::Blade& blade)
{
    for (const double airspeed : {0.0, 20.0, 60.0})
        for (const double rpm : {1000.0, 6000.0})
            RequireFiniteOrUnsolved(analysis::AnalyzePoint(blade, analysis::Air{}, {}, airspeed, rpm));
}

/// A plain two-blade propeller of 0.8 m radius whose every station has `polar`.
inline analysis::Blade PlainBlade(std::shared_ptr<const analysis::SectionPolar> polar)
{
    std::vector<analysis::BladeStation> stations;
    for (int k = 0; k <= 4; ++k) {
        const double r = 0.15 + 0.65 * k / 4;
        stations.push_back({r, 0.12 - 0.01 * k, std::atan(1.5 / (2 * 3.14159 * r)), polar});
    }
    return analysis::ResampleBlade("fuzz", 2, 0.8, stations, 25);
}

}  // namespace tarvex::fuzz
