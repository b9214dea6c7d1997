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
    double Phi0;       // its angle from the disk plane, atan2(Ua, Ut)
    double Chord, Beta;
    double VortexScale;      // 4 pi r / B
    double HelixSquared;     // (4 / (pi B))^2
    double TipLossConstant;  // B (1 - r/R) / (2 r/R); 0 at and beyond the tip
    bool TipLoss;            // false: F = 1 everywhere
    double InverseSoundSpeed;
    double ReynoldsPerSpeed;  // rho c / mu
    bool Compressibility;
    bool ViternaCorrigan;
    double MaxDrag;           // Viterna-Corrigan's CDmax of the blade
    double StallDelayFactor;  // Snel's 3 (c/r)^2, at most 1; 0 without stall delay
    const SectionPolar* Polar;
    const TarvexSectionPolar* TarvexPolar;  // the same, where it is one of Tarvex's own; else null
};

/// Whether Viterna-Corrigan replaces the polar beyond its stall at this angle: on the stalled
/// side of a stall angle well short of 90 degrees (where the model's coefficients would grow
/// without bound).
bool UsesViterna(const ElementSetup& s, double alpha, const SectionLift& l)
{
    constexpr double LatestStall = 1.3;  // rad, about 75 degrees
    return s.ViternaCorrigan && l.Stalled && l.StallAlphaRad != 0 && std::fabs(l.StallAlphaRad) < LatestStall &&
           (alpha - l.StallAlphaRad) * l.StallAlphaRad >= 0;
}

/// The state at one psi, with the residual and its partial derivatives.
struct ElementState {
    double SinPsi, CosPsi;
    // sin and cos of beta - phi0/2, found at the element's first step past a Viterna-Corrigan
    // stall.
    bool HaveTheta = false;
    double SinTheta = 0, CosTheta = 1;
    double Wa, Wt, W, Vt;
    double Alpha, F, Gamma;
    double Pg, PgW, Reynolds, Mach;
    SectionLift Lift;
    double Residual;
    double ResWa, ResWt, ResVt;  // partials at fixed psi
    double ResPsi;
    double ClWa, ClWt;
};

/// sin and cos of the angle of attack, alpha = theta - psi/2 with theta = beta - phi0/2 fixed
/// for the element, without a library call at each step: psi/2's from psi's by the half-angle
/// formula that keeps its digits (the cosine's where cos psi >= 0, the sine's otherwise; psi lies
/// between -pi/2 and 3pi/2, where sin psi/2 >= 0 wherever cos psi < 0).
void AlphaSinCos(const ElementSetup& s, ElementState& e, double& sinAlpha, double& cosAlpha)
{
    if (!e.HaveTheta) {
        SinCos(s.Beta - 0.5 * s.Phi0, e.SinTheta, e.CosTheta);
        e.HaveTheta = true;
    }
    double sh = 0, ch = 0;
    if (e.CosPsi >= 0) {
        ch = std::sqrt(0.5 * (1 + e.CosPsi));
        sh = 0.5 * e.SinPsi / ch;
    } else {
        sh = std::sqrt(0.5 * (1 - e.CosPsi));
        ch = 0.5 * e.SinPsi / sh;
    }
    sinAlpha = e.SinTheta * ch - e.CosTheta * sh;
    cosAlpha = e.CosTheta * ch + e.SinTheta * sh;
}

