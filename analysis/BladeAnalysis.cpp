#include "BladeAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::analysis {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoOverPi = 2 * std::numbers::inv_pi;

/// What stays fixed while one element's psi is iterated.
struct ElementSetup {
    double Ua, Ut, U;  // geometric velocity: axial, tangential, magnitude
    double Chord, Beta;
    double VortexScale;      // 4 pi r / B
    double HelixSquared;     // (4 / (pi B))^2
    double TipLossConstant;  // B (1 - r/R) / (2 r/R); 0 at and beyond the tip
    double InverseSoundSpeed;
    double ReynoldsPerSpeed;  // rho c / mu
    bool Compressibility;
    const SectionPolar* Polar;
};

/// The state at one psi, with the residual and its partial derivatives.
struct ElementState {
    double SinPsi, CosPsi;
    double Wa, Wt, W, Vt;
    double Alpha, F, Gamma;
    double Pg, PgW, Reynolds, Mach;
    SectionLift Lift;
    double Residual;
    double ResWa, ResWt, ResVt;  // partials at fixed psi
    double ResPsi;
    double ClWa, ClWt;
};

/// sin and cos of psi + delta from those of psi: a short series for the small steps near the
/// root (its first omitted terms, delta^7/5040 and delta^8/40320, are below rounding for
/// |delta| < 0.02), the library otherwise.
void Rotate(double sinPsi, double cosPsi, double psi, double delta, double& sinOut, double& cosOut)
{
    if (std::fabs(delta) < 0.02) {
        const double d2 = delta * delta;
        const double sd = delta * (1 - d2 / 6 * (1 - d2 / 20));
        const double cd = 1 - d2 / 2 * (1 - d2 / 12 * (1 - d2 / 30));
        sinOut = sinPsi * cd + cosPsi * sd;
        cosOut = cosPsi * cd - sinPsi * sd;
    } else {
        sinOut = std::sin(psi + delta);
        cosOut = std::cos(psi + delta);
    }
}

void Evaluate(const ElementSetup& s, double sp, double cp, ElementState& e)
{
    e.SinPsi = sp;
    e.CosPsi = cp;
    e.Wa = 0.5 * (s.Ua + s.U * sp);
    e.Wt = 0.5 * (s.Ut + s.U * cp);
    const double waPsi = 0.5 * s.U * cp, wtPsi = -0.5 * s.U * sp;
    e.Vt = s.Ut - e.Wt;

    // Flow angle ratio lambda = Wa/Wt; Wt stays positive inside the search range.
    const double lambda = e.Wa / e.Wt;
    const double lambdaWa = 1 / e.Wt, lambdaWt = -lambda / e.Wt;

    // Prandtl's tip factor on the local helix: F = (2/pi) acos(exp(-f)), f = B(1-r/R)/(2 lambda r/R).
    double fLambda = 0;
    if (s.TipLossConstant <= 0) {
        e.F = 0;
    } else if (e.Wa <= 0) {
        e.F = 1;
    } else {
        const double f = s.TipLossConstant / lambda;
        if (f > 40) {
            e.F = 1;  // 1 - F is below 1e-17
        } else {
            const double x = std::exp(-f);
            e.F = TwoOverPi * std::acos(x);
            fLambda = TwoOverPi * x / std::sqrt(1 - x * x) * (-f / lambda);
        }
    }
    // Circulation of the vortex helix carrying the swirl: 4 pi r F vt sqrt(1 + (4 lambda/(pi B))^2) / B.
    const double S = std::sqrt(1 + s.HelixSquared * lambda * lambda);
    const double sLambda = s.HelixSquared * lambda / S;
    const double gammaV = s.VortexScale * e.F * e.Vt * S;
    const double gvLambda = s.VortexScale * e.Vt * (fLambda * S + e.F * sLambda);
    const double gvVt = s.VortexScale * e.F * S;

    const double w2 = e.Wa * e.Wa + e.Wt * e.Wt;
    e.W = std::sqrt(w2);
    e.Alpha = s.Beta - std::atan2(e.Wa, e.Wt);
    const double alphaWa = -e.Wt / w2, alphaWt = e.Wa / w2;

    e.Mach = e.W * s.InverseSoundSpeed;
    e.Pg = 1;
    e.PgW = 0;
    if (s.Compressibility) {
        const double m2 = e.Mach * e.Mach;
        constexpr double limit2 = MachLimit * MachLimit;
        if (m2 < limit2) {
            e.Pg = 1 / std::sqrt(1 - m2);
            e.PgW = e.Pg * e.Pg * e.Pg * e.Mach * s.InverseSoundSpeed;
        } else {
            e.Pg = 1 / std::sqrt(1 - limit2);
        }
    }
    e.Reynolds = s.ReynoldsPerSpeed * e.W;
    e.Lift = s.Polar->Lift(e.Alpha, e.Reynolds, e.Pg);
    const double cl = e.Lift.CL;
    const double wWa = e.Wa / e.W, wWt = e.Wt / e.W;
    e.ClWa = e.Lift.CLAlpha * alphaWa + e.Lift.CLPg * e.PgW * wWa;
    e.ClWt = e.Lift.CLAlpha * alphaWt + e.Lift.CLPg * e.PgW * wWt;
    // Circulation the section's lift gives: W c CL / 2.
    e.Gamma = 0.5 * s.Chord * e.W * cl;

    e.Residual = gammaV - e.Gamma;
    e.ResWa = gvLambda * lambdaWa - 0.5 * s.Chord * (wWa * cl + e.W * e.ClWa);
    e.ResWt = gvLambda * lambdaWt - 0.5 * s.Chord * (wWt * cl + e.W * e.ClWt);
    e.ResVt = gvVt;
    e.ResPsi = e.ResWa * waPsi + (e.ResWt - e.ResVt) * wtPsi;
}

