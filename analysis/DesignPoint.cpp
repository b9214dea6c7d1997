#include "DesignPoint.h"

#include "Air.h"
#include "Blade.h"

#include <cmath>
#include <cstdio>

namespace tarvex::analysis {

namespace {
constexpr double Degree = 3.141592653589793 / 180;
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
    // zero between the bracket's ends. Illinois regula falsi on it.
    const auto excess = [&](double dBeta, PointResult& p) {
        p = AnalyzePoint(blade, air, options, airspeed, rpm, dBeta);
        return p.Solved ? p.Power - designPower : std::nan("");
    };
    PointResult pa, pb, pc;
    double a = -15 * Degree, b = 15 * Degree;
    double fa = excess(a, pa), fb = excess(b, pb);
    if (!(fa < 0) || !(fb > 0))
        return c;
    int side = 0;
    for (int i = 0; i < 200 && b - a > 1e-12; ++i) {
        const double x = (a * fb - b * fa) / (fb - fa);
        const double fx = excess(x, pc);
        if (!std::isfinite(fx))
            return c;
        if (fx == 0) {
            a = b = x;
            pa = pb = pc;
            break;
        }
        if (fx < 0) {
            a = x;
            fa = fx;
            pa = pc;
            if (side == -1)
                fb *= 0.5;
            side = -1;
        } else {
            b = x;
            fb = fx;
            pb = pc;
            if (side == 1)
                fa *= 0.5;
            side = 1;
        }
    }
    c.RepitchRad = 0.5 * (a + b);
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
    const double airspeed = unit_definitions::DesignFeetPerSecondPerMph * inputs.CruiseAirspeed * MetresPerFoot;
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
