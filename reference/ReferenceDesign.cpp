#include "ReferenceDesign.h"

#include "AirfoilData.h"

#include <cmath>
#include <numbers>

namespace tarvex::testing {

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

double Integral(const StationArray& f, double dr)
{
    double odd = 0;
    for (int i = 1; i <= 49; i += 2)
        odd += f[i];
    double even = 0;
    for (int i = 2; i <= 48; i += 2)
        even += f[i];
    return (4 * odd + f[1] + 2 * even + f[50]) * dr * (1.0 / 3.0);
}
}  // namespace

DesignOutcome ReferenceDesign(const DesignInputs& in, DesignResults& r)
{
    r.Coefficients = LookUpAirfoil(in.Airfoil);
    r.AirDensity = 0.00238 - in.CruiseAltitude * 6.6e-8;
    r.Polar = DeriveAirfoilPolar(r.Coefficients, in.Alpha);
    const double alpha = in.Alpha * Pi * (1.0 / 180.0);
    r.Diameter = in.MaxTipSpeed / (in.CruiseRPM * Pi) * 60;
    r.TipRadius = r.Diameter * 0.5;
    const double dr = r.StationSpacing = 0.02 * r.TipRadius;
    r.HubChord = 0.5;
    for (int i = 1; i < StationCount; ++i)
        r.Radius[i] = i * dr;
    int passes = 0;

    const double B = in.NumberBlades;
    const double V = 1.466 * in.CruiseAirspeed;
    const double CL = r.Polar.DesignCL;
    const double CD = r.Polar.DesignCD;
    const double R = r.TipRadius;
    if (CL <= 0)
        return DesignOutcome::NoLift;

    for (;;) {
        for (int i = 1; i < StationCount; ++i) {
            switch (in.Planform) {
            case PlanformType::RectangularChord: r.Chord[i] = r.HubChord; break;
            case PlanformType::TaperedChord:
                r.Chord[i] = (in.TipHubChordRatio + (1 - r.Radius[i] / R) * (1 - in.TipHubChordRatio)) * r.HubChord;
                break;
            case PlanformType::EllipticalChord: r.Chord[i] = std::sqrt(1 - std::pow(i * 0.02, 2)) * r.HubChord; break;
            }
        }
        const double w = r.AngularVelocity = in.CruiseRPM * TwoPi * (1.0 / 60.0);
        r.TipLossConstant = in.AllowTipLoss ? B * CL * r.Chord[ReferenceStation] / R : 0;
        for (int k = 1; k < StationCount; ++k)
            r.TipLossFactor[k] = r.TipLossConstant * r.Radius[k] / R;
        for (int j = 1; j < StationCount; ++j) {
            const double rr = r.Radius[j];
            const double c = r.Chord[j];
            r.Vr[j] = std::sqrt(std::pow(w * rr, 2) + std::pow(V, 2));
            r.Phi[j] = std::atan(V / (w * rr));
            r.InducedRatio[j] = B * c * CL * 0.125 * (1 / Pi) / rr;
            r.Theta[j] = std::atan(r.InducedRatio[j] / std::sin(r.Phi[j]));
            r.Phi0[j] = r.Phi[j] + r.Theta[j];
            r.Beta[j] = r.Phi0[j] + alpha;
            r.Vr0[j] = std::cos(r.Theta[j]) * r.Vr[j];
            r.LiftPerFoot[j] = std::pow(r.Vr0[j], 2) * (0.5 * r.AirDensity * B * CL) * c * (1 - r.TipLossFactor[j]);
            r.DragPerFoot[j] = std::pow(r.Vr0[j], 2) * (0.5 * r.AirDensity * B * CD) * c;
            r.TorquePerFoot[j] = (std::sin(r.Phi0[j]) * r.LiftPerFoot[j] + std::cos(r.Phi0[j]) * r.DragPerFoot[j]) * rr;
            r.ThrustPerFoot[j] = std::cos(r.Phi0[j]) * r.LiftPerFoot[j] - std::sin(r.Phi0[j]) * r.DragPerFoot[j];
        }
        if (r.Theta[ReferenceStation] * 180 / Pi > 5)
            return DesignOutcome::TipSpeedTooLow;
        r.TorqueTotal = Integral(r.TorquePerFoot, dr);
        r.PowerAbsorbed = w * r.TorqueTotal;
        r.PowerAvailable = in.CruisePower * 550;
        const double J = r.PowerAbsorbed / r.PowerAvailable;
        if (0.99 <= J && J <= 1.01)
            break;
        r.HubChord = r.HubChord / J;
        if (++passes >= 100)
            return DesignOutcome::NoConvergence;
    }

    const double thrust = Integral(r.ThrustPerFoot, dr);
    if (thrust <= 0)
        return DesignOutcome::NoThrust;
    r.ThrustTotal = thrust;
    r.Efficiency = V * r.ThrustTotal / r.PowerAvailable;
    for (int j = 1; j < StationCount; ++j) {
        r.StationTorque[j] = r.TorquePerFoot[j] * dr;
        r.StationLift[j] = r.LiftPerFoot[j] * dr;
        r.StationDrag[j] = r.DragPerFoot[j] * dr;
        r.StationThrust[j] = r.ThrustPerFoot[j] * dr;
    }
    r.Pitch = std::tan(r.Beta[ReferenceStation]) * (TwoPi * r.Radius[ReferenceStation]) * 12;
    for (int j = 1; j < StationCount; ++j) {
        r.StationPitch[j] = std::tan(r.Beta[j]) * (TwoPi * r.Radius[j]) * 12;
        r.Theta[j] *= 57.29577951308232;
        r.Beta[j] *= 57.29577951308232;
        r.Phi[j] *= 57.29577951308232;
        r.Phi0[j] *= 57.29577951308232;
        r.Chord[j] *= 12;
    }
    return DesignOutcome::Success;
}

}  // namespace tarvex::testing