/// Moves the state at psi by a last Newton step `delta` so small that the state's first-order
/// change is exact to rounding (the second-order terms are of the order of delta^2, below
/// 1e-16): this saves evaluating the residual once more at the root.
void Advance(const ElementSetup& s, ElementState& e, double delta)
{
    const double waPsi = 0.5 * s.U * e.CosPsi, wtPsi = -0.5 * s.U * e.SinPsi;
    const double dWa = waPsi * delta, dWt = wtPsi * delta;
    const double w2 = e.W * e.W;
    const double dAlpha = (-e.Wt * dWa + e.Wa * dWt) / w2;
    const double dW = (e.Wa * dWa + e.Wt * dWt) / e.W;
    const double dCl = e.ClWa * dWa + e.ClWt * dWt;
    e.Alpha += dAlpha;
    e.Reynolds *= 1 + dW / e.W;
    e.Mach *= 1 + dW / e.W;
    e.Pg += e.PgW * dW;
    e.Gamma += 0.5 * s.Chord * (dW * e.Lift.CL + e.W * dCl);
    const double sd = delta, cd = 1 - 0.5 * delta * delta;
    const double sp = e.SinPsi * cd + e.CosPsi * sd, cp = e.CosPsi * cd - e.SinPsi * sd;
    e.SinPsi = sp;
    e.CosPsi = cp;
    e.Wa += dWa;
    e.Wt += dWt;
    e.Vt -= dWt;
    e.W += dW;
    e.Lift.CL += dCl;
}

/// Safeguarded Newton on psi in [lo, hi]: Newton steps of at most 0.2 rad; once the root is
/// bracketed, any step leaving the bracket is replaced by bisection. False if the residual
/// keeps its sign over the range.
bool SolveElement(const ElementSetup& s, double guess, double lo, double hi, ElementState& e, double& psi)
{
    constexpr int IterationLimit = 100;
    constexpr double StepLimit = 0.2;
    constexpr double Tolerance = 2e-15;
    constexpr double FinalStep = 1e-8;
    bool haveNeg = false, havePos = false;
    double negPsi = lo, posPsi = hi;
    psi = std::clamp(guess, lo, hi);
    double sp = std::sin(psi), cp = std::cos(psi);
    for (int iteration = 0; iteration < IterationLimit; ++iteration) {
        Evaluate(s, sp, cp, e);
        if (!std::isfinite(e.Residual))
            return false;
        if (e.Residual == 0)
            return true;
        if (e.Residual < 0) {
            haveNeg = true;
            negPsi = psi;
        } else {
            havePos = true;
            posPsi = psi;
        }
        double next;
        if (e.ResPsi > 0 && std::isfinite(e.ResPsi)) {
            const double step = std::clamp(-e.Residual / e.ResPsi, -StepLimit, StepLimit);
            if (std::fabs(step) <= FinalStep) {
                Advance(s, e, step);
                psi += step;
                return true;
            }
            if (std::fabs(step) <= Tolerance * (1 + std::fabs(psi)))
                return true;
            next = psi + step;
        } else {
            // The residual rises with psi where the model is smooth; without a usable slope,
            // walk toward the root.
            next = psi + (e.Residual < 0 ? StepLimit : -StepLimit);
        }
        if (haveNeg && havePos) {
            const double a = std::min(negPsi, posPsi), b = std::max(negPsi, posPsi);
            if (b - a <= Tolerance * (1 + std::fabs(psi)))
                return true;
            if (!(next > a && next < b))
                next = 0.5 * (a + b);
        } else if (next <= lo || next >= hi) {
            const double edge = next <= lo ? lo : hi;
            if (psi == edge)
                return false;
            next = edge;
        }
        Rotate(sp, cp, psi, next - psi, sp, cp);
        psi = next;
    }
    return false;
}

}  // namespace

