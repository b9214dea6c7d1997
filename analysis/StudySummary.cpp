#include "StudySummary.h"

#include "NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace tarvex::analysis {

namespace {

constexpr double DegreesPerRadian = 180 / std::numbers::pi;

/// Values of the study (coherent SI) in the units shown, each with its unit.
struct Shown {
    UnitSystem Units;
    /// The SI force to the whole newton keeps the resolution of a tenth of a pound (0.44 N).
    std::string operator()(Quantity q, double si) const
    {
        const int decimals = q == Quantity::Force && Units == UnitSystem::SI ? 0 : 1;
        return FixedText(FromCoherentSI(q, si, Units), decimals) + ' ' + UnitSymbol(q, Units);
    }
};

std::string OnOff(bool on) { return on ? "on" : "off"; }

std::string Rpm(double rpm) { return FixedText(rpm, 0) + " RPM"; }

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PropellerLine(const PerformanceStudy& r, UnitSystem units)
{
    const Blade& b = r.Analysed;
    const double diameter = FromCoherentSI(Quantity::ShortLength, 2 * b.TipRadius, units);
    return b.Name + ", " + std::to_string(b.BladeCount) + " blades, diameter " +
           FixedText(diameter, units == UnitSystem::US ? 1 : 0) + ' ' + UnitSymbol(Quantity::ShortLength, units);
}

std::string AirLine(const PerformanceStudy& r, UnitSystem units)
{
    const Air& a = r.Atmosphere;
    char viscosity[32];
    std::snprintf(viscosity, sizeof viscosity, "%.4e", FromCoherentSI(Quantity::Viscosity, a.Viscosity, units));
    return "density " + FixedText(FromCoherentSI(Quantity::Density, a.Density, units), 6) + ' ' +
           UnitSymbol(Quantity::Density, units) + ", viscosity " + viscosity + ' ' +
           UnitSymbol(Quantity::Viscosity, units) + ", speed of sound " +
           FixedText(FromCoherentSI(Quantity::Speed, a.SpeedOfSound, units), 1) + ' ' +
           UnitSymbol(Quantity::Speed, units);
}

std::string ModelLine(const ModelOptions& o)
{
    std::string text = "compressibility " + OnOff(o.Compressibility) + ", Reynolds correction " +
                       OnOff(o.ReynoldsCorrection) + ", drag rise ";
    if (!o.DragRise)
        text += "off";
    else if (o.FixedMcrit > 0)
        text += "above Mcrit " + FixedText(o.FixedMcrit, 3) + " (QPROP's)";
    else
        text += "above each section's Mcrit (Korn's)";
    return text + ", post-stall " + PostStallWord(o.PostStall) + ", stall delay " +
           OnOff(o.StallDelay == StallDelayModel::Snel);
}

std::string EngineLine(const PerformanceStudy& r, const Shown& shown)
{
    const Engine& e = r.Motor;
    std::string text;
    if (e.Kind == EngineKind::Table)
        text = "power table " + FileName(r.EngineTableFile) + ", rated " + Rpm(e.RatedRpm);
    else
        text = shown(Quantity::Power, e.RatedPower) + " at " + Rpm(e.RatedRpm) + ", " +
               (e.Kind == EngineKind::ConstantPower ? "constant power" : "constant torque");
    if (e.GearRatio != 1)
        text += ", gear ratio " + FixedText(e.GearRatio, 3);
    return text;
}

/// A point of the analysis: its thrust, power, efficiency and tip Mach number.
std::string PointText(const PointResult& p, const Shown& shown)
{
    if (!p.Solved)
        return "no solution";
    return "thrust " + shown(Quantity::Force, p.Thrust) + ", power " + shown(Quantity::Power, p.Power) +
           ", efficiency " + FixedText(p.Efficiency * 100, 1) + " %, tip Mach " + FixedText(p.TipMach, 3) +
           " (tip Mcrit " + FixedText(p.TipCriticalMach, 3) + ")";
}

void DesignPointLines(const PerformanceStudy& r, const Shown& shown, std::vector<LabelledLine>& lines)
{
    lines.push_back({"Design point", shown(Quantity::Airspeed, r.DesignSpeed) + ", " + Rpm(r.DesignRpm) +
                                         ": the design gives thrust " + shown(Quantity::Force, r.DesignThrust) +
                                         ", power " + shown(Quantity::Power, r.DesignPower) + ", efficiency " +
                                         FixedText(r.DesignEfficiency * 100, 1) + " %"});
    lines.push_back({"Analysed there", PointText(r.DesignPoint, shown)});
    lines.push_back({"Incompressible", PointText(r.DesignPointIncompressible, shown)});
    lines.push_back({"As designed", DesignPointMessage(r.DesignCheck, shown.Units)});
}

std::string RepitchLine(const PerformanceStudy& r)
{
    // Behind a gear the target is the engine's RPM, not the propeller's the curves show.
    std::string what = r.Aim == RepitchAim::StaticRpm ? "static" : "cruise";
    if (r.Motor.GearRatio != 1)
        what += " engine";
    const std::string target = "for " + what + ' ' + Rpm(r.RepitchRpm) + ": ";
    if (!r.Repitched || !r.Repitched->Found)
        return target + "no blade-angle change within 15 degrees gives it";
    const double degrees = r.DeltaBeta * DegreesPerRadian;
    return target + "every blade angle " + (degrees >= 0 ? "+" : "") + FixedText(degrees, 3) + " deg";
}

std::string TopSpeedLine(const PerformanceStudy& r, const Shown& shown)
{
    if (!r.TopSpeedPoint)
        return "none found";
    const PointResult& top = r.TopSpeedPoint->Point;
    return shown(Quantity::Airspeed, r.TopSpeed) + " (" +
           (r.TopLimit == TopSpeedLimit::Thrust ? "thrust falls to zero" : "tip Mach number limit") +
           "), helical tip Mach " + FixedText(top.TipMach, 3) + " (tip Mcrit " + FixedText(top.TipCriticalMach, 3) +
           ")" + (top.TipMach > TipMachWarning ? ", above 0.85: expect noise and a loss of efficiency" : "");
}

std::string StaticLine(const PerformanceStudy& r, const Shown& shown)
{
    if (!r.StaticPoint)
        return "no solution";
    const MatchedPoint& s = *r.StaticPoint;
    return "thrust " + shown(Quantity::Force, s.Point.Thrust) + " at " + Rpm(s.Point.Rpm) +
           (r.Motor.GearRatio != 1 ? " (engine " + Rpm(s.EngineRpm) + ")" : "");
}

}  // namespace

