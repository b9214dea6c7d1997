#include "Engine.h"

#include "InputRanges.h"
#include "NumberFormat.h"
#include "PropFiles.h"
#include "RootFinding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace tarvex::analysis {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double RadiansPerSecondPerRpm = Pi / 30;

std::string ValueText(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}
}  // namespace

std::vector<std::pair<double, double>> ReadEngineTable(std::string_view text, double wattsPerPowerUnit)
{
    std::vector<std::pair<double, double>> rows;
    std::stringstream ss{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(ss, line);) {
        ++lineNumber;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::stringstream ls(line);
        std::vector<std::string> words;
        for (std::string w; ls >> w;)
            words.push_back(w);
        if (words.empty())
            continue;
        const std::string where = "line " + std::to_string(lineNumber);
        if (words.size() != 2)
            throw FileFormatError(where + ": expected RPM and power, found " + std::to_string(words.size()) + " words");
        double rpm = 0, power = 0;
        try {
            rpm = StrToFloat(words[0], ".");
            power = StrToFloat(words[1], ".");
        } catch (const ConvertError& e) {
            throw FileFormatError(where + ": " + e.what());
        }
        if (!(rpm > 0) || !(power >= 0) || !std::isfinite(rpm) || !std::isfinite(power))
            throw FileFormatError(where + ": RPM must be above 0 and power not negative");
        if (!rows.empty() && !(rpm > rows.back().first))
            throw FileFormatError(where + ": the RPM must increase from row to row");
        const double watts = power * wattsPerPowerUnit;
        if (!RpmRange.Contains(rpm))
            throw FileFormatError(where + ": the RPM must lie from 0 to " + ValueText(RpmRange.High));
        if (!PowerRange.Contains(watts))
            throw FileFormatError(where + ": the power must lie from 0 to " +
                                  ValueText(PowerRange.High / wattsPerPowerUnit) +
                                  (wattsPerPowerUnit == 1 ? " W" : " in the table's unit"));
        // The engine match needs the power and its slope between rows as finite numbers.
        if (!rows.empty() && !std::isfinite((watts - rows.back().second) / (rpm - rows.back().first)))
            throw FileFormatError(where + ": the power changes too steeply");
        rows.emplace_back(rpm, watts);
    }
    if (rows.empty())
        throw FileFormatError("the table has no rows of RPM and power");
    return rows;
}

double Engine::PowerAt(double engineRpm, double* slope) const
{
    double s = 0, p = RatedPower;
    switch (Kind) {
    case EngineKind::ConstantTorque:
        s = RatedPower / RatedRpm;
        p = s * engineRpm;
        break;
    case EngineKind::ConstantPower: break;
    case EngineKind::Electric: {
        double torqueSlope = 0;
        const double torque = ElectricTorque(Electric, engineRpm, &torqueSlope);
        const double omega = engineRpm * RadiansPerSecondPerRpm;
        p = torque * omega;
        s = (torqueSlope * omega + torque) * RadiansPerSecondPerRpm;
        break;
    }
    case EngineKind::Table:
        if (Table.empty()) {
            p = 0;
        } else if (engineRpm <= Table.front().first) {
            p = Table.front().second;
        } else if (engineRpm >= Table.back().first) {
            p = Table.back().second;
        } else {
            std::size_t i = 1;
            while (Table[i].first < engineRpm)
                ++i;
            const auto& [r0, p0] = Table[i - 1];
            const auto& [r1, p1] = Table[i];
            s = (p1 - p0) / (r1 - r0);
            p = p0 + s * (engineRpm - r0);
        }
        break;
    }
    if (slope)
        *slope = s;
    return p;
}

double Engine::TorqueAtPropeller(double propRpm, double* slope) const
{
    if (Kind == EngineKind::Electric) {
        // The gear multiplies the motor's torque and loses its share of the power; the motor
        // turns GearRatio times as fast, so the torque line's slope grows with its square.
        double motorSlope = 0;
        const double torque = ElectricTorque(Electric, propRpm * GearRatio, &motorSlope);
        if (slope)
            *slope = motorSlope * GearRatio * GearRatio * Electric.GearEfficiency;
        return torque * GearRatio * Electric.GearEfficiency;
    }
    const double omega = propRpm * RadiansPerSecondPerRpm;
    double powerSlope = 0;
    const double power = PowerAt(propRpm * GearRatio, &powerSlope);
    // Q = P / omega at the propeller (the gear passes the power and multiplies the torque).
    if (slope) {
        const double dPdOmega = powerSlope * GearRatio / RadiansPerSecondPerRpm;
        *slope = dPdOmega / omega - power / (omega * omega);
    }
    return power / omega;
}

