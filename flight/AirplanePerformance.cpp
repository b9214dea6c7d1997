/*
 * Turns an airplane's figures and a caller-supplied thrust function into drag, climb, ceiling and
 * take-off results, keeping no state between calls. LevelDrag is the common base: the climb curve,
 * the top speed and the climb after lift-off all subtract it from the thrust. ServiceCeiling runs
 * ClimbCurve and BestClimbSpeeds afresh at each altitude it tries. None of the calculations calls
 * Problem, so the caller has to do that first; a zero weight, area or span would otherwise end in
 * a division by zero.
 */
#include "AirplanePerformance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarvex::flight {

namespace {

/// Five-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 5> GaussNodes = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                              0.9061798459386640};
constexpr std::array<double, 5> GaussWeights = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                                0.4786286704993665, 0.2369268850561891};

/// Intervals of the ground-roll integral over the airspeed: the integrand is smooth, and 200
/// five-point intervals take it to rounding.
constexpr int RollIntervals = 200;

/// The parabola through (x0,y0), (x1,y1), (x2,y2): its vertex's x, or x1 when it has none.
double VertexX(double x0, double y0, double x1, double y1, double x2, double y2)
{
    // The three x must differ, or d is zero. For (0,0), (1,3), (2,2): d = -2, a = -2, b = 5, and
    // the vertex is at 5/4 = 1.25.
    const double d = (x0 - x1) * (x0 - x2) * (x1 - x2);
    const double a = (x2 * (y1 - y0) + x1 * (y0 - y2) + x0 * (y2 - y1)) / d;
    const double b = (x2 * x2 * (y0 - y1) + x1 * x1 * (y2 - y0) + x0 * x0 * (y1 - y2)) / d;
    // Only a downward parabola has a maximum; the negated test also sends a NaN to x1.
    if (!(a < 0))
        return x1;
    return std::clamp(-b / (2 * a), std::min(x0, x2), std::max(x0, x2));
}

}  // namespace

double Airplane::AspectRatio() const { return Span * Span / WingArea; }

double Airplane::InducedFactor() const { return 1 / (std::numbers::pi * Oswald * AspectRatio()); }

std::string Airplane::Problem() const
{
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (!positive(GrossWeight))
        return "the gross weight must be above 0";
    if (!positive(WingArea))
        return "the wing area must be above 0";
    if (!positive(Span))
        return "the span must be above 0";
    // NaN fails both comparisons, so the negated range refuses it without a separate finiteness
    // test.
    if (!(Oswald > 0 && Oswald <= 1))
        return "the Oswald efficiency must be above 0, up to 1";
    if (!positive(ZeroLiftDrag))
        return "the zero-lift drag coefficient must be above 0";
    if (!positive(ClMaxTakeoff))
        return "the take-off CLmax must be above 0";
    if (!(RollingFriction >= 0 && RollingFriction < 1))
        return "the rolling friction must be from 0 to below 1";
    if (!(std::isfinite(GroundRunLift) && GroundRunLift >= 0 && GroundRunLift < ClMaxTakeoff))
        return "the ground-run lift coefficient must be from 0 to below the take-off CLmax";
    return {};
}

double LevelDrag(const Airplane& a, double density, double airspeed)
{
    const double q = 0.5 * density * airspeed * airspeed;
    // In level flight lift equals weight, which fixes the lift coefficient. It grows as 1/V^2, so
    // the induced part of the drag rises without limit towards zero airspeed.
    const double cl = a.GrossWeight / (q * a.WingArea);
    return q * a.WingArea * (a.ZeroLiftDrag + a.InducedFactor() * cl * cl);
}

double StallSpeed(const Airplane& a, double density)
{
    // Weight = 0.5 rho V^2 S CLmax, solved for V.
    return std::sqrt(2 * a.GrossWeight / (density * a.WingArea * a.ClMaxTakeoff));
}

// A ratio of 0.5 gives 0.5 - 0.5/7.55 = 0.434. The result is not limited: it reaches zero near a
// ratio of 0.117 and is negative below that.
double PistonPowerRatio(double densityRatio) { return densityRatio - (1 - densityRatio) / 7.55; }

std::vector<ClimbPoint> ClimbCurve(const Airplane& a, double density, const ThrustAvailable& thrust,
                                   const std::vector<double>& airspeeds)
{
    std::vector<ClimbPoint> curve;
    curve.reserve(airspeeds.size());
    for (const double v : airspeeds) {
        ClimbPoint p;
        p.Airspeed = v;
        p.Thrust = thrust(density, v);
        p.Drag = LevelDrag(a, density, v);
        const double excess = p.Thrust - p.Drag;
        p.ClimbRate = excess * v / a.GrossWeight;
        // Thrust can exceed the weight, where asin would give NaN; the clamp makes that a vertical
        // climb.
        p.ClimbAngleRad = std::asin(std::clamp(excess / a.GrossWeight, -1.0, 1.0));
        curve.push_back(p);
    }
    return curve;
}

std::optional<double> LevelTopSpeed(const Airplane& a, double density, const ThrustAvailable& thrust, double lowest,
                                    double highest)
{
    const auto excess = [&](double v) { return thrust(density, v) - LevelDrag(a, density, v); };
    constexpr int Steps = 200;
    const double step = (highest - lowest) / Steps;
    double above = highest;
    if (excess(above) >= 0)
        return std::nullopt;  // still pulling at the highest speed asked: no balance below it
    // Thrust can also balance drag at a low speed, so the scan runs downwards to meet the highest
    // balance first. k = 0 tests `lowest` itself.
    for (int k = Steps - 1; k >= 0; --k) {
        const double v = lowest + k * step;
        const double e = excess(v);
        if (e >= 0) {
            // Throughout the bisection the thrust covers the drag at low and falls short at high,
            // so the balance stays between them.
            double low = v, high = above;
            for (int i = 0; i < 100 && high - low > 1e-10 * high; ++i) {
                const double mid = 0.5 * (low + high);
                (excess(mid) >= 0 ? low : high) = mid;
            }
            return 0.5 * (low + high);
        }
        above = v;
    }
    return std::nullopt;
}

