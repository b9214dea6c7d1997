#pragma once

// What every fuzz target over a file the analysis reads asserts of the analysis run on what the
// reader accepted: a point is either "no solution", or every result of it is a finite number.

#include "BladeAnalysis.h"
#include "Engine.h"
#include "PerformanceStudy.h"
#include "PropFiles.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string_view>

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

/// No word "inf" or "nan" (any case) stands alone in `text`, as a number written from an
/// infinity or a NaN would.
inline void RequireNoInfOrNan(std::string_view text)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        const std::string_view word = text.substr(i, 3);
        const char a = lower(word[0]), b = lower(word[1]), c = lower(word[2]);
        const bool infOrNan = (a == 'i' && b == 'n' && c == 'f') || (a == 'n' && b == 'a' && c == 'n');
        if (infOrNan && (i == 0 || !letter(text[i - 1])) && (i + 3 == text.size() || !letter(text[i + 3])))
            std::abort();
    }
}

/// A small two-blade propeller of 0.15 m radius as a QPROP file gives it, in metres.
inline analysis::QpropPropeller PlainPropeller()
{
    return analysis::ReadQpropPropeller("fuzz\n 2\n 0.5 5.8\n -0.3 1.2\n 0.028 0.05 0.02 0.5\n 70000 -0.7\n"
                                        " 1 1 1\n 0 0 0\n 0.03 0.02 30\n 0.08 0.018 18\n 0.15 0.01 10\n");
}

/// The study tarvex-analyze runs of a propeller file (two engine-matched points, the static
/// point and the highest RPM), and the files it writes of it: every solved point finite, no
/// file holding inf or nan, and the QPROP file written read back. A study the settings cannot
/// make (StudyError) is a clean refusal.
inline void StudyAndWrite(analysis::QpropPropeller prop, analysis::StudySettings settings)
{
    prop.Name = "fuzz";  // the name is copied into the files as it is
    if (!settings.RatedPower)
        settings.RatedPower = 5000;
    if (!settings.RatedRpm)
        settings.RatedRpm = 9000;
    settings.Airspeeds = {0, 30};
    analysis::PerformanceStudy study;
    try {
        study = analysis::StudyPropeller(prop, settings);
    } catch (const analysis::StudyError&) {
        return;
    }
    for (const analysis::MatchedPoint& m : study.Points)
        if (m.Matched)
            RequireFiniteOrUnsolved(m.Point);
    for (const UnitSystem units : {UnitSystem::US, UnitSystem::SI}) {
        RequireNoInfOrNan(analysis::StudyCsv(study, units));
        const std::string written = analysis::StudyQprop(study, units);
        RequireNoInfOrNan(written);
        try {
            (void)analysis::ReadQpropPropeller(written);
        } catch (const analysis::FileFormatError&) {
            std::abort();
        }
    }
    RequireNoInfOrNan(analysis::StudyJsbsim(study));
}

}  // namespace tarvex::fuzz
