#include "DesignCalculation.h"

#include "AirfoilData.h"
#include "Units.h"

#include <cmath>
#include <numbers>

namespace tarvex {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double FeetPerSecondPerMph = unit_definitions::DesignFeetPerSecondPerMph;
constexpr double FootPoundsPerSecondPerHp = 550;
constexpr double InitialHubChord = 0.5;  // feet
constexpr double PowerBandLow = 0.99;
constexpr double PowerBandHigh = 1.01;
constexpr int PassLimit = 100;
constexpr double InducedAngleLimitDegrees = 5;
constexpr double InchesPerFoot = 12;

/// Simpson's rule over the 50 intervals, with station 1 standing in for the hub end: station
/// 0 is never computed, so station 1 is counted both among the odd stations and as the end term.
double RadialIntegral(const StationArray& f, double dr)
{
    double odd = 0;
    for (int i = 1; i <= 49; i += 2)
        odd += f[i];
    double even = 0;
    for (int i = 2; i <= 48; i += 2)
        even += f[i];
    return (4 * odd + f[1] + 2 * even + f[50]) * dr * (1.0 / 3.0);
}

/// Chord at each station as a multiple of the hub chord.
void ChordShape(const DesignInputs& in, const DesignResults& r, StationArray& shape)
{
    for (int i = 1; i < StationCount; ++i) {
        switch (in.Planform) {
        case PlanformType::RectangularChord: shape[i] = 1; break;
        case PlanformType::TaperedChord:
            shape[i] = in.TipHubChordRatio + (1 - r.Radius[i] / r.TipRadius) * (1 - in.TipHubChordRatio);
            break;
        case PlanformType::EllipticalChord: {
            const double x = i * 0.02;
            shape[i] = std::sqrt(1 - x * x);  // exactly 0 at the tip
            break;
        }
        }
    }
}

}  // namespace

