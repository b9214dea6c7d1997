#include "MinimumInducedLoss.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tarvex {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double TwoOverPi = 2 * std::numbers::inv_pi;
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double FeetPerSecondPerMph = 1.466;
constexpr double FootPoundsPerSecondPerHp = 550;
constexpr double InchesPerFoot = 12;
/// The lightly loaded planforms' limit on the induced angle at the reference station.
constexpr double InducedAngleLimitDegrees = 5;
/// Newton's method on the wake advance ratio converges quadratically; the limit only ends a
/// search that has lost its way.
constexpr int IterationLimit = 60;
constexpr double PowerTolerance = 1e-9;

constexpr int Root = RootStation(PlanformType::MinimumInducedLoss);
constexpr int Tip = StationCount - 1;

/// The flow of the whole blade at one wake advance ratio.
struct BladeFlow {
    double Lambda = 0;        // wake advance ratio (V + v'/2) / (omega R)
    double Displacement = 0;  // v', feet per second
    double Power = 0;         // foot-pounds per second
    double PowerSlope = 0;    // dPower/dLambda
    double Linear = 0, Quadratic = 0;  // Power = Linear v' + Quadratic v'^2 at this lambda
    // Per station: tan(phi), Prandtl's factor, and the circulation per unit v' (feet).
    StationArray TanPhi{}, F{}, GammaPerDisplacement{};
};

/// What stays fixed while the displacement velocity is sought.
struct Setup {
    double V = 0, Omega = 0, R = 0, B = 0, Rho = 0, Epsilon = 0;
    double HelixSquared = 0;  // (4 / (pi B))^2
    bool TipLoss = false;
    StationArray X{}, Radius{}, OmegaR{}, WeightedRadius{};  // r/R, r, omega r, weight * dr * r
};

/// Power and its slope in lambda. Gamma = v' G with G = (4 pi r / B) F S sin(phi) cos(phi) / 2,
/// and the torque per unit span, rho B Gamma (Wa + eps Wt) r, with Wa = V + (v'/2) cos^2(phi) and
/// Wt = omega r - (v'/2) sin(phi) cos(phi), so that the power is v' A + v'^2 C in coefficients
/// A and C that depend on lambda alone.
void Evaluate(const Setup& s, double lambda, BladeFlow& flow)
{
    flow.Lambda = lambda;
    const double vd = flow.Displacement = 2 * (s.Omega * s.R * lambda - s.V);
    const double vdSlope = 2 * s.Omega * s.R;
    const double halfB = 0.5 * s.B;
    double power = 0, slope = 0, linear = 0, quadratic = 0;
    for (int j = Root; j <= Tip; ++j) {
        const double x = s.X[j];
        const double t = lambda / x;  // tan(phi): x tan(phi) is the same at every radius
        const double tSlope = 1 / x;
        const double c2 = 1 / (1 + t * t);  // cos^2(phi)
        const double sc = t * c2;           // sin(phi) cos(phi)
        const double c2t = -2 * t * c2 * c2;
        const double sct = c2 * c2 * (1 - t * t);
        const double root = std::sqrt(1 + s.HelixSquared * t * t);
        const double rootT = s.HelixSquared * t / root;
        double F = 1, FSlope = 0;
        if (s.TipLoss) {
            const double f = halfB * (1 - x) / lambda;
            const double e = std::exp(-f);
            F = TwoOverPi * std::acos(e);
            if (f > 0)
                FSlope = -TwoOverPi * e * f / (lambda * std::sqrt(1 - e * e));
        }
        flow.TanPhi[j] = t;
        flow.F[j] = F;
        // G over (4 pi r / B) / 2, and its slope in lambda.
        const double g = F * root * sc;
        const double gSlope = FSlope * root * sc + F * (rootT * sc + root * sct) * tSlope;
        const double scale = TwoPi * s.Radius[j] / s.B;  // (4 pi r / B) / 2
        flow.GammaPerDisplacement[j] = scale * g;

        const double wa = s.V + 0.5 * vd * c2, wt = s.OmegaR[j] - 0.5 * vd * sc;
        const double waSlope = 0.5 * (vdSlope * c2 + vd * c2t * tSlope);
        const double wtSlope = -0.5 * (vdSlope * sc + vd * sct * tSlope);
        const double inner = wa + s.Epsilon * wt;
        const double innerSlope = waSlope + s.Epsilon * wtSlope;
        const double k = scale * s.WeightedRadius[j];
        linear += k * g * (s.V + s.Epsilon * s.OmegaR[j]);
        quadratic += k * g * 0.5 * (c2 - s.Epsilon * sc);
        power += k * vd * g * inner;
        slope += k * (vdSlope * g * inner + vd * gSlope * inner + vd * g * innerSlope);
    }
    const double factor = s.Rho * s.B * s.Omega;
    flow.Power = factor * power;
    flow.PowerSlope = factor * slope;
    flow.Linear = factor * linear;
    flow.Quadratic = factor * quadratic;
}

}  // namespace

