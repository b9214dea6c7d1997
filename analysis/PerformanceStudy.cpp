#include "PerformanceStudy.h"

#include "AirfoilData.h"
#include "Exports.h"
#include "NumberFormat.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numbers>
#include <sstream>

namespace tarvex::analysis {

namespace {

/// The air, the blade, the engine and the re-pitch, then the points: the part common to a
/// design and a propeller file once each has its blade.
void Study(PerformanceStudy& s, const StudySettings& settings)
{
    if (!(s.Atmosphere.Density > 0))
        throw StudyError(StudyError::Reason::NoAir, "the design's density law gives no air there");
    if (s.Analysed.Elements.empty())
        throw StudyError(StudyError::Reason::NothingOutsideHub, "nothing of the blade lies outside the hub radius");
    if (!settings.Polars.empty()) {
        const auto tabulated = std::make_shared<TabulatedPolar>(settings.Polars);
        for (BladeElement& e : s.Analysed.Elements)
            e.Polar = tabulated;
    }
    s.Options = settings.Options;

    Engine& motor = s.Motor;
    motor.Kind = settings.EngineModel;
    motor.GearRatio = settings.GearRatio;
    if (settings.RatedPower)
        motor.RatedPower = *settings.RatedPower;
    else if (s.Designed)
        motor.RatedPower = s.Inputs.CruisePower * unit_definitions::WattsPerHorsepower;
    if (settings.RatedRpm)
        motor.RatedRpm = *settings.RatedRpm;
    else if (s.Designed)
        motor.RatedRpm = s.Inputs.CruiseRPM;
    if (motor.Kind == EngineKind::Table) {
        if (settings.EngineTable.empty())
            throw StudyError(StudyError::Reason::EmptyEngineTable, "the engine table has no rows");
        motor.Table = settings.EngineTable;
        s.EngineTableFile = settings.EngineTableFile;
        if (motor.RatedRpm <= 0)
            motor.RatedRpm = motor.Table.back().first;
        if (motor.RatedPower <= 0)
            motor.RatedPower = motor.Table.back().second;
    }
    const bool engineReady = motor.Kind == EngineKind::Table || (motor.RatedPower > 0 && motor.RatedRpm > 0);
    const bool fixed = !settings.Rpms.empty();
    s.EngineUsed = !fixed || settings.Aim != RepitchAim::None;
    if (s.EngineUsed && !engineReady)
        throw StudyError(StudyError::Reason::EngineNotRated, "the engine needs a rated power and RPM");

    // A re-pitch comes first: every point after it is of the re-pitched blade. Its target is an
    // engine RPM; the blade sees the propeller's.
    s.Aim = settings.Aim;
    s.RepitchRpm = settings.RepitchRpm;
    if (settings.Aim != RepitchAim::None) {
        double at = 0;
        if (settings.Aim == RepitchAim::CruiseRpm) {
            if (s.Designed)
                at = s.DesignSpeed;
            else if (settings.Airspeeds.size() == 1)
                at = settings.Airspeeds.front();
            else
                throw StudyError(StudyError::Reason::CruiseAirspeedNeeded,
                                 "a cruise re-pitch needs the cruise airspeed as one airspeed");
        }
        s.Repitched = Repitch(s.Analysed, s.Atmosphere, s.Options, motor, at, settings.RepitchRpm / motor.GearRatio);
        s.DeltaBeta = s.Repitched->Found ? s.Repitched->DeltaBetaRad : 0;
    }

    if (fixed) {
        s.Mode = StudyMode::Fixed;
        std::vector<double> speeds = settings.Airspeeds;
        if (speeds.empty())
            speeds.push_back(s.Designed ? s.DesignSpeed : 0);
        for (double v : speeds) {
            for (double n : settings.Rpms) {
                MatchedPoint m;
                m.Point = AnalyzePoint(s.Analysed, s.Atmosphere, s.Options, v, n, s.DeltaBeta);
                m.Matched = m.Point.Solved;
                m.EngineRpm = n * motor.GearRatio;
                m.EngineTorque = m.Point.Torque;
                s.Points.push_back(std::move(m));
            }
        }
    } else {
        std::vector<double> speeds = settings.Airspeeds;
        s.Mode = speeds.empty() ? StudyMode::Sweep : StudyMode::Engine;
        if (speeds.empty()) {
            // From brake release to the top speed: where the thrust at full throttle falls to
            // zero, or the tip's helical Mach number reaches the model's limit.
            s.TopSpeed = SweepTopSpeed(s.Analysed, s.Atmosphere, s.Options, motor, SweepAirspeedLimit, s.DeltaBeta);
            speeds = Spaced(0, s.TopSpeed > 0 ? s.TopSpeed : SweepAirspeedLimit, SweepPointCount);
        }
        s.Points = FullThrottleSweep(s.Analysed, s.Atmosphere, s.Options, motor, speeds, s.DeltaBeta);
        for (const MatchedPoint& m : s.Points) {
            if (m.Matched && m.Point.Airspeed == 0) {
                s.StaticPoint = m;
                break;
            }
        }
        const MatchedPoint* highest = nullptr;
        for (const MatchedPoint& m : s.Points) {
            if (m.Matched && (!highest || m.EngineRpm > highest->EngineRpm))
                highest = &m;
        }
        if (highest) {
            s.HighestRpmPoint = *highest;
            s.OverSpeed = std::max(0.0, highest->EngineRpm - motor.RatedRpm);
        }
        if (s.Mode == StudyMode::Sweep && s.TopSpeed > 0 && !s.Points.empty() && s.Points.back().Matched) {
            s.TopSpeedPoint = s.Points.back();
            const PointResult& top = s.Points.back().Point;
            s.TopLimit =
                top.Thrust <= 1e-6 * s.Points.front().Point.Thrust ? TopSpeedLimit::Thrust : TopSpeedLimit::TipMach;
        } else {
            s.TopSpeed = 0;
        }
    }

    if (s.Designed) {
        ModelOptions on = s.Options;
        on.Compressibility = true;
        ModelOptions off = s.Options;
        off.Compressibility = false;
        s.DesignPoint = AnalyzePoint(s.Analysed, s.Atmosphere, on, s.DesignSpeed, s.DesignRpm, s.DeltaBeta);
        s.DesignPointIncompressible =
            AnalyzePoint(s.Analysed, s.Atmosphere, off, s.DesignSpeed, s.DesignRpm, s.DeltaBeta);
        s.DesignCheck = CheckDesignPoint(s.Analysed, s.Atmosphere, on, s.DesignSpeed, s.DesignRpm,
                                         s.Inputs.CruisePower * unit_definitions::WattsPerHorsepower);
    }
}

Air StudyAir(double altitudeFeet, const StudySettings& settings)
{
    Air air = DesignAir(altitudeFeet);
    if (settings.Density)
        air.Density = *settings.Density;
    if (settings.Viscosity)
        air.Viscosity = *settings.Viscosity;
    if (settings.SpeedOfSound)
        air.SpeedOfSound = *settings.SpeedOfSound;
    return air;
}

/// A column's name with its unit as the program shows it, one word: "Torque_ft_lbf".
std::string ColumnName(const char* column, Quantity q, UnitSystem units)
{
    std::string text = std::string(column) + "_" + UnitSymbol(q, units);
    for (const std::string_view dot : {"\u00b7", " "}) {
        for (std::size_t at; (at = text.find(dot)) != std::string::npos;)
            text.replace(at, dot.size(), "_");
    }
    return text;
}

}  // namespace

bool PerformanceStudy::Complete() const
{
    const bool points = std::all_of(Points.begin(), Points.end(), [](const MatchedPoint& m) { return m.Matched; });
    return points && (!Repitched || Repitched->Found);
}

double PerformanceStudy::ReferencePropRpm() const
{
    return Motor.RatedRpm > 0 ? Motor.RatedRpm / Motor.GearRatio : DesignRpm;
}

PerformanceStudy StudyDesign(const DesignInputs& inputs, const DesignResults& results, const StudySettings& settings)
{
    PerformanceStudy s;
    s.Designed = true;
    s.Inputs = inputs;
    s.Results = results;
    s.Atmosphere = StudyAir(inputs.CruiseAltitude, settings);
    s.CLmin = settings.CLmin;
    s.CLmax = settings.CLmax;
    s.HubRadius = DesignHubRadius(results, settings.HubRadius);
    if (s.Atmosphere.Density > 0)
        s.Analysed = BladeFromDesign(inputs, results, settings.CLmin, settings.CLmax, s.Atmosphere.Density,
                                     s.Atmosphere.Viscosity, s.HubRadius);
    s.DesignSpeed = unit_definitions::DesignAirspeedMetresPerSecond(inputs.CruiseAirspeed);
    s.DesignRpm = inputs.CruiseRPM;
    s.DesignThrust = results.ThrustTotal * unit_definitions::NewtonsPerPoundForce;
    s.DesignPower = results.PowerAbsorbed * unit_definitions::NewtonMetresPerFootPound;
    s.DesignEfficiency = results.Efficiency;
    Study(s, settings);
    return s;
}

PerformanceStudy StudyPropeller(const QpropPropeller& prop, const StudySettings& settings)
{
    PerformanceStudy s;
    s.Prop = prop;
    if (settings.StallLimitsGiven) {
        for (QpropPropeller::Station& station : s.Prop->Stations) {
            station.Polar.CLmax = settings.CLmax;
            station.Polar.CLmin = settings.CLmin;
        }
    }
    s.CLmin = settings.CLmin;
    s.CLmax = settings.CLmax;
    s.Atmosphere = StudyAir(settings.AltitudeFeet, settings);
    // A propeller file's blade is what it measures: it has no build sheet to take a hub end from.
    s.HubRadius = std::max(settings.HubRadius, 0.0);
    s.Analysed = QpropBlade(*s.Prop, s.HubRadius);
    Study(s, settings);
    return s;
}

std::vector<PointResult> AdvanceRatioSweep(const PerformanceStudy& study, int count)
{
    const double rpm = study.ReferencePropRpm();
    std::vector<PointResult> sweep;
    if (!(rpm > 0))
        return sweep;
    const double jZero =
        ZeroThrustAdvanceRatio(study.Analysed, study.Atmosphere, study.Options, rpm, 5, study.DeltaBeta);
    const double nD = rpm / 60 * 2 * study.Analysed.TipRadius;
    const PointResult* previous = nullptr;
    sweep.reserve(static_cast<std::size_t>(count));
    for (double j : Spaced(0, 1.05 * (jZero > 0 ? jZero : 1.5), count)) {
        sweep.push_back(
            AnalyzePoint(study.Analysed, study.Atmosphere, study.Options, j * nD, rpm, study.DeltaBeta, previous));
        previous = sweep.back().Solved ? &sweep.back() : nullptr;
    }
    return sweep;
}

std::string StudyCsv(const PerformanceStudy& study, UnitSystem units)
{
    std::ostringstream out;
    out << "Solved," << ColumnName("Airspeed", Quantity::Airspeed, units) << ",RPM,EngineRPM,"
        << ColumnName("Thrust", Quantity::Force, units) << ',' << ColumnName("Torque", Quantity::Torque, units) << ','
        << ColumnName("Power", Quantity::Power, units)
        << ",Efficiency,AdvanceRatio,CT,CP,TipMach,StalledElements,"
           "TipCriticalMach\n";
    for (const MatchedPoint& m : study.Points) {
        const PointResult& p = m.Point;
        out << (m.Matched ? "true" : "false") << ','
            << ExactNumber(FromCoherentSI(Quantity::Airspeed, p.Airspeed, units));
        if (!m.Matched) {
            out << ",,,,,,,,,,,,\n";
            continue;
        }
        out << ',' << ExactNumber(p.Rpm) << ',' << ExactNumber(m.EngineRpm) << ','
            << ExactNumber(FromCoherentSI(Quantity::Force, p.Thrust, units)) << ','
            << ExactNumber(FromCoherentSI(Quantity::Torque, p.Torque, units)) << ','
            << ExactNumber(FromCoherentSI(Quantity::Power, p.Power, units)) << ',' << ExactNumber(p.Efficiency) << ','
            << ExactNumber(p.AdvanceRatio) << ',' << ExactNumber(p.CT) << ',' << ExactNumber(p.CP) << ','
            << ExactNumber(p.TipMach) << ',' << p.StalledElements << ',' << ExactNumber(p.TipCriticalMach) << '\n';
    }
    return out.str();
}

std::string StudyJsbsim(const PerformanceStudy& study, bool* complete, const PropellerInertia* inertia)
{
    const double thickness =
        study.Designed ? SectionThicknessRatio(AirfoilTable[static_cast<std::size_t>(study.Inputs.Airfoil)].Name)
                       : 0.12;
    bool whole = true;
    const JsbsimPropeller j = JsbsimTables(study.Analysed, study.Atmosphere, study.Options, study.ReferencePropRpm(),
                                           inertia ? *inertia : EstimatedInertia(study.Analysed, thickness),
                                           study.Motor.GearRatio, study.DeltaBeta, whole);
    if (complete)
        *complete = whole;
    return WriteJsbsimPropeller(j);
}

std::string StudyQprop(const PerformanceStudy& study, UnitSystem units)
{
    std::vector<std::string> comment = {"Written by Tarvex."};
    QpropPropeller q;
    if (study.Prop) {
        q = *study.Prop;
        for (QpropPropeller::Station& s : q.Stations)
            s.BetaRad += study.DeltaBeta;
    } else {
        q = DesignAsQprop(study.Inputs, study.Results, study.Atmosphere, study.CLmin, study.CLmax, study.DeltaBeta,
                          study.HubRadius);
        comment.push_back(DesignQpropComment(study.Inputs));
    }
    if (study.DeltaBeta != 0)
        comment.push_back("Blade angles re-pitched by " + FixedText(study.DeltaBeta * 180 / std::numbers::pi, 3) +
                          " degrees.");
    return WriteQpropPropeller(q, units == UnitSystem::US, comment);
}

}  // namespace tarvex::analysis