DesignOutcome ComputeDesign(const DesignInputs& in, DesignResults& r, DesignTrace* trace)
{
    if (trace)
        *trace = {};
    // Preparation, once per calculation.
    r.Coefficients = LookUpAirfoil(in.Airfoil);
    r.AirDensity = 0.00238 - in.CruiseAltitude * 6.6e-8;
    r.Polar = DeriveAirfoilPolar(r.Coefficients, in.Alpha);
    const double alpha = in.Alpha * Pi * (1.0 / 180.0);
    r.Diameter = in.MaxTipSpeed / (in.CruiseRPM * Pi) * 60;
    r.TipRadius = r.Diameter * 0.5;
    const double dr = r.StationSpacing = 0.02 * r.TipRadius;
    r.HubChord = InitialHubChord;
    for (int i = 1; i < StationCount; ++i)
        r.Radius[i] = i * dr;

    const double B = in.NumberBlades;
    const double V = FeetPerSecondPerMph * in.CruiseAirspeed;
    const double CL = r.Polar.DesignCL;
    const double CD = r.Polar.DesignCD;
    const double R = r.TipRadius;

    // Without lift the power match still "converges", on negative chords and thrust: that is
    // no propeller, so it is refused before any pass.
    if (CL <= 0)
        return DesignOutcome::NoLift;

    // The flow angles and speeds depend only on the inputs; only what scales with the chord
    // changes from pass to pass, so everything else is worked out once here. The sine and
    // cosine of Phi follow from the velocity triangle without calling sin or cos.
    const double w = in.CruiseRPM * TwoPi * (1.0 / 60.0);
    StationArray shape{}, sinPhi{}, cosPhi{}, vrSquared{}, inducedPerChord{}, tipLossShare{};
    ChordShape(in, r, shape);
    for (int j = 1; j < StationCount; ++j) {
        const double wr = w * r.Radius[j];
        vrSquared[j] = wr * wr + V * V;
        r.Vr[j] = std::sqrt(vrSquared[j]);
        r.Phi[j] = std::atan(V / wr);
        sinPhi[j] = V / r.Vr[j];
        cosPhi[j] = wr / r.Vr[j];
        inducedPerChord[j] = B * CL * 0.125 * (1 / Pi) / r.Radius[j];
        tipLossShare[j] = r.Radius[j] / R;
    }
    // The induced-angle check is an exact threshold, so station 38 follows the formulas
    // literally rather than the identities used for the integrals.
    const double sinPhiRef = std::sin(r.Phi[ReferenceStation]);
    const double liftScale = 0.5 * r.AirDensity * B * CL;
    const double dragScale = 0.5 * r.AirDensity * B * CD;
    const double powerAvailable = in.CruisePower * FootPoundsPerSecondPerHp;

    DesignOutcome outcome = DesignOutcome::Success;
    double hubChord = r.HubChord;  // the hub chord of the pass whose arrays are kept
    double tipLossConstant = 0;
    for (int passes = 0;;) {
        hubChord = r.HubChord;
        const double chordRef = shape[ReferenceStation] * hubChord;
        tipLossConstant = in.AllowTipLoss ? B * CL * chordRef / R : 0;

        const double inducedRef = B * chordRef * CL * 0.125 * (1 / Pi) / r.Radius[ReferenceStation];
        if (std::atan(inducedRef / sinPhiRef) * 180 / Pi > InducedAngleLimitDegrees) {
            outcome = DesignOutcome::TipSpeedTooLow;
            break;
        }

        StationArray torque{};
        for (int j = 1; j < StationCount; ++j) {
            const double c = shape[j] * hubChord;
            const double t = c * inducedPerChord[j] / sinPhi[j];  // tan(Theta)
            const double secSquared = 1 + t * t;
            const double cosTheta = 1 / std::sqrt(secSquared);
            const double vr0Squared = vrSquared[j] / secSquared;
            const double lift = vr0Squared * liftScale * c * (1 - tipLossConstant * tipLossShare[j]);
            const double drag = vr0Squared * dragScale * c;
            const double sinPhi0 = cosTheta * (sinPhi[j] + cosPhi[j] * t);
            const double cosPhi0 = cosTheta * (cosPhi[j] - sinPhi[j] * t);
            torque[j] = (sinPhi0 * lift + cosPhi0 * drag) * r.Radius[j];
        }
        r.TorqueTotal = RadialIntegral(torque, dr);
        r.PowerAbsorbed = w * r.TorqueTotal;
        r.PowerAvailable = powerAvailable;
        const double J = r.PowerAbsorbed / r.PowerAvailable;
        if (trace)
            trace->PowerRatios[static_cast<std::size_t>(trace->Passes++)] = J;
        if (PowerBandLow <= J && J <= PowerBandHigh)
            break;
        r.HubChord = r.HubChord / J;
        if (++passes >= PassLimit) {
            outcome = DesignOutcome::NoConvergence;
            break;
        }
    }

    // The arrays of the last pass, whatever its outcome: a failure leaves them in radians and
    // feet for whoever looks at the model afterwards.
    r.AngularVelocity = w;
    r.TipLossConstant = tipLossConstant;
    StationArray sinPhi0{}, cosPhi0{};
    for (int j = 1; j < StationCount; ++j) {
        const double c = r.Chord[j] = shape[j] * hubChord;
        r.TipLossFactor[j] = tipLossConstant * r.Radius[j] / R;
        r.InducedRatio[j] = B * c * CL * 0.125 * (1 / Pi) / r.Radius[j];
        const double t = r.InducedRatio[j] / sinPhi[j];
        r.Theta[j] = std::atan(t);
        r.Phi0[j] = r.Phi[j] + r.Theta[j];
        r.Beta[j] = r.Phi0[j] + alpha;
        const double cosTheta = 1 / std::sqrt(1 + t * t);
        r.Vr0[j] = cosTheta * r.Vr[j];
        const double vr0Squared = r.Vr0[j] * r.Vr0[j];
        r.LiftPerFoot[j] = vr0Squared * liftScale * c * (1 - r.TipLossFactor[j]);
        r.DragPerFoot[j] = vr0Squared * dragScale * c;
        sinPhi0[j] = cosTheta * (sinPhi[j] + cosPhi[j] * t);
        cosPhi0[j] = cosTheta * (cosPhi[j] - sinPhi[j] * t);
        r.TorquePerFoot[j] = (sinPhi0[j] * r.LiftPerFoot[j] + cosPhi0[j] * r.DragPerFoot[j]) * r.Radius[j];
        r.ThrustPerFoot[j] = cosPhi0[j] * r.LiftPerFoot[j] - sinPhi0[j] * r.DragPerFoot[j];
    }
    if (outcome != DesignOutcome::Success)
        return outcome;

    // A power match can still come with thrust of zero or less, which is no propeller either.
    const double thrust = RadialIntegral(r.ThrustPerFoot, dr);
    if (thrust <= 0)
        return DesignOutcome::NoThrust;

    r.ThrustTotal = thrust;
    r.Efficiency = V * r.ThrustTotal / r.PowerAvailable;
    const double cosAlpha = std::cos(alpha);
    const double sinAlpha = std::sin(alpha);
    for (int j = 1; j < StationCount; ++j) {
        r.StationTorque[j] = r.TorquePerFoot[j] * dr;
        r.StationLift[j] = r.LiftPerFoot[j] * dr;
        r.StationDrag[j] = r.DragPerFoot[j] * dr;
        r.StationThrust[j] = r.ThrustPerFoot[j] * dr;
        // tan(Beta) = tan(Phi0 + alpha), from the sine and cosine already at hand.
        const double tanBeta =
            (sinPhi0[j] * cosAlpha + cosPhi0[j] * sinAlpha) / (cosPhi0[j] * cosAlpha - sinPhi0[j] * sinAlpha);
        r.StationPitch[j] = tanBeta * (TwoPi * r.Radius[j]) * InchesPerFoot;
    }
    r.Pitch = r.StationPitch[ReferenceStation];
    for (int j = 1; j < StationCount; ++j) {
        r.Theta[j] *= DegreesPerRadian;
        r.Beta[j] *= DegreesPerRadian;
        r.Phi[j] *= DegreesPerRadian;
        r.Phi0[j] *= DegreesPerRadian;
        r.Chord[j] *= InchesPerFoot;
    }
    return DesignOutcome::Success;
}

}  // namespace tarvex