DesignOutcome ComputeMinimumInducedLossDesign(const DesignInputs& in, DesignResults& r, DesignTrace* trace)
{
    const double alpha = in.Alpha * Pi * (1.0 / 180.0);
    const double CL = r.Polar.DesignCL;
    const double CD = r.Polar.DesignCD;
    const double dr = r.StationSpacing;
    const StationArray& weights = RadialWeights(in.Planform);

    Setup s;
    s.V = FeetPerSecondPerMph * in.CruiseAirspeed;
    s.Omega = in.CruiseRPM * TwoPi * (1.0 / 60.0);
    s.R = r.TipRadius;
    s.B = in.NumberBlades;
    s.Rho = r.AirDensity;
    s.Epsilon = CD / CL;
    s.HelixSquared = (4 / (Pi * s.B)) * (4 / (Pi * s.B));
    s.TipLoss = in.AllowTipLoss;
    for (int j = Root; j <= Tip; ++j) {
        s.X[j] = j * 0.02;
        s.Radius[j] = r.Radius[j];
        s.OmegaR[j] = s.Omega * r.Radius[j];
        s.WeightedRadius[j] = weights[j] * dr * r.Radius[j];
    }
    const double powerAvailable = in.CruisePower * FootPoundsPerSecondPerHp;
    r.AngularVelocity = s.Omega;
    r.PowerAvailable = powerAvailable;

    // No displacement, no circulation, no power: lambda there is the bare advance ratio. The
    // induced angle at the reference station grows with lambda, so once it passes the limit
    // below the power match it would pass it at the match as well.
    const double lambdaBare = s.V / (s.Omega * s.R);
    const double tanBareRef = lambdaBare / s.X[ReferenceStation];
    const double tanLimit = std::tan(InducedAngleLimitDegrees / DegreesPerRadian);
    double lo = lambdaBare, hi = std::numeric_limits<double>::infinity();
    double lambda = lambdaBare;
    BladeFlow flow;
    bool matched = false;
    for (int iteration = 0; iteration < IterationLimit; ++iteration) {
        Evaluate(s, lambda, flow);
        const double ratio = flow.Power / powerAvailable;
        if (!std::isfinite(ratio))
            break;
        if (trace && trace->Passes < static_cast<int>(trace->PowerRatios.size()))
            trace->PowerRatios[static_cast<std::size_t>(trace->Passes++)] = ratio;
        if (std::fabs(ratio - 1) <= PowerTolerance) {
            matched = true;
            break;
        }
        if (ratio < 1) {
            lo = lambda;
            const double t = lambda / s.X[ReferenceStation];
            if ((t - tanBareRef) / (1 + t * tanBareRef) > tanLimit)
                return DesignOutcome::TipSpeedTooLow;
        } else {
            hi = lambda;
        }
        double next = lambda - (flow.Power - powerAvailable) / flow.PowerSlope;
        if (iteration == 0) {
            // At the bare flow the power is a quadratic in v' whose coefficients change with
            // lambda only: its root (Adkins and Liebeck's step) starts Newton close by.
            const double a = flow.Linear, c = flow.Quadratic;
            const double disc = a * a + 4 * c * powerAvailable;
            if (a > 0 && disc >= 0)
                next = lambdaBare + powerAvailable / ((a + std::sqrt(disc)) * s.Omega * s.R);
        }
        if (!(flow.PowerSlope > 0) || !(next > lo && next < hi))
            next = std::isfinite(hi) ? 0.5 * (lo + hi) : lo + 2 * (lo - lambdaBare) + 1e-3 * lambdaBare;
        if (next == lambda)
            break;
        lambda = next;
    }
    if (!matched)
        return DesignOutcome::NoConvergence;

    const double tRef = flow.TanPhi[ReferenceStation];
    if ((tRef - tanBareRef) / (1 + tRef * tanBareRef) > tanLimit)
        return DesignOutcome::TipSpeedTooLow;

    // The blade and its loads at the matched flow, station by station as the analysis finds them.
    const double vd = flow.Displacement;
    const double liftScale = s.Rho * s.B;
    double thrust = 0, torque = 0;
    StationArray tanBeta{};
    const double tanAlpha = std::tan(alpha);
    for (int j = 1; j <= Tip; ++j) {
        const double wr = s.Omega * r.Radius[j];
        r.Vr[j] = std::sqrt(wr * wr + s.V * s.V);
        r.Phi[j] = std::atan(s.V / wr);
        if (j < Root) {
            // No blade: the bare flow, nothing carried.
            r.Phi0[j] = r.Phi[j];
            r.Theta[j] = 0;
            r.Vr0[j] = r.Vr[j];
            r.Chord[j] = r.InducedRatio[j] = r.TipLossFactor[j] = 0;
            r.LiftPerFoot[j] = r.DragPerFoot[j] = r.TorquePerFoot[j] = r.ThrustPerFoot[j] = 0;
            const double tanPhi = s.V / wr;
            tanBeta[j] = (tanPhi + tanAlpha) / (1 - tanPhi * tanAlpha);
            r.Beta[j] = r.Phi[j] + alpha;
            continue;
        }
        const double t = flow.TanPhi[j];
        const double c2 = 1 / (1 + t * t), sc = t * c2;
        const double wa = s.V + 0.5 * vd * c2, wt = wr - 0.5 * vd * sc;
        const double w = std::sqrt(wa * wa + wt * wt);
        const double gamma = vd * flow.GammaPerDisplacement[j];
        r.Vr0[j] = w;
        r.Chord[j] = 2 * gamma / (w * CL);
        r.Phi0[j] = std::atan(t);
        r.Theta[j] = r.Phi0[j] - r.Phi[j];
        r.Beta[j] = r.Phi0[j] + alpha;
        tanBeta[j] = (t + tanAlpha) / (1 - t * tanAlpha);
        r.InducedRatio[j] = std::tan(r.Theta[j]) * (s.V / r.Vr[j]);  // tan(Theta) sin(Phi), as the chord laws'
        r.TipLossFactor[j] = 1 - flow.F[j];
        const double load = liftScale * gamma;  // rho B Gamma: lift per unit span over W
        r.LiftPerFoot[j] = load * w;
        r.DragPerFoot[j] = load * w * s.Epsilon;
        r.ThrustPerFoot[j] = load * (wt - s.Epsilon * wa);
        r.TorquePerFoot[j] = load * (wa + s.Epsilon * wt) * r.Radius[j];
        thrust += weights[j] * r.ThrustPerFoot[j];
        torque += weights[j] * r.TorquePerFoot[j];
    }
    r.TorqueTotal = torque * dr;
    r.PowerAbsorbed = s.Omega * r.TorqueTotal;
    r.TipLossConstant = 0;
    r.HubChord = r.Chord[Root];
    thrust *= dr;
    if (!(thrust > 0))
        return DesignOutcome::NoThrust;

    r.ThrustTotal = thrust;
    r.Efficiency = s.V * thrust / powerAvailable;
    for (int j = 1; j <= Tip; ++j) {
        r.StationTorque[j] = r.TorquePerFoot[j] * dr;
        r.StationLift[j] = r.LiftPerFoot[j] * dr;
        r.StationDrag[j] = r.DragPerFoot[j] * dr;
        r.StationThrust[j] = r.ThrustPerFoot[j] * dr;
        r.StationPitch[j] = tanBeta[j] * (TwoPi * r.Radius[j]) * InchesPerFoot;
        r.Theta[j] *= DegreesPerRadian;
        r.Beta[j] *= DegreesPerRadian;
        r.Phi[j] *= DegreesPerRadian;
        r.Phi0[j] *= DegreesPerRadian;
        r.Chord[j] *= InchesPerFoot;
    }
    r.Pitch = r.StationPitch[ReferenceStation];
    return DesignOutcome::Success;
}

}  // namespace tarvex
