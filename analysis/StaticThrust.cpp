#include "StaticThrust.h"

#include "Air.h"
#include "Blade.h"
#include "SectionPolar.h"

#include <limits>

namespace tarvex::analysis {

namespace {

// Exact definitions: 1 hp = 550 ft lbf/s, 1 lbf = 0.45359237 kg x 9.80665 m/s^2.
using unit_definitions::WattsPerHorsepower;
constexpr double NewtonsPerPound = 4.4482216152605;

}  // namespace

MatchedPoint DesignStaticPoint(const DesignInputs& inputs, const DesignResults& results)
{
    const Air air = DesignAir(inputs.CruiseAltitude);
    const Blade blade =
        BladeFromDesign(inputs, results, DefaultCLmin, DefaultCLmax, air.Density, air.Viscosity);
    Engine engine;
    engine.RatedPower = inputs.CruisePower * WattsPerHorsepower;
    engine.RatedRpm = inputs.CruiseRPM;
    return MatchEngine(blade, air, ModelOptions{}, engine, 0.0);
}

double DesignStaticThrustPounds(const DesignInputs& inputs, const DesignResults& results)
{
    const MatchedPoint point = DesignStaticPoint(inputs, results);
    return point.Matched ? point.Point.Thrust / NewtonsPerPound : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace tarvex::analysis
