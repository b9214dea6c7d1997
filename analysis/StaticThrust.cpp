#include "StaticThrust.h"

#include "Air.h"
#include "Blade.h"
#include "SectionPolar.h"

#include <limits>

namespace tarvex::analysis {

namespace {

using unit_definitions::NewtonsPerPoundForce;
using unit_definitions::WattsPerHorsepower;

}  // namespace

Engine DesignEngine(const DesignInputs& inputs)
{
    Engine engine;
    engine.RatedPower = inputs.CruisePower * WattsPerHorsepower;
    engine.RatedRpm = inputs.CruiseRPM;
    return engine;
}

MatchedPoint DesignStaticPoint(const DesignInputs& inputs, const DesignResults& results)
{
    const Air air = DesignAir(inputs.CruiseAltitude);
    const Blade blade = BladeFromDesign(inputs, results, DefaultCLmin, DefaultCLmax, air.Density, air.Viscosity);
    return MatchEngine(blade, air, ModelOptions{}, DesignEngine(inputs), 0.0);
}

double DesignStaticThrustPounds(const DesignInputs& inputs, const DesignResults& results)
{
    const MatchedPoint point = DesignStaticPoint(inputs, results);
    return point.Matched ? point.Point.Thrust / NewtonsPerPoundForce : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace tarvex::analysis