BestClimb BestClimbSpeeds(const std::vector<ClimbPoint>& curve)
{
    BestClimb best;
    if (curve.empty())
        return best;
    // Takes the largest sample, the first one on a tie, and moves only its speed to the vertex;
    // the value stays the sampled one. A best point at either end has no neighbour on one side and
    // keeps its own speed. Points must be in speed order for the neighbours to mean anything.
    const auto refine = [&](auto value, double& atSpeed, double& atValue) {
        std::size_t k = 0;
        for (std::size_t i = 1; i < curve.size(); ++i)
            if (value(curve[i]) > value(curve[k]))
                k = i;
        atSpeed = curve[k].Airspeed;
        atValue = value(curve[k]);
        if (k > 0 && k + 1 < curve.size())
            atSpeed = VertexX(curve[k - 1].Airspeed, value(curve[k - 1]), curve[k].Airspeed, value(curve[k]),
                              curve[k + 1].Airspeed, value(curve[k + 1]));
    };
    refine([](const ClimbPoint& p) { return p.ClimbRate; }, best.VyAirspeed, best.VyRate);
    refine([](const ClimbPoint& p) { return p.ClimbAngleRad; }, best.VxAirspeed, best.VxAngleRad);
    return best;
}

Takeoff TakeoffDistance(const Airplane& a, double density, const ThrustAvailable& thrust)
{
    Takeoff t;
    const double mass = a.GrossWeight / StandardGravity;
    const double stall = StallSpeed(a, density);
    t.LiftOffSpeed = 1.1 * stall;
    // The attitude is fixed while rolling, so one drag coefficient serves the whole run.
    const double groundDrag = a.ZeroLiftDrag + a.InducedFactor() * a.GroundRunLift * a.GroundRunLift;
    // Net accelerating force: the wheels carry only the weight the wing does not yet lift. At rest
    // it is the static thrust less friction on the full weight.
    const auto force = [&](double v) {
        const double q = 0.5 * density * v * v;
        return thrust(density, v) - q * a.WingArea * groundDrag -
               a.RollingFriction * (a.GrossWeight - q * a.WingArea * a.GroundRunLift);
    };
    // s = integral of m V / F(V) dV from rest to lift-off.
    const double h = t.LiftOffSpeed / RollIntervals;
    double roll = 0;
    for (int i = 0; i < RollIntervals; ++i) {
        const double mid = (i + 0.5) * h;
        for (std::size_t g = 0; g < GaussNodes.size(); ++g) {
            const double v = mid + 0.5 * h * GaussNodes[g];
            const double f = force(v);
            // The roll is still in a local here, so a failed run reports its lift-off speed but no
            // partial distance.
            if (!(f > 0))
                return t;  // it stops accelerating: no lift-off
            roll += 0.5 * h * GaussWeights[g] * mass * v / f;
        }
    }
    // Gauss nodes lie strictly inside their intervals, so the lift-off speed itself has not been
    // tested yet.
    if (!(force(t.LiftOffSpeed) > 0))
        return t;
    t.LiftsOff = true;
    t.GroundRoll = roll;

    // Transition along an arc at 1.15 Vs and n = 1.2, then a straight climb at the angle there.
    const double transitionSpeed = 1.15 * stall;
    // The lift beyond the weight, n - 1, bends the path: at 23 m/s the radius is 529 / (9.80665 *
    // 0.2), about 270 m.
    const double radius = transitionSpeed * transitionSpeed / (StandardGravity * (1.2 - 1));
    const double sinClimb = (thrust(density, transitionSpeed) - LevelDrag(a, density, transitionSpeed)) / a.GrossWeight;
    // Without a usable climb angle LiftsOff and GroundRoll stay set, and ObstacleDistance stays 0.
    if (!(sinClimb > 0) || sinClimb >= 1)
        return t;
    const double climb = std::asin(sinClimb);
    const double transitionHeight = radius * (1 - std::cos(climb));
    double air = 0;
    // When the arc alone reaches the obstacle height, the distance comes from the circle: about 89
    // m for a 270 m radius. Otherwise the straight climb covers the height left over.
    if (transitionHeight >= TakeoffObstacleHeight) {
        air = std::sqrt(radius * radius - (radius - TakeoffObstacleHeight) * (radius - TakeoffObstacleHeight));
    } else {
        air = radius * std::sin(climb) + (TakeoffObstacleHeight - transitionHeight) / std::tan(climb);
    }
    t.ObstacleDistance = t.GroundRoll + air;
    return t;
}

std::optional<double> ServiceCeiling(const Airplane& a, const ThrustAvailable& thrust,
                                     const std::function<double(double altitude)>& density,
                                     const std::vector<double>& airspeeds, double highest)
{
    const auto bestRate = [&](double altitude) {
        return BestClimbSpeeds(ClimbCurve(a, density(altitude), thrust, airspeeds)).VyRate;
    };
    if (!(bestRate(0) > ServiceCeilingClimbRate))
        return std::nullopt;
    if (bestRate(highest) > ServiceCeilingClimbRate)
        return highest;
    // The rate is above the limit at low and not above it at high. Halving to 0.1 m puts the
    // returned midpoint within 0.05 m of the crossing.
    double low = 0, high = highest;
    while (high - low > 0.1) {
        const double mid = 0.5 * (low + high);
        (bestRate(mid) > ServiceCeilingClimbRate ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

}  // namespace tarvex::flight