/// The section's lift as the model options change it: past the stall, Viterna-Corrigan's in
/// place of the polar's, then Snel's stall delay, which gives back the fraction 3 (c/r)^2 of
/// the lift the stall took from the attached line (positive stall only: the delay comes from
/// the suction side's separated layer being flung outward and pressed back by the rotation).
void ModelLift(const ElementSetup& s, ElementState& e)
{
    SectionLift& l = e.Lift;
    if (!l.Stalled)
        return;
    if (UsesViterna(s, e.Alpha, l)) {
        double sinAlpha = 0, cosAlpha = 1;
        AlphaSinCos(s, e, sinAlpha, cosAlpha);
        const PostStallLift v = ViternaCorriganLift(e.Alpha, sinAlpha, cosAlpha, l.StallAlphaRad, l.CL, s.MaxDrag);
        l.CLPg = v.ClStallAlpha * l.StallAlphaPg + v.ClStallCl * l.CLPg;
        l.CL = v.CL;
        l.CLAlpha = v.ClAlpha;
    }
    if (s.StallDelayFactor > 0 && l.LinearCL > l.CL) {
        const double k = s.StallDelayFactor;
        l.CL += k * (l.LinearCL - l.CL);
        l.CLAlpha += k * (l.LinearCLAlpha - l.CLAlpha);
        l.CLPg += k * (l.LinearCLPg - l.CLPg);
    }
}

/// sin and cos of psi + delta from those of psi and delta's: every step of the march and of
/// the refinement is at most MarchStep (0.2), where SinCos needs no library call.
/// Always inlined: a call costs as much as the rotation itself.
[[gnu::always_inline]] inline void Rotate(double sinPsi, double cosPsi, double psi, double delta, double& sinOut,
                                          double& cosOut)
{
    if (std::fabs(delta) <= 0.25) {
        double sd = 0, cd = 1;
        SinCos(delta, sd, cd);
        sinOut = sinPsi * cd + cosPsi * sd;
        cosOut = cosPsi * cd - sinPsi * sd;
    } else {
        sinOut = std::sin(psi + delta);
        cosOut = std::cos(psi + delta);
    }
}