MatchedPoint MatchEngine(const Blade& blade, const Air& air, const ModelOptions& options, const Engine& engine,
                         double airspeed, double deltaBetaRad, const MatchedPoint* guess, double rpmGuess,
                         PointResult* scratch, const NearCurve* curve)
{
    MatchedPoint m;
    const bool warm = guess && guess->Matched;
    // An electric motor has no rated RPM of its own: it starts from most of its no-load speed,
    // where a propeller sized for it runs.
    const double startRpm = engine.Kind == EngineKind::Electric && engine.RatedRpm <= 0
                                ? 0.8 * engine.Electric.NoLoadRpm() / engine.GearRatio
                                : engine.RatedRpm / engine.GearRatio;
    double rpm = rpmGuess > 0 ? rpmGuess : warm ? guess->Point.Rpm : startRpm;
    // The steps towards the RPM need only the torque and its slope: each is solved from the
    // element roots of the analysis before it (AnalyzePointNear, about half the work). Only an
    // RPM expected to balance is solved by the one-root rule (AnalyzePoint), and only such an
    // analysis can end the match or narrow the bracket: the near solution may have taken
    // another root where an element has several, and then its torque says nothing of the
    // answer's.
    const PointResult* start = warm ? &guess->Point : nullptr;
    bool exact = start == nullptr;
    constexpr int NearLimit = 8;  // near steps before every step is solved by the rule
    int nearSteps = 0;
    // Bracket on the propeller RPM: below, the propeller takes less torque than the engine gives.
    double low = 0, high = 0;
    bool haveLow = false, haveHigh = false;
    // The last analysis's RPM and slope, for the curvature that tells how far a Newton step lands
    // from the balance.
    double lastRpm = 0, lastSlope = 0;
    bool haveLast = false;
    PointResult p, ownScratch;
    PointResult& previous = scratch ? *scratch : ownScratch;
    double analyzedRpm = rpm;
    for (int iteration = 0; iteration < 100; ++iteration) {
        if (exact)
            AnalyzePointInto(p, blade, air, options, airspeed, rpm, deltaBetaRad);
        else
            AnalyzePointNearInto(p, blade, air, options, airspeed, rpm, deltaBetaRad, *start,
                                 warm && start == &guess->Point ? curve : nullptr);
        analyzedRpm = rpm;
        if (!p.Solved) {
            if (exact)
                return m;
            exact = true;  // the same RPM again, by the rule
            continue;
        }
        double engineSlope = 0;
        const double engineTorque = engine.TorqueAtPropeller(rpm, &engineSlope);
        const double residual = p.Torque - engineTorque;
        // The propeller's torque itself is exact to about 1e-12; 1e-10 is a balance well inside
        // anything a user can see.
        const double tolerance = 1e-10 * std::fabs(engineTorque);
        if (std::fabs(residual) <= tolerance) {
            if (exact) {
                m.Matched = true;
                m.EngineTorque = engineTorque;
                break;
            }
            exact = true;  // balanced near: confirm at the same RPM by the rule
            continue;
        }
        if (exact) {
            if (residual < 0) {
                low = rpm;
                haveLow = true;
            } else {
                high = rpm;
                haveHigh = true;
            }
        }
        const double slope = (p.TorquePerOmega - engineSlope) * RadiansPerSecondPerRpm;  // per RPM
        double next = slope > 0 ? rpm - residual / slope : (residual < 0 ? 2 * rpm : 0.5 * rpm);
        // Never more than double or halve the speed in one step.
        next = std::clamp(next, 0.5 * rpm, 2 * rpm);
        if (haveLow && haveHigh && !(next > low && next < high))
            next = 0.5 * (low + high);
        const bool tiny = std::fabs(next - rpm) <= 1e-14 * rpm;
        if (exact && (tiny || (haveLow && haveHigh && high - low <= 1e-13 * high))) {
            m.Matched = true;
            m.EngineTorque = engineTorque;
            break;
        }
        // Newton's step lands about (Q''/2Q') step^2 from the balance, with Q'' from the slopes
        // of the last two analyses, or, before there are two, as if the torque went as the
        // cube of the RPM (a propeller's goes about as the square). With Q'' known and the
        // correction small beside the step, the step is corrected by it (the next term of the
        // series), and what is left is taken as a fifth of it: the estimate of Q'' from two
        // slopes is seldom that far out. The next RPM is solved by the rule once the landing is
        // well inside the balance the match asks for.
        const double step = next - rpm;
        double landing = std::fabs(slope) * step * step / rpm;
        const bool newtonStep = slope > 0 && next == rpm - residual / slope;
        if (haveLast && rpm != lastRpm) {
            const double curvature = (slope - lastSlope) / (rpm - lastRpm);
            const double correction = -0.5 * curvature * step * step / slope;
            landing = std::fabs(0.5 * curvature * step * step);
            const double corrected = next + correction;
            if (newtonStep && std::fabs(correction) <= 0.1 * std::fabs(step) &&
                !(haveLow && haveHigh && !(corrected > low && corrected < high))) {
                next = corrected;
                landing *= 0.2;
            }
        }
        const bool lands = slope > 0 && landing <= 0.3 * tolerance;
        exact = tiny || lands || ++nearSteps >= NearLimit;
        lastRpm = rpm;
        lastSlope = slope;
        haveLast = true;
        std::swap(previous, p);
        start = &previous;
        rpm = next;
    }
    if (!m.Matched)  // the last RPM tried, solved by the rule (a near solution is never shown)
        AnalyzePointInto(p, blade, air, options, airspeed, analyzedRpm, deltaBetaRad);
    m.Point = std::move(p);
    m.EngineRpm = m.Point.Rpm * engine.GearRatio;
    return m;
}

