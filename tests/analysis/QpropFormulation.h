#pragma once

// QPROP's formulation written out again, independently of the analysis, for tests that check
// the analysis of a QPROP blade against it.

#include "BladeAnalysis.h"
#include "PropFiles.h"

#include <algorithm>
#include <cmath>

namespace tarvex::testing {

/// QPROP's formulation as its GVCALC, TQCALC and CDFUN state it, written out again here for
/// one element list: QPROP's own Newton iteration on psi from max(phi0, beta), its steps held
/// to 0.1 rad, its tip factor on the tip speed ratio, its Mach number squared held at 0.9, its
/// parametric polar with the stall's 2 sin^2, and CDFUN's 10 (M - Mcrit)^3.
struct QpropRun {
    double Thrust = 0, Torque = 0;
    bool Converged = true;
};

inline QpropRun QpropFormulation(const analysis::Blade& blade, const analysis::Air& air, double v, double rpm,
                                 double mcrit)
{
    using namespace analysis;
    constexpr double Pi = 3.141592653589793;
    QpropRun run;
    const double omega = rpm * Pi / 30, B = blade.BladeCount, R = blade.TipRadius;
    for (const BladeElement& el : blade.Elements) {
        const QpropPolarData& d = dynamic_cast<const QpropPolar&>(*el.Polar).Data();
        const double r = el.Radius, c = el.Chord, beta = el.BetaRad;
        const double ua = v, ut = omega * r, wz = std::hypot(ua, ut);
        double psi = std::max(std::atan2(ua, ut), beta);
        double wa = 0, wt = 0, w = 0, cl = 0, msq = 0, alpha = 0;
        bool stall = false, converged = false;
        for (int it = 0; it < 100 && !converged; ++it) {
            const double h = 1e-7;
            // Residual at psi and psi + h (a difference quotient in place of QPROP's hand
            // derivatives).
            double res[2];
            for (int k = 0; k < 2; ++k) {
                const double p = psi + k * h;
                const double a_ = 0.5 * ua + 0.5 * wz * std::sin(p), t_ = 0.5 * ut + 0.5 * wz * std::cos(p);
                double f = 1, adw = 0;
                if (a_ != 0) {
                    const double tsr = t_ / a_ * R / r;
                    const double farg = std::min(0.5 * B * (1 - r / R) * tsr, 20.0);
                    f = 2 / Pi * std::acos(std::exp(-farg));
                    adw = 1 / tsr;
                }
                const double vt = ut - t_;
                const double pir = std::sqrt(Pi * r * Pi * r + (4 / B * R * adw) * (4 / B * R * adw));
                const double gam = 4 / B * f * vt * pir;
                const double wsq = a_ * a_ + t_ * t_;
                const double al = beta - std::atan2(a_, t_);
                const double m2 = std::min(wsq / (air.SpeedOfSound * air.SpeedOfSound), 0.9);
                double cll = (d.CL0 + d.CLa * al) / std::sqrt(1 - m2);
                const bool st = cll > d.CLmax || cll < d.CLmin;
                cll = std::clamp(cll, d.CLmin, d.CLmax);
                res[k] = gam - 0.5 * c * cll * std::sqrt(wsq);
                if (k == 0) {
                    wa = a_;
                    wt = t_;
                    w = std::sqrt(wsq);
                    cl = cll;
                    msq = m2;
                    alpha = al;
                    stall = st;
                }
            }
            const double dpsi = std::clamp(-res[0] / ((res[1] - res[0]) / h), -0.1, 0.1);
            converged = std::fabs(dpsi) < 1e-12;
            psi += dpsi;
        }
        run.Converged = run.Converged && converged;
        const double re = air.Density * w * c / air.Viscosity;
        const double cd2 = cl >= d.CLCD0 ? d.CD2u : d.CD2l;
        double cd = (d.CD0 + cd2 * (cl - d.CLCD0) * (cl - d.CLCD0)) * std::pow(re / d.REref, d.REexp);
        const double ma = std::sqrt(msq);
        if (ma > mcrit)
            cd += 10 * std::pow(ma - mcrit, 3);
        if (stall) {
            const double s = std::sin(alpha - (d.CLCD0 - d.CL0) / d.CLa);
            cd += 2 * s * s;
        }
        const double q = 0.5 * air.Density * w * c * B * el.Weight;
        run.Thrust += q * (cl * wt - cd * wa);
        run.Torque += q * (cl * wa + cd * wt) * r;
    }
    return run;
}

}  // namespace tarvex::testing