void Evaluate(const ElementSetup& s, double psi, double sp, double cp, ElementState& e)
{
    e.SinPsi = sp;
    e.CosPsi = cp;
    e.Wa = 0.5 * (s.Ua + s.U * sp);
    e.Wt = 0.5 * (s.Ut + s.U * cp);
    const double waPsi = 0.5 * s.U * cp, wtPsi = -0.5 * s.U * sp;
    e.Vt = s.Ut - e.Wt;

    // Flow angle ratio lambda = Wa/Wt; Wt stays positive inside the search range.
    const double inverseWt = 1 / e.Wt;
    const double lambda = e.Wa * inverseWt;
    const double lambdaWa = inverseWt, lambdaWt = -lambda * inverseWt;

    // Prandtl's tip factor on the local helix: F = (2/pi) acos(exp(-f)), f = B(1-r/R)/(2 lambda r/R).
    double fLambda = 0;
    if (!s.TipLoss) {
        e.F = 1;
    } else if (s.TipLossConstant <= 0) {
        e.F = 0;
    } else if (e.Wa <= 0) {
        e.F = 1;
    } else {
        const double inverseLambda = e.Wt / e.Wa;
        const double f = s.TipLossConstant * inverseLambda;
        if (f > 40) {
            e.F = 1;  // 1 - F is below 1e-17
        } else {
            const double x = std::exp(-f);
            if (x <= 0.05) {
                // acos x = pi/2 - asin x, asin's series to x^11: the next term, 0.017 x^13, is
                // below 2e-19 (inner elements, where the tip is far, all come here).
                const double x2 = x * x;
                const double asinX =
                    x *
                    (1 + x2 * (1.0 / 6 + x2 * (3.0 / 40 + x2 * (5.0 / 112 + x2 * (35.0 / 1152 + x2 * 63.0 / 2816)))));
                e.F = 1 - TwoOverPi * asinX;
            } else {
                e.F = TwoOverPi * std::acos(x);
            }
            fLambda = TwoOverPi * x / std::sqrt(1 - x * x) * (-f * inverseLambda);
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
    // W = (U/2)(sin phi0 + sin psi, cos phi0 + cos psi) = U cos((psi - phi0)/2) (sin, cos) of
    // (phi0 + psi)/2, the cosine positive over the whole search range: the flow angle at the
    // blade is the mean of the two angles, without an arctangent.
    e.Alpha = s.Beta - 0.5 * (s.Phi0 + psi);
    const double inverseW = 1 / e.W, inverseW2 = inverseW * inverseW;
    const double alphaWa = -e.Wt * inverseW2, alphaWt = e.Wa * inverseW2;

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
    e.Lift = s.TarvexPolar ? s.TarvexPolar->LiftAt(e.Alpha, e.Pg) : s.Polar->Lift(e.Alpha, e.Reynolds, e.Pg);
    ModelLift(s, e);
    const double cl = e.Lift.CL;
    const double wWa = e.Wa * inverseW, wWt = e.Wt * inverseW;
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
    // The stall angle moves with the Prandtl-Glauert factor, and the drag past the stall is
    // counted from it.
    e.Lift.StallAlphaRad += e.Lift.StallAlphaPg * e.PgW * dW;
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

/// The root of one element's equation, by one rule whatever was solved before (so that an
/// operating point has one answer, however a sweep reached it): the first root met going from
/// the bare flow, psi = phi0, towards the side the residual there points to (a propeller's
/// above, a windmill's below), that is the root with the least induced velocity. The march
/// takes Newton's step where it leads that way and is shorter than MarchStep, MarchStep
/// otherwise; the first sign change brackets the root, and safeguarded Newton steps (bisection
/// when a step would leave the bracket) refine it to machine precision. Newton's steps are
/// corrected by the residual's curvature: the first, from the bare flow, by the previous
/// element's of the same analysis, the later ones by the slopes of the last two evaluations.
/// Both come from this point alone: the answer still depends on nothing solved before it. Two
/// roots closer than a step may be taken for none, the same way on every path. When the
/// residual keeps its sign up to the end of the range on that side, the other side is marched
/// the same way. False when no root is found on either side.
constexpr double MarchStep = 0.2;

/// How far Newton's first step from the bare flow overshoots the root, over the step squared
/// (Newton's error goes as (R''/2R') times the distance squared): it changes little from one
/// element to the next, so the last element's value corrects the next one's first step. With it
/// the first step lands within about 1e-5 of the root where Newton's alone lands within 1e-3,
/// and the element needs one evaluation fewer.
struct FirstStepCurvature {
    bool Known = false;
    double Ratio = 0;
};

/// `direction` 0 takes the side from the residual at phi0 and returns it. `curvature`, when
/// given, corrects the first step and is updated from the root found.
bool MarchAndRefine(const ElementSetup& s, double phi0, double& direction, double lo, double hi, ElementState& e,
                    double& psi, FirstStepCurvature* curvature = nullptr)
{
    constexpr int IterationLimit = 200;
    constexpr double Tolerance = 2e-15;
    constexpr double FinalStep = 1e-8;
    // A last step this small is only taken as a root where the residual is small beside the
    // circulations it balances: next to the end of the range, where the tangential velocity
    // vanishes, the slope grows without bound and Newton's step is small far from any root.
    constexpr double FinalResidual = 1e-6;
    psi = phi0;
    // The bare flow's angle: its sine and cosine are the geometric velocity's components.
    double sp = s.U > 0 ? s.Ua / s.U : 0, cp = s.U > 0 ? s.Ut / s.U : 1;
    Evaluate(s, psi, sp, cp, e);
    if (!std::isfinite(e.Residual))
        return false;
    if (e.Residual == 0)
        return true;
    const bool startNegative = e.Residual < 0;
    // The residual rises with psi where the model is smooth; at the bare flow the vortex
    // carries no circulation, so the residual there is minus the section's, and positive lift
    // puts the root above phi0.
    if (direction == 0)
        direction = startNegative ? 1 : -1;
    bool bracketed = false;
    double a = psi, b = psi;  // the bracket, once the sign has changed: a on the start's side
    double firstNewton = 0;   // Newton's step from the bare flow, when usable
    bool havePrevious = false;
    double previousPsi = 0, previousSlope = 0;
    // The curvature learnt from the root found, on every way out with a root.
    const auto learn = [&] {
        if (!curvature)
            return;
        const double overshoot = firstNewton - (psi - phi0);
        curvature->Known = firstNewton != 0 && std::fabs(overshoot) <= 0.5 * std::fabs(firstNewton);
        curvature->Ratio = curvature->Known ? overshoot / (firstNewton * firstNewton) : 0;
    };
    for (int iteration = 0; iteration < IterationLimit; ++iteration) {
        const bool negative = e.Residual < 0;
        if (bracketed) {
            (negative == startNegative ? a : b) = psi;
        } else if (negative != startNegative) {
            bracketed = true;
            b = psi;
        } else {
            a = psi;
        }
        const bool slopeUsable = e.ResPsi > 0 && std::isfinite(e.ResPsi);
        const double newton = slopeUsable ? -e.Residual / e.ResPsi : 0;
        // The circulations balanced, and a section's at CL 1 at the geometric speed: a scale
        // that stays above zero where both vanish (at the tip).
        const double scale = std::fabs(e.Residual + e.Gamma) + std::fabs(e.Gamma) + 0.5 * s.Chord * s.U;
        const bool smallStep = std::fabs(newton) <= FinalStep;
        if (slopeUsable && smallStep && std::fabs(e.Residual) <= FinalResidual * scale) {
            Advance(s, e, newton);
            psi += newton;
            learn();
            return true;
        }
        // Newton's step lands (R''/2R') step^2 beyond the root; R'' from the slopes of the last
        // two evaluations corrects it by that, while the correction is small beside the step.
        double corrected = newton;
        if (slopeUsable && havePrevious && psi != previousPsi) {
            const double second = (e.ResPsi - previousSlope) / (psi - previousPsi);
            const double correction = -0.5 * second / e.ResPsi * newton * newton;
            if (std::fabs(correction) <= 0.1 * std::fabs(newton))
                corrected += correction;
        }
        havePrevious = slopeUsable;
        previousPsi = psi;
        previousSlope = e.ResPsi;
        double next;
        if (bracketed) {
            const double left = std::min(a, b), right = std::max(a, b);
            if (right - left <= Tolerance * (1 + std::fabs(psi))) {
                learn();
                return true;
            }
            next = psi + corrected;
            if (!slopeUsable || smallStep || !(next > left && next < right))
                next = 0.5 * (left + right);
        } else {
            // Newton's step points ahead whenever the slope is usable.
            double ahead = slopeUsable && newton * direction > 0 ? corrected : 0;
            if (iteration == 0 && ahead != 0) {
                firstNewton = ahead;
                const double correction = curvature && curvature->Known ? curvature->Ratio * ahead * ahead : 0;
                if (std::fabs(correction) <= 0.25 * std::fabs(ahead))
                    ahead -= correction;
            }
            const double step = ahead != 0 ? std::min(std::fabs(ahead), MarchStep) : MarchStep;
            next = psi + direction * step;
            const double edge = direction > 0 ? hi : lo;
            if (direction > 0 ? next >= edge : next <= edge) {
                if (psi == edge)
                    return false;
                next = edge;
            }
        }
        Rotate(sp, cp, psi, next - psi, sp, cp);
        psi = next;
        Evaluate(s, psi, sp, cp, e);
        if (!std::isfinite(e.Residual))
            return false;
        if (e.Residual == 0) {
            learn();
            return true;
        }
    }
    return false;
}

bool SolveElement(const ElementSetup& s, double phi0, double lo, double hi, ElementState& e, double& psi,
                  FirstStepCurvature& curvature)
{
    double direction = 0;
    if (MarchAndRefine(s, phi0, direction, lo, hi, e, psi, &curvature))
        return true;
    curvature.Known = false;
    if (direction == 0)
        return false;
    direction = -direction;
    return MarchAndRefine(s, phi0, direction, lo, hi, e, psi);
}

/// Newton's method alone from `psi`, a nearby point's root moved to first order: two or three
/// steps where the flow has changed little, against four or five for the march from the bare
/// flow. It finds a root, not necessarily the march's where there are several, and it gives up
/// (false) after a few steps, on a slope that does not rise or on leaving the range; the caller
/// then marches.
bool NewtonFrom(const ElementSetup& s, double lo, double hi, ElementState& e, double& psi, double sp, double cp)
{
    constexpr int StepLimit = 8;
    // A last step of 1e-6 leaves the state within about 1e-12 of the root's (Newton's error
    // goes as the square of the step): ample for the torque of a step towards the RPM, while
    // the march, whose answer is shown, goes on to rounding.
    constexpr double FinalStep = 1e-6, FinalResidual = 1e-6;
    if (!(psi > lo && psi < hi))
        return false;
    for (int step = 0; step < StepLimit; ++step) {
        Evaluate(s, psi, sp, cp, e);
        if (!std::isfinite(e.Residual) || !(e.ResPsi > 0) || !std::isfinite(e.ResPsi))
            return false;
        const double newton = -e.Residual / e.ResPsi;
        const double scale = std::fabs(e.Residual + e.Gamma) + std::fabs(e.Gamma) + 0.5 * s.Chord * s.U;
        if (std::fabs(newton) <= FinalStep && std::fabs(e.Residual) <= FinalResidual * scale) {
            Advance(s, e, newton);
            psi += newton;
            return true;
        }
        const double next = psi + newton;
        if (!(next > lo && next < hi))
            return false;
        Rotate(sp, cp, psi, newton, sp, cp);
        psi = next;
    }
    return false;
}

void Analyze(const Blade& blade, const Air& air, const ModelOptions& options, double airspeed, double rpm,
             double deltaBetaRad, const PointResult* near, const NearCurve* curve, PointResult& p)
{
    // Every field written afresh, the stations into the buffer already there: a loop analysing
    // point after point then allocates nothing.
    std::vector<StationResult> stations = std::move(p.Stations);
    p = PointResult{};
    p.Stations = std::move(stations);
    p.Airspeed = airspeed;
    p.Rpm = rpm;
    p.DeltaBetaRad = deltaBetaRad;
    const double omega = rpm * Pi / 30;
    const double B = blade.BladeCount;
    const double R = blade.TipRadius;
    const std::size_t n = blade.Elements.size();
    p.Stations.resize(n);  // each station below is written whole

    double thrust = 0, torque = 0, torqueOmega = 0, torqueAirspeed = 0;
    // Viterna and Corrigan's broadside drag, from the blade's aspect ratio: its span squared
    // over its area.
    double span = 0, area = 0;
    for (const BladeElement& el : blade.Elements) {
        span += el.Weight;
        area += el.Weight * el.Chord;
    }
    const double maxDrag = ViternaCorriganMaxDrag(area > 0 ? span * span / area : 50.0);
    // What every element shares.
    ElementSetup common{};
    common.Ua = airspeed;
    common.HelixSquared = (4 / (Pi * B)) * (4 / (Pi * B));
    common.TipLoss = options.TipLoss;
    common.InverseSoundSpeed = 1 / air.SpeedOfSound;
    common.Compressibility = options.Compressibility;
    common.ViternaCorrigan = options.PostStall == PostStallModel::ViternaCorrigan;
    common.MaxDrag = maxDrag;
    const double reynoldsPerSpeedChord = air.Density / air.Viscosity;
    FirstStepCurvature curvature;  // carried from element to element, hub to tip
    // Hermite's basis on the curve through curve->Earlier and near, at this airspeed (the
    // slope terms with the interval's length in them).
    const bool onCurve = near && curve && curve->Earlier && curve->Earlier->Airspeed != near->Airspeed;
    double h00 = 0, h10 = 0, h01 = 0, h11 = 0, omegaPerAirspeedA = 0, omegaPerAirspeedB = 0, omegaCurve = 0;
    if (onCurve) {
        const double h = near->Airspeed - curve->Earlier->Airspeed;
        const double t = (airspeed - curve->Earlier->Airspeed) / h, t2 = t * t, t3 = t2 * t;
        h00 = 2 * t3 - 3 * t2 + 1;
        h10 = (t3 - 2 * t2 + t) * h;
        h01 = 3 * t2 - 2 * t3;
        h11 = (t3 - t2) * h;
        omegaPerAirspeedA = curve->EarlierRpmPerAirspeed * Pi / 30;
        omegaPerAirspeedB = curve->NearRpmPerAirspeed * Pi / 30;
        omegaCurve = h00 * curve->Earlier->Rpm * Pi / 30 + h10 * omegaPerAirspeedA + h01 * near->Rpm * Pi / 30 +
                     h11 * omegaPerAirspeedB;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const BladeElement& el = blade.Elements[i];
        ElementSetup s = common;
        s.Ut = omega * el.Radius;
        s.U = std::sqrt(s.Ua * s.Ua + s.Ut * s.Ut);
        s.Chord = el.Chord;
        s.Beta = el.BetaRad + deltaBetaRad;
        s.VortexScale = 4 * Pi * el.Radius / B;
        const double x = el.Radius / R;
        s.TipLossConstant = x < 1 ? 0.5 * B * (1 - x) / x : 0;
        s.ReynoldsPerSpeed = reynoldsPerSpeedChord * el.Chord;
        s.StallDelayFactor = 0;
        if (options.StallDelay == StallDelayModel::Snel && el.Radius > 0)
            s.StallDelayFactor = std::min(3 * (el.Chord / el.Radius) * (el.Chord / el.Radius), 1.0);
        s.Polar = el.Polar.get();
        s.TarvexPolar = s.Polar->AsTarvexSection();

        // psi = phi0 is the bare geometric flow (no induced velocity). The search range keeps
        // the axial velocity at the blade from reversing (psi >= -phi0) and the tangential
        // velocity positive (psi < pi - phi0): a propeller's root lies above phi0, a
        // windmill's below.
        const double phi0 = s.Ut > 0 ? std::atan(s.Ua / s.Ut) : std::atan2(s.Ua, s.Ut);
        s.Phi0 = phi0;
        const double lo = -phi0, hi = Pi - phi0 - 1e-9;
        ElementState e;  // every field written by the first evaluation
        double psi = phi0;
        bool solved = false;
        if (near) {
            const StationResult& from = near->Stations[i];
            const double nearUa = near->Airspeed, nearUt = near->Rpm * Pi / 30 * el.Radius;
            const double nearU = std::sqrt(nearUa * nearUa + nearUt * nearUt);
            if (onCurve) {
                // psi along the curve by Hermite's cubic through the two points' roots and their
                // slopes along it, then moved off the curve to this RPM.
                const StationResult& a = curve->Earlier->Stations[i];
                const double slopeA = a.PsiPerAirspeed + a.PsiPerOmega * omegaPerAirspeedA;
                const double slopeB = from.PsiPerAirspeed + from.PsiPerOmega * omegaPerAirspeedB;
                const double psiCurve = h00 * a.Psi + h10 * slopeA + h01 * from.Psi + h11 * slopeB;
                psi = psiCurve + from.PsiPerOmega * (omega - omegaCurve);
            } else {
                psi = from.Psi + from.PsiPerOmega * (omega - near->Rpm * Pi / 30) +
                      from.PsiPerAirspeed * (airspeed - near->Airspeed);
            }
            if (nearU > 0) {
                // sin and cos of the nearby root from its velocities at the blade, Wa = (Ua + U sin psi)/2
                // and Wt = (Ut + U cos psi)/2, then turned to the start.
                double sp = (2 * from.AxialInduced + nearUa) / nearU, cp = (nearUt - 2 * from.SwirlInduced) / nearU;
                Rotate(sp, cp, from.Psi, psi - from.Psi, sp, cp);
                solved = NewtonFrom(s, lo, hi, e, psi, sp, cp);
            }
        }
        if (!solved)
            solved = SolveElement(s, phi0, lo, hi, e, psi, curvature);
        if (!solved) {
            if (p.UnsolvedElement < 0)
                p.UnsolvedElement = static_cast<int>(i);
            p.Stations[i] = StationResult{};
            continue;
        }

        StationResult& st = p.Stations[i];
        st.Radius = el.Radius;
        st.Psi = psi;
        st.AlphaRad = e.Alpha;
        st.PhiRad = s.Beta - e.Alpha;
        st.CL = e.Lift.CL;
        SectionDrag drag;
        if (!UsesViterna(s, e.Alpha, e.Lift)) {
            drag = el.Polar->Drag(e.Alpha, e.Lift, e.Reynolds, options.ReynoldsCorrection);
        } else {
            // From the polar's own drag at the stall point, attached.
            SectionLift atStall = s.Polar->Lift(e.Lift.StallAlphaRad, e.Reynolds, e.Pg);
            atStall.Stalled = false;
            const SectionDrag stall =
                el.Polar->Drag(e.Lift.StallAlphaRad, atStall, e.Reynolds, options.ReynoldsCorrection);
            double cdAlpha = 0, cdStall[2] = {0, 0};
            drag.CD = ViternaCorriganDrag(e.Alpha, e.Lift.StallAlphaRad, stall.CD, maxDrag, cdAlpha, &cdStall);
            drag.CDAlpha = cdAlpha;
            // The stall point moves with the Prandtl-Glauert factor, and its drag with the
            // Reynolds number: the engine match's slope needs both.
            const double stallPg = e.Lift.StallAlphaPg;
            drag.CDPg = cdStall[0] * stallPg + cdStall[1] * (stall.CDAlpha * stallPg + stall.CDPg);
            drag.CDReynolds = cdStall[1] * stall.CDReynolds;
        }
        // Wave drag, with the Mach number held where the Prandtl-Glauert factor is.
        double cdMach = 0;  // dCD/dM at fixed lift
        st.WaveDrag = 0;
        st.CriticalMach =
            options.FixedMcrit > 0 ? options.FixedMcrit : KornCriticalMach(e.Lift.CL, el.Polar->ThicknessRatio());
        if (options.DragRise) {
            const double mach = std::min(e.Mach, MachLimit);
            st.WaveDrag = DragRise(mach, st.CriticalMach, options.FixedMcrit > 0, &cdMach);
            if (st.WaveDrag > 0) {
                drag.CD += st.WaveDrag;
                ++p.DragRiseElements;
                if (options.FixedMcrit <= 0) {
                    // Korn's Mcrit falls by a tenth of the lift coefficient.
                    const double cdCl = cdMach * (e.Lift.CL >= 0 ? 0.1 : -0.1);
                    drag.CDAlpha += cdCl * e.Lift.CLAlpha;
                    drag.CDPg += cdCl * e.Lift.CLPg;
                }
                if (e.Mach >= MachLimit)
                    cdMach = 0;
            }
        }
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
        st.PsiPerOmega = 0;
        st.PsiPerAirspeed = 0;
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
            const double cdW = drag.CDReynolds * reW + drag.CDPg * e.PgW + cdMach * s.InverseSoundSpeed;
            const double cdWa = drag.CDAlpha * alphaWa + cdW * e.Wa / e.W;
            const double cdWt = drag.CDAlpha * alphaWt + cdW * e.Wt / e.W;
            const double k = 0.5 * air.Density * el.Chord * B * el.Radius;
            const double inner = st.CL * e.Wa + st.CD * e.Wt;
            const double qWa = k * (e.Wa / e.W * inner + e.W * (e.ClWa * e.Wa + st.CL + cdWa * e.Wt));
            const double qWt = k * (e.Wt / e.W * inner + e.W * (e.ClWt * e.Wa + cdWt * e.Wt + st.CD));
            torqueOmega += (qWa * dWa + qWt * dWt) * el.Weight;
            const double dWaVel = waVel + 0.5 * s.U * cp * st.PsiPerAirspeed;
            const double dWtVel = wtVel - 0.5 * s.U * sp * st.PsiPerAirspeed;
            torqueAirspeed += (qWa * dWaVel + qWt * dWtVel) * el.Weight;
        }
    }
    p.Solved = p.UnsolvedElement < 0;
    p.Thrust = thrust;
    p.Torque = torque;
    p.Power = torque * omega;
    p.TorquePerOmega = torqueOmega;
    p.TorquePerAirspeed = torqueAirspeed;
    const double nRev = rpm / 60, D = 2 * R;
    p.AdvanceRatio = nRev > 0 ? airspeed / (nRev * D) : 0;
    const double rho = air.Density;
    p.CT = thrust / (rho * nRev * nRev * D * D * D * D);
    p.CP = p.Power / (rho * nRev * nRev * nRev * D * D * D * D * D);
    p.Efficiency = (thrust > 0 && p.Power > 0) ? thrust * airspeed / p.Power : 0;
    p.TipMach = std::sqrt(airspeed * airspeed + omega * R * omega * R) / air.SpeedOfSound;
    for (std::size_t i = n; i-- > 0;) {
        if (p.Stations[i].Radius > 0) {
            p.TipCriticalMach = p.Stations[i].CriticalMach;
            break;
        }
    }
    // A point whose totals overflowed (absurd section data, say) has no solution to report.
    for (const double value : {p.Thrust, p.Torque, p.Power, p.TorquePerOmega, p.TorquePerAirspeed, p.AdvanceRatio, p.CT,
                               p.CP, p.Efficiency, p.TipMach}) {
        if (!std::isfinite(value))
            p.Solved = false;
    }
}

}  // namespace

PointResult AnalyzePoint(const Blade& blade, const Air& air, const ModelOptions& options, double airspeed, double rpm,
                         double deltaBetaRad, const PointResult* /*warm*/)
{
    PointResult p;
    Analyze(blade, air, options, airspeed, rpm, deltaBetaRad, nullptr, nullptr, p);
    return p;
}

void AnalyzePointInto(PointResult& result, const Blade& blade, const Air& air, const ModelOptions& options,
                      double airspeed, double rpm, double deltaBetaRad)
{
    Analyze(blade, air, options, airspeed, rpm, deltaBetaRad, nullptr, nullptr, result);
}

PointResult AnalyzePointNear(const Blade& blade, const Air& air, const ModelOptions& options, double airspeed,
                             double rpm, double deltaBetaRad, const PointResult& near)
{
    PointResult p;
    AnalyzePointNearInto(p, blade, air, options, airspeed, rpm, deltaBetaRad, near);
    return p;
}

void AnalyzePointNearInto(PointResult& result, const Blade& blade, const Air& air, const ModelOptions& options,
                          double airspeed, double rpm, double deltaBetaRad, const PointResult& near,
                          const NearCurve* curve)
{
    const auto usable = [&](const PointResult& q) {
        return q.Solved && q.Stations.size() == blade.Elements.size() && q.DeltaBetaRad == deltaBetaRad;
    };
    if (&result == &near || (curve && curve->Earlier == &result)) {
        // the roots to start from would be overwritten as they are read
        PointResult copy;
        AnalyzePointNearInto(copy, blade, air, options, airspeed, rpm, deltaBetaRad, near, curve);
        result = std::move(copy);
        return;
    }
    const bool curveUsable = curve && curve->Earlier && usable(*curve->Earlier) &&
                             std::isfinite(curve->EarlierRpmPerAirspeed) && std::isfinite(curve->NearRpmPerAirspeed);
    Analyze(blade, air, options, airspeed, rpm, deltaBetaRad, usable(near) ? &near : nullptr,
            curveUsable ? curve : nullptr, result);
}

}  // namespace tarvex::analysis
