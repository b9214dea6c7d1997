#include "OperatingCases.h"

#include "Air.h"
#include "Engine.h"
#include "SectionPolar.h"
#include "Units.h"

#include <algorithm>

namespace tarvex::structure {

namespace {
// The sweep's search for its top speed stops here, m/s, far beyond any propeller's.
constexpr double TopSpeedLimit = 400;
}  // namespace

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

std::vector<OperatingCase> DesignCases(const DesignInputs& inputs, const DesignResults& results, bool withDesignPoint)
{
    using namespace analysis;
    const Air air = DesignAir(inputs.CruiseAltitude);
    const Blade blade = BladeFromDesign(inputs, results, DefaultCLmin, DefaultCLmax, air.Density, air.Viscosity);
    Engine engine;
    engine.RatedPower = inputs.CruisePower * unit_definitions::WattsPerHorsepower;
    engine.RatedRpm = inputs.CruiseRPM;
    const ModelOptions options;

    std::vector<OperatingCase> cases;
    const MatchedPoint stand = MatchEngine(blade, air, options, engine, 0.0);
    cases.push_back(CaseFromPoint(BrakeReleaseCase, blade, stand.Point, stand.Matched));
    if (withDesignPoint) {
        const PointResult cruise = AnalyzePoint(
            blade, air, options, inputs.CruiseAirspeed * unit_definitions::MetresPerSecondPerMph, inputs.CruiseRPM);
        cases.push_back(CaseFromPoint(DesignPointCase, blade, cruise, true));
    }
    const double top = SweepTopSpeed(blade, air, options, engine, TopSpeedLimit);
    const MatchedPoint fastest = MatchEngine(blade, air, options, engine, top, 0, stand.Matched ? &stand : nullptr);
    cases.push_back(CaseFromPoint(HighestRpmCase, blade, fastest.Point, fastest.Matched));
    return cases;
}

}  // namespace tarvex::structure
