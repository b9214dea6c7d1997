#include "OperatingCases.h"

#include <algorithm>

namespace tarvex::structure {

OperatingCase CaseFromPoint(const std::string& name, const analysis::Blade& blade, const analysis::PointResult& point,
                            bool found)
{
    OperatingCase c;
    c.Name = name;
    c.Found = found && point.Solved && point.Stations.size() == blade.Elements.size();
    c.Rpm = point.Rpm;
    c.Airspeed = point.Airspeed;
    c.Thrust = point.Thrust;
    c.Torque = point.Torque;
    if (!c.Found)
        return c;
    const double blades = std::max(blade.BladeCount, 1);
    for (std::size_t i = 0; i < point.Stations.size(); ++i) {
        const analysis::BladeElement& e = blade.Elements[i];
        const analysis::StationResult& s = point.Stations[i];
        if (!(e.Radius > 0))
            continue;
        c.Loads.push_back(
            {e.Radius, s.ThrustPerSpan * e.Weight / blades, s.TorquePerSpan * e.Weight / (e.Radius * blades)});
    }
    return c;
}

std::vector<OperatingCase> StudyCases(const analysis::PerformanceStudy& study, bool withDesignPoint)
{
    const auto matched = [&](const char* name, const std::optional<analysis::MatchedPoint>& p) {
        return p ? CaseFromPoint(name, study.Analysed, p->Point, p->Matched)
                 : CaseFromPoint(name, study.Analysed, {}, false);
    };
    std::vector<OperatingCase> cases;
    cases.push_back(matched(BrakeReleaseCase, study.StaticPoint));
    if (withDesignPoint)
        cases.push_back(CaseFromPoint(DesignPointCase, study.Analysed, study.DesignPoint, study.Designed));
    cases.push_back(matched(HighestRpmCase, study.HighestRpmPoint));
    return cases;
}

std::vector<OperatingCase> DesignCases(const DesignInputs& inputs, const DesignResults& results, bool withDesignPoint)
{
    try {
        return StudyCases(analysis::StudyDesign(inputs, results, {}), withDesignPoint);
    } catch (const analysis::StudyError&) {
        std::vector<OperatingCase> none;
        for (const char* name : {BrakeReleaseCase, DesignPointCase, HighestRpmCase})
            if (withDesignPoint || name != DesignPointCase)
                none.push_back(CaseFromPoint(name, {}, {}, false));
        return none;
    }
}

}  // namespace tarvex::structure