namespace {

/// dN/dV of a matched point, the balance held: -(dQ/dV) / (dQ/dN - dQengine/dN); 0 where the
/// balance does not rise with the RPM.
double MatchedRpmPerAirspeed(const Engine& engine, const PointResult& q)
{
    double engineSlope = 0;
    engine.TorqueAtPropeller(q.Rpm, &engineSlope);
    const double perRpm = (q.TorquePerOmega - engineSlope) * RadiansPerSecondPerRpm;
    return perRpm > 0 ? -q.TorquePerAirspeed / perRpm : 0.0;
}

/// The matched RPM at airspeed `v` foreseen from the matched points before `end`, 0 where they
/// do not tell; `rpmPerAirspeed` holds each point's dN/dV. By slopes: Hermite's cubic through the last two points with their values and
/// slopes (the line through the last with its slope where there is one). By values: the
/// parabola through the last three RPMs (the line through the last two where there are two).
double ForeseenRpm(const std::vector<MatchedPoint>& points, const std::vector<double>& rpmPerAirspeed,
                   std::size_t end, double v, bool bySlopes)
{
    const auto matched = [&](std::size_t back) { return end >= back && points[end - back].Matched; };
    if (!matched(1))
        return 0;
    const PointResult& c = points[end - 1].Point;
    if (bySlopes) {
        const double mc = rpmPerAirspeed[end - 1];
        if (!matched(2) || points[end - 2].Point.Airspeed == c.Airspeed)
            return c.Rpm + mc * (v - c.Airspeed);
        const PointResult& b = points[end - 2].Point;
        const double h = c.Airspeed - b.Airspeed, t = (v - b.Airspeed) / h;
        const double t2 = t * t, t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * b.Rpm + (t3 - 2 * t2 + t) * h * rpmPerAirspeed[end - 2] +
               (3 * t2 - 2 * t3) * c.Rpm + (t3 - t2) * h * mc;
    }
    if (!matched(2) || points[end - 2].Point.Airspeed == c.Airspeed)
        return 0;
    const PointResult& b = points[end - 2].Point;
    const double line = c.Rpm + (c.Rpm - b.Rpm) / (c.Airspeed - b.Airspeed) * (v - c.Airspeed);
    if (!matched(3))
        return line;
    const PointResult& a = points[end - 3].Point;
    if (a.Airspeed == b.Airspeed || a.Airspeed == c.Airspeed)
        return line;
    // Newton's divided differences.
    const double ab = (b.Rpm - a.Rpm) / (b.Airspeed - a.Airspeed);
    const double bc = (c.Rpm - b.Rpm) / (c.Airspeed - b.Airspeed);
    const double abc = (bc - ab) / (c.Airspeed - a.Airspeed);
    return line + abc * (v - c.Airspeed) * (v - b.Airspeed);
}

}  // namespace