std::vector<LabelledLine> StudySummary(const PerformanceStudy& r, UnitSystem units)
{
    const Shown shown{units};
    std::vector<LabelledLine> lines;
    lines.push_back({"Propeller", PropellerLine(r, units)});
    lines.push_back({"Air", AirLine(r, units)});
    lines.push_back({"Model", ModelLine(r.Options)});
    if (r.EngineUsed)
        lines.push_back({"Engine", EngineLine(r, shown)});
    if (r.Designed)
        DesignPointLines(r, shown, lines);
    if (r.Aim != RepitchAim::None)
        lines.push_back({"Re-pitch", RepitchLine(r)});
    if (r.Mode == StudyMode::Sweep)
        lines.push_back({"Top speed", TopSpeedLine(r, shown)});
    if (r.EngineUsed && r.Mode != StudyMode::Fixed) {
        lines.push_back({"Static", StaticLine(r, shown)});
        if (r.OverSpeed > 0)
            lines.push_back({"Over-speed", "up to " + FixedText(r.OverSpeed, 0) + " engine RPM beyond the rated " +
                                               Rpm(r.Motor.RatedRpm)});
    }
    return lines;
}

std::string AirspeedReadout(const PerformanceStudy& study, double shownAirspeed, UnitSystem units)
{
    const auto distance = [&](const MatchedPoint& m) {
        return std::fabs(FromCoherentSI(Quantity::Airspeed, m.Point.Airspeed, units) - shownAirspeed);
    };
    const MatchedPoint* best = nullptr;
    for (const MatchedPoint& m : study.Points) {
        if (m.Matched && (!best || distance(m) < distance(*best)))
            best = &m;
    }
    if (!best)
        return {};
    const PointResult& p = best->Point;
    const Shown shown{units};
    return shown(Quantity::Airspeed, p.Airspeed) + ": thrust " + shown(Quantity::Force, p.Thrust) + ", " +
           Rpm(p.Rpm) + ", " + shown(Quantity::Power, p.Power) + ", torque " + shown(Quantity::Torque, p.Torque) +
           ", efficiency " + FixedText(p.Efficiency * 100, 1) + " %, tip Mach " + FixedText(p.TipMach, 3) +
           " (tip Mcrit " + FixedText(p.TipCriticalMach, 3) + ")";
}

std::string AdvanceReadout(const std::vector<PointResult>& advance, double j)
{
    const PointResult* best = nullptr;
    for (const PointResult& p : advance) {
        if (p.Solved && (!best || std::fabs(p.AdvanceRatio - j) < std::fabs(best->AdvanceRatio - j)))
            best = &p;
    }
    if (!best)
        return {};
    return "J " + FixedText(best->AdvanceRatio, 3) + ": CT " + FixedText(best->CT, 4) + ", CP " +
           FixedText(best->CP, 4) + ", efficiency " + FixedText(best->Efficiency, 3);
}

}  // namespace tarvex::analysis