PointResult AnalyzePoint(const Blade& blade, const Air& air, const ModelOptions& options, double airspeed, double rpm,
                         double deltaBetaRad, const PointResult* warm)
{
    PointResult p;
    p.Airspeed = airspeed;
    p.Rpm = rpm;
    p.DeltaBetaRad = deltaBetaRad;
    const double omega = rpm * Pi / 30;
    const double B = blade.BladeCount;
    const double R = blade.TipRadius;
    const std::size_t n = blade.Elements.size();
    p.Stations.resize(n);
    const bool useWarm = warm && warm->Solved && warm->Stations.size() == n;
    const double warmOmega = useWarm ? warm->Rpm * Pi / 30 : 0;

    double thrust = 0, torque = 0, torqueOmega = 0;
    // Offsets psi - phi0 of the last three solved elements: neighbours differ little, so the
    // parabola through them starts the next element close to its root.
    double offset1 = 0, offset2 = 0, offset3 = 0;
    int solvedInRow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const BladeElement& el = blade.Elements[i];
        ElementSetup s;
        s.Ua = airspeed;
        s.Ut = omega * el.Radius;
        s.U = std::sqrt(s.Ua * s.Ua + s.Ut * s.Ut);
        s.Chord = el.Chord;
        s.Beta = el.BetaRad + deltaBetaRad;
        s.VortexScale = 4 * Pi * el.Radius / B;
        s.HelixSquared = (4 / (Pi * B)) * (4 / (Pi * B));
        const double x = el.Radius / R;
        s.TipLossConstant = x < 1 ? 0.5 * B * (1 - x) / x : 0;
        s.InverseSoundSpeed = 1 / air.SpeedOfSound;
        s.ReynoldsPerSpeed = air.Density * el.Chord / air.Viscosity;
        s.Compressibility = options.Compressibility;
        s.Polar = el.Polar.get();

        // psi = phi0 is the bare geometric flow (no induced velocity). The search range keeps
        // the axial velocity at the blade from reversing (psi >= -phi0) and the tangential
        // velocity positive (psi < pi - phi0): a propeller's root lies above phi0, a
        // windmill's below.
        const double phi0 = std::atan2(s.Ua, s.Ut);
        const double lo = -phi0, hi = Pi - phi0 - 1e-9;
        double guess;
        if (useWarm) {
            const StationResult& w = warm->Stations[i];
            guess = w.Psi + w.PsiPerAirspeed * (airspeed - warm->Airspeed) + w.PsiPerOmega * (omega - warmOmega);
        } else if (solvedInRow >= 3)
            guess = phi0 + 3 * offset1 - 3 * offset2 + offset3;
        else if (solvedInRow == 2)
            guess = phi0 + 2 * offset1 - offset2;
        else if (solvedInRow == 1)
            guess = phi0 + offset1;
        else
            guess = phi0;  // no induced flow: Newton then finds the root nearest the bare flow

        ElementState e{};
        double psi = guess;
        bool ok = SolveElement(s, guess, lo, hi, e, psi);
        if (!ok)
            ok = SolveElement(s, 0.5 * (lo + hi), lo, hi, e, psi);  // from the range's middle
        if (!ok) {
            if (p.UnsolvedElement < 0)
                p.UnsolvedElement = static_cast<int>(i);
            solvedInRow = 0;
            continue;
        }
        offset3 = offset2;
        offset2 = offset1;
        offset1 = psi - phi0;
        ++solvedInRow;

        StationResult& st = p.Stations[i];
        st.Radius = el.Radius;
        st.Psi = psi;
        st.AlphaRad = e.Alpha;
        st.PhiRad = s.Beta - e.Alpha;
        st.CL = e.Lift.CL;
        const SectionDrag drag = el.Polar->Drag(e.Alpha, e.Lift, e.Reynolds, options.ReynoldsCorrection);
        st.CD = drag.CD;
        st.Reynolds = e.Reynolds;
        st.Mach = e.Mach;
        st.Circulation = e.Gamma;
        st.AxialInduced = e.Wa - s.Ua;
        st.SwirlInduced = e.Vt;
        st.TipLossFactor = e.F;
        st.Stalled = e.Lift.Stalled;
        p.StalledElements += st.Stalled ? 1 : 0;
        // Lift normal to W and drag along it, resolved on the axis and the disk plane.
        const double q = 0.5 * air.Density * e.W * el.Chord * B;
        st.ThrustPerSpan = q * (st.CL * e.Wt - st.CD * e.Wa);
        st.TorquePerSpan = q * (st.CL * e.Wa + st.CD * e.Wt) * el.Radius;
        thrust += st.ThrustPerSpan * el.Weight;
        torque += st.TorquePerSpan * el.Weight;

        // How psi follows omega and the airspeed with the residual held at zero: the engine
        // match's Newton steps, and the first-order start of a nearby point.
        if (s.U > 0 && e.ResPsi != 0) {
            const double uOmega = s.Ut * el.Radius / s.U;
            const double sp = e.SinPsi, cp = e.CosPsi;
            const double waOmega = 0.5 * uOmega * sp, wtOmega = 0.5 * (el.Radius + uOmega * cp);
            const double resOmega = e.ResWa * waOmega + e.ResWt * wtOmega + e.ResVt * (el.Radius - wtOmega);
            const double psiOmega = -resOmega / e.ResPsi;
            const double uVel = s.Ua / s.U;
            const double waVel = 0.5 * (1 + uVel * sp), wtVel = 0.5 * uVel * cp;
            st.PsiPerOmega = psiOmega;
            st.PsiPerAirspeed = -(e.ResWa * waVel + (e.ResWt - e.ResVt) * wtVel) / e.ResPsi;
            const double dWa = waOmega + 0.5 * s.U * cp * psiOmega;
            const double dWt = wtOmega - 0.5 * s.U * sp * psiOmega;
            const double w2 = e.W * e.W;
            const double alphaWa = -e.Wt / w2, alphaWt = e.Wa / w2;
            const double reW = s.ReynoldsPerSpeed;
            const double cdW = drag.CDReynolds * reW + drag.CDPg * e.PgW;
            const double cdWa = drag.CDAlpha * alphaWa + cdW * e.Wa / e.W;
            const double cdWt = drag.CDAlpha * alphaWt + cdW * e.Wt / e.W;
            const double k = 0.5 * air.Density * el.Chord * B * el.Radius;
            const double inner = st.CL * e.Wa + st.CD * e.Wt;
            const double qWa = k * (e.Wa / e.W * inner + e.W * (e.ClWa * e.Wa + st.CL + cdWa * e.Wt));
            const double qWt = k * (e.Wt / e.W * inner + e.W * (e.ClWt * e.Wa + cdWt * e.Wt + st.CD));
            torqueOmega += (qWa * dWa + qWt * dWt) * el.Weight;
        }
    }
    p.Solved = p.UnsolvedElement < 0;
    p.Thrust = thrust;
    p.Torque = torque;
    p.Power = torque * omega;
    p.TorquePerOmega = torqueOmega;
    const double nRev = rpm / 60, D = 2 * R;
    p.AdvanceRatio = nRev > 0 ? airspeed / (nRev * D) : 0;
    const double rho = air.Density;
    p.CT = thrust / (rho * nRev * nRev * D * D * D * D);
    p.CP = p.Power / (rho * nRev * nRev * nRev * D * D * D * D * D);
    p.Efficiency = (thrust > 0 && p.Power > 0) ? thrust * airspeed / p.Power : 0;
    p.TipMach = std::sqrt(airspeed * airspeed + omega * R * omega * R) / air.SpeedOfSound;
    return p;
}

}  // namespace tarvex::analysis