std::vector<MatchedPoint> FullThrottleSweep(const Blade& blade, const Air& air, const ModelOptions& options,
                                            const Engine& engine, const std::vector<double>& airspeeds,
                                            double deltaBetaRad)
{
    std::vector<MatchedPoint> points;
    points.reserve(airspeeds.size());
    PointResult scratch;  // one buffer for every match's intermediate analyses
    std::vector<double> rpmPerAirspeed;  // each matched point's dN/dV, 0 where not matched
    rpmPerAirspeed.reserve(airspeeds.size());
    for (double v : airspeeds) {
        const std::size_t k = points.size();
        const MatchedPoint* previous = k > 0 && points[k - 1].Matched ? &points[k - 1] : nullptr;
        // The matched RPM changes smoothly with airspeed, and each matched point gives its slope
        // too. Where no element stalls between points, Hermite's cubic with the values and slopes
        // of the last two starts the start-up design's sweep within 0.002 to 0.004 RPM of the
        // balance (the cubic through four values: 0.01 to 0.02), close enough for the first step
        // to land. Where elements stall between points, the slope has a corner at each and a
        // point's slope says little of the next: the RPMs alone foretell it better. Each point
        // is started by whichever of the two foretold the point before it better. Only the start
        // of the match changes with it, not its answer.
        double rpmGuess = 0;
        if (previous) {
            bool bySlopes = true;
            if (k >= 4) {
                const double last = points[k - 1].Point.Rpm, lastV = points[k - 1].Point.Airspeed;
                const double slopes = ForeseenRpm(points, rpmPerAirspeed, k - 1, lastV, true);
                const double values = ForeseenRpm(points, rpmPerAirspeed, k - 1, lastV, false);
                bySlopes = !(values > 0 && std::fabs(values - last) < std::fabs(slopes - last));
            }
            rpmGuess = ForeseenRpm(points, rpmPerAirspeed, k, v, bySlopes);
            const double b = previous->Point.Rpm;
            if (!(rpmGuess > 0.5 * b && rpmGuess < 2 * b) || !std::isfinite(rpmGuess))
                rpmGuess = 0;
        }
        NearCurve curve;
        if (previous && k >= 2 && points[k - 2].Matched) {
            curve.Earlier = &points[k - 2].Point;
            curve.EarlierRpmPerAirspeed = rpmPerAirspeed[k - 2];
            curve.NearRpmPerAirspeed = rpmPerAirspeed[k - 1];
        }
        points.push_back(MatchEngine(blade, air, options, engine, v, deltaBetaRad, previous, rpmGuess, &scratch,
                                     curve.Earlier ? &curve : nullptr));
        rpmPerAirspeed.push_back(points.back().Matched ? MatchedRpmPerAirspeed(engine, points.back().Point) : 0.0);
    }
    return points;
}

double ZeroThrustAirspeed(const Blade& blade, const Air& air, const ModelOptions& options, const Engine& engine,
                          double limit, double deltaBetaRad)
{
    MatchedPoint last = MatchEngine(blade, air, options, engine, 0, deltaBetaRad);
    if (!last.Matched || last.Point.Thrust <= 0)
        return 0;
    // March up in steps of a tenth of the limit until the thrust changes sign.
    double a = 0, fa = last.Point.Thrust;
    for (int k = 1; k <= 10; ++k) {
        const double b = limit * k / 10;
        MatchedPoint m = MatchEngine(blade, air, options, engine, b, deltaBetaRad, &last);
        if (!m.Matched)
            return 0;
        if (m.Point.Thrust <= 0) {
            const auto thrust = [&](double v) {
                const MatchedPoint mv = MatchEngine(blade, air, options, engine, v, deltaBetaRad, &last);
                return mv.Matched ? mv.Point.Thrust : 0.0;
            };
            return IllinoisRoot(thrust, a, fa, b, m.Point.Thrust, 1e-9 * limit).value_or(0);
        }
        a = b;
        fa = m.Point.Thrust;
        last = std::move(m);
    }
    return 0;
}

