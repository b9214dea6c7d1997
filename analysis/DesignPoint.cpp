#include "DesignPoint.h"

#include "Air.h"
#include "Blade.h"
#include "RootFinding.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace tarvex::analysis {

namespace {
constexpr double Degree = std::numbers::pi / 180;
}  // namespace

DesignPointCheck CheckDesignPoint(const Blade& blade, const Air& air, const ModelOptions& options, double airspeed,
                                  double rpm, double designPower)
{
    DesignPointCheck c;
    c.Rpm = rpm;
    c.DesignPower = designPower;
    c.AtDesign = AnalyzePoint(blade, air, options, airspeed, rpm);
    c.Solved = c.AtDesign.Solved;
    if (!c.Solved)
        return c;
    c.AbsorbedPower = c.AtDesign.Power;
    // More blade angle takes more power at a fixed airspeed and RPM: the excess rises through
    // zero between the bracket's ends.
    const auto excess = [&](double dBeta) {
        const PointResult p = AnalyzePoint(blade, air, options, airspeed, rpm, dBeta);
        return p.Solved ? p.Power - designPower : std::nan("");
    };
    const double a = -15 * Degree, b = 15 * Degree;
    const double fa = excess(a), fb = excess(b);
    if (!(fa < 0) || !(fb > 0))
        return c;
    const std::optional<double> root = IllinoisRoot(excess, a, fa, b, fb, 1e-12);
    if (!root)
        return c;
    c.RepitchRad = *root;
    c.Repitched = AnalyzePoint(blade, air, options, airspeed, rpm, c.RepitchRad);
    c.RepitchFound = c.Repitched.Solved;
    return c;
}

DesignPointCheck CheckDesignPoint(const DesignInputs& inputs, const DesignResults& results, const ModelOptions& options,
                                  double hubRadius)
{
    const Air air = DesignAir(inputs.CruiseAltitude);
    const Blade blade =
        BladeFromDesign(inputs, results, DefaultCLmin, DefaultCLmax, air.Density, air.Viscosity, hubRadius);
    const double airspeed = unit_definitions::DesignAirspeedMetresPerSecond(inputs.CruiseAirspeed);
    return CheckDesignPoint(blade, air, options, airspeed, inputs.CruiseRPM,
                            inputs.CruisePower * unit_definitions::WattsPerHorsepower);
}

std::string DesignPointMessage(const DesignPointCheck& c, UnitSystem units)
{
    const char* unit = UnitSymbol(Quantity::Power, units);
    const auto power = [&](double watts) { return FromCoherentSI(Quantity::Power, watts, units); };
    char text[256];
    if (!c.Solved) {
        std::snprintf(text, sizeof text, "the analysis finds no solution at %.0f RPM", c.Rpm);
        return text;
    }
    if (!c.RepitchFound) {
        std::snprintf(text, sizeof text,
                      "the analysis finds %.1f %s at %.0f RPM; no re-pitch within 15 degrees absorbs %.1f %s there",
                      power(c.AbsorbedPower), unit, c.Rpm, power(c.DesignPower), unit);
        return text;
    }
    // "-0.0" would read as a change; a re-pitch that rounds to nothing is written 0.0.
    const double degrees = std::round(c.RepitchRad / Degree * 10) / 10;
    std::snprintf(text, sizeof text,
                  "the analysis finds %.1f %s at %.0f RPM; re-pitch by %.1f degrees to absorb %.1f %s there",
                  power(c.AbsorbedPower), unit, c.Rpm, degrees == 0 ? 0.0 : degrees, power(c.DesignPower), unit);
    return text;
}

}  // namespace tarvex::analysis