double SweepTopSpeed(const Blade& blade, const Air& air, const ModelOptions& options, const Engine& engine,
                     double limit, double deltaBetaRad)
{
    MatchedPoint last = MatchEngine(blade, air, options, engine, 0, deltaBetaRad);
    if (!last.Matched)
        return 0;
    // Positive while the sweep may go on: the smaller of the thrust's and the tip Mach
    // number's margins, each scaled to its value at brake release.
    const double thrust0 = std::max(std::fabs(last.Point.Thrust), 1e-9);
    const auto margin = [&](const MatchedPoint& m) {
        return std::min(m.Point.Thrust / thrust0, (MachLimit - m.Point.TipMach) / MachLimit);
    };
    if (margin(last) <= 0)
        return 0;
    double a = 0, fa = margin(last);
    constexpr int Steps = 40;
    for (int k = 1; k <= Steps; ++k) {
        const double b = limit * k / Steps;
        MatchedPoint m = MatchEngine(blade, air, options, engine, b, deltaBetaRad, &last);
        if (!m.Matched)
            return a;
        const double fb = margin(m);
        if (fb <= 0) {
            const auto f = [&](double v) {
                const MatchedPoint mv = MatchEngine(blade, air, options, engine, v, deltaBetaRad, &last);
                return mv.Matched ? margin(mv) : -1.0;
            };
            return IllinoisRoot(f, a, fa, b, fb, 1e-9 * limit).value_or(a);
        }
        a = b;
        fa = fb;
        last = std::move(m);
    }
    return limit;
}

double ZeroThrustAdvanceRatio(const Blade& blade, const Air& air, const ModelOptions& options, double rpm,
                              double jLimit, double deltaBetaRad)
{
    const double nD = rpm / 60 * 2 * blade.TipRadius;
    const auto thrust = [&](double j) {
        const PointResult p = AnalyzePoint(blade, air, options, j * nD, rpm, deltaBetaRad);
        return p.Solved ? p.Thrust : 0.0;
    };
    double a = 0, fa = thrust(0);
    if (fa <= 0)
        return 0;
    for (int k = 1; k <= 50; ++k) {
        const double b = jLimit * k / 50;
        const double fb = thrust(b);
        if (fb <= 0)
            return IllinoisRoot(thrust, a, fa, b, fb, 1e-12).value_or(0);
        a = b;
        fa = fb;
    }
    return 0;
}

std::vector<double> Spaced(double first, double last, int count)
{
    std::vector<double> v;
    if (count == 1)
        v.push_back(first);
    for (int i = 0; i < count && count > 1; ++i)
        v.push_back(first + (last - first) * i / (count - 1));
    return v;
}

RepitchResult Repitch(const Blade& blade, const Air& air, const ModelOptions& options, const Engine& engine,
                      double airspeed, double targetRpm)
{
    RepitchResult result;
    // More blade angle loads the propeller and slows it: the RPM falls with delta-beta.
    const auto excess = [&](double dBeta, MatchedPoint* keep) {
        MatchedPoint m = MatchEngine(blade, air, options, engine, airspeed, dBeta);
        const double e = m.Matched ? m.Point.Rpm - targetRpm : std::nan("");
        if (keep)
            *keep = std::move(m);
        return e;
    };
    constexpr double Degree = Pi / 180;
    double a = -15 * Degree, b = 15 * Degree;
    double fa = excess(a, nullptr), fb = excess(b, nullptr);
    if (!(fa > 0) || !(fb < 0))
        return result;
    // A blade angle without a match leaves the re-pitch unknown.
    const std::optional<double> root = IllinoisRoot([&](double d) { return excess(d, nullptr); }, a, fa, b, fb, 1e-12);
    if (!root)
        return result;
    result.DeltaBetaRad = *root;
    result.Found = std::isfinite(excess(*root, &result.Point)) && result.Point.Matched;
    return result;
}

}  // namespace tarvex::analysis
