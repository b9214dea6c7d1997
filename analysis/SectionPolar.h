#pragma once

#include "DesignModel.h"

#include <cmath>
#include <string>
#include <vector>

namespace tarvex::analysis {

/// Lift of a section at one angle of attack, with what the blade solver needs for its Newton
/// steps: the slope in the angle and in the compressibility factor.
struct SectionLift {
    double CL = 0;
    double CLAlpha = 0;  ///< dCL/dalpha, per radian
    double CLPg = 0;     ///< dCL/d(Prandtl-Glauert factor)
    bool Stalled = false;
    double StallAlphaRad = 0;  ///< where the lift line met the limit, when stalled
    double StallAlphaPg = 0;   ///< its slope in the Prandtl-Glauert factor
    /// What the attached lift line would give at this angle, stalled or not (the lift a
    /// rotating blade's inner sections regain with stall delay), and its slopes.
    double LinearCL = 0, LinearCLAlpha = 0, LinearCLPg = 0;
};

/// Drag of a section at one angle, with its slopes for the engine match's Newton steps.
struct SectionDrag {
    double CD = 0;
    double CDAlpha = 0;     ///< dCD/dalpha, per radian, through the lift too
    double CDReynolds = 0;  ///< dCD/dRe
    double CDPg = 0;        ///< dCD/d(Prandtl-Glauert factor)
};

/// Lift and drag of one blade section. Angles are radians from the section's datum line (the
/// line the blade angle is measured to). `pg` is the Prandtl-Glauert factor 1/sqrt(1-M^2), 1
/// when compressibility is off.
class TarvexSectionPolar;

class SectionPolar {
public:
    virtual ~SectionPolar() = default;
    /// This section as one of Tarvex's own, or null: the blade solver calls its lift directly,
    /// inlined, in its innermost loop.
    virtual const TarvexSectionPolar* AsTarvexSection() const { return nullptr; }
    virtual SectionLift Lift(double alphaRad, double reynolds, double pg) const = 0;
    /// Drag coefficient at the same angle, given the lift found there. `reynoldsCorrection`
    /// switches the scaling of a parametric drag law with the Reynolds number.
    virtual SectionDrag Drag(double alphaRad, const SectionLift& lift, double reynolds,
                             bool reynoldsCorrection) const = 0;
    /// Thickness over chord, for the section's critical Mach number.
    double ThicknessRatio() const { return thickness_; }
    void SetThicknessRatio(double ratio) { thickness_ = ratio; }

private:
    double thickness_ = 0.12;
};

/// Thickness ratio from a section's name ("NACA 4415/Clark Y": 0.15); 0.12 for any other.
double SectionThicknessRatio(const std::string& name);

/// Viterna and Corrigan's post-stall lift (Viterna and Corrigan 1982, "Fixed pitch rotor
/// performance of large horizontal axis wind turbines", NASA CP-2230) from the stall point
/// (`stallAlpha`, `stallCL`) towards the flat plate's with `maxDrag` broadside:
/// CL = CDmax/2 sin 2a + A2 cos^2 a / sin a, A2 = (CLs - CDmax sin as cos as) sin as / cos^2 as,
/// equal to the attached lift at the stall and zero at 90 degrees. Beyond 90 degrees the
/// section is held broadside, as at 90 (no lift, CDmax): a section the flow met from behind
/// would lift the other way and push the blade-element/vortex relation out of its range (the
/// inner stations of some designs, twisted past 90 degrees, do at rest). Angles in radians; the
/// slopes are in the angle, the stall angle and the stall lift.
struct PostStallLift {
    double CL = 0, ClAlpha = 0, ClStallAlpha = 0, ClStallCl = 0;
};
PostStallLift ViternaCorriganLift(double alphaRad, double stallAlphaRad, double stallCL, double maxDrag);
/// The same with the sine and cosine of the angle given, for a caller that has them without a
/// library call (the blade solver, at every step of a stalled element).
PostStallLift ViternaCorriganLift(double alphaRad, double sinAlpha, double cosAlpha, double stallAlphaRad,
                                  double stallCL, double maxDrag);

/// sin and cos of `x` (radians): a series within 0.25 rad of zero, where stall angles and the
/// blade solver's steps lie (its first omitted terms, x^13/13! and x^14/14!, are below 3e-18),
/// the library beyond.
inline void SinCos(double x, double& sinOut, double& cosOut)
{
    if (x <= 0.25 && x >= -0.25) {
        // Taylor's coefficients as products, not quotients: a division in this chain would
        // cost more than the library call it replaces.
        constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880, s11 = -1.0 / 39916800;
        constexpr double c2 = -0.5, c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320, c10 = -1.0 / 3628800,
                         c12 = 1.0 / 479001600;
        const double x2 = x * x;
        sinOut = x + x * x2 * (s3 + x2 * (s5 + x2 * (s7 + x2 * (s9 + x2 * s11))));
        cosOut = 1 + x2 * (c2 + x2 * (c4 + x2 * (c6 + x2 * (c8 + x2 * (c10 + x2 * c12)))));
    } else {
        sinOut = std::sin(x);
        cosOut = std::cos(x);
    }
}

/// The matching drag, CD = CDmax sin^2 a + B2 cos a, B2 = (CDs - CDmax sin^2 as) / cos as, and
/// its slope in the angle; with `cdStall` its slopes in the stall angle and the stall drag,
/// {dCD/das, dCD/dCDs} (the stall point moves with the Mach and Reynolds numbers).
double ViternaCorriganDrag(double alphaRad, double stallAlphaRad, double stallCD, double maxDrag, double& cdAlpha,
                           double (*cdStall)[2] = nullptr);

/// Viterna and Corrigan's broadside drag of a blade of aspect ratio `aspectRatio`:
/// 1.11 + 0.018 AR, AR taken at most 50.
double ViternaCorriganMaxDrag(double aspectRatio);

/// Korn's technology factor of conventional (not supercritical) sections.
inline constexpr double KornFactor = 0.87;

/// Critical Mach number of a section of thickness ratio `thickness` at lift coefficient `cl`:
/// Korn's relation for the drag-divergence Mach number, Mdd = kappa - |CL|/10 - t/c (kappa
/// 0.87), and Mcrit = Mdd - (0.1/80)^(1/3), where Lock's fourth-power law below reaches the
/// slope dCD/dM = 0.1 that defines Mdd (Mason, Configuration Aerodynamics, Virginia Tech
/// notes, ch. 7).
double KornCriticalMach(double cl, double thickness);

/// Wave drag added above the critical Mach number `mcrit` at Mach number `mach`, and its slope
/// in the Mach number: Lock's 20 (M - Mcrit)^4 (`qpropLaw` false), or QPROP's 10 (M - Mcrit)^3.
double DragRise(double mach, double mcrit, bool qpropLaw, double* slope);

/// Default stall limits of Tarvex's sections (see the README: typical maximum and minimum lift
/// of cambered NACA four-digit sections at propeller Reynolds numbers).
inline constexpr double DefaultCLmax = 1.4;
inline constexpr double DefaultCLmin = -0.6;
/// Drag falls with the Reynolds number about as a turbulent skin friction does.
inline constexpr double TarvexReynoldsExponent = -0.2;

/// One of Tarvex's fifteen sections: the design's lift line and drag polar, with stall.
///
/// Attached flow: CL = (CL0 + slope * alpha) * pg, the design's straight lift line through
/// (0 deg, CL0) and (8 deg, CL8), and CD = CDMIN + factor * |CL - CL0|^exponent, the design's
/// drag polar. Beyond CLmax (or below CLmin) the lift is held at the limit, and the drag grows
/// from its value at the limit as a flat plate's does, 2 sin^2 of the angle from zero lift,
/// counted from the stall angle: 2 sin^2(alpha - alpha_0) - 2 sin^2(alpha_stall - alpha_0).
/// Broadside on that is close to the flat plate's 2; lift and drag stay continuous through the
/// stall, so the performance curves have no jumps.
/// Drag scales with (Re / ReRef)^ReExp when the correction is on; ReRef is the Reynolds number
/// at which the section's coefficients hold (for a designed blade, the station's own at the
/// design point, so the design point keeps the design's drag).
class TarvexSectionPolar final : public SectionPolar {
public:
    TarvexSectionPolar(const AirfoilCoefficients& coefficients, double clmin, double clmax, double reynoldsRef,
                       double reynoldsExp = TarvexReynoldsExponent);
    SectionLift Lift(double alphaRad, double /*reynolds*/, double pg) const override { return LiftAt(alphaRad, pg); }
    SectionDrag Drag(double alphaRad, const SectionLift& lift, double reynolds, bool reynoldsCorrection) const override;
    const TarvexSectionPolar* AsTarvexSection() const override { return this; }
    /// Lift, which depends not on the Reynolds number.
    SectionLift LiftAt(double alphaRad, double pg) const
    {
        SectionLift l;
        l.CL = (cl0_ + slope_ * alphaRad) * pg;
        l.CLAlpha = slope_ * pg;
        l.CLPg = cl0_ + slope_ * alphaRad;
        l.LinearCL = l.CL;
        l.LinearCLAlpha = l.CLAlpha;
        l.LinearCLPg = l.CLPg;
        if (l.CL > clmax_ || l.CL < clmin_) {
            l.CL = l.CL > clmax_ ? clmax_ : clmin_;
            l.StallAlphaRad = (l.CL / pg - cl0_) / slope_;
            l.StallAlphaPg = -l.CL / (pg * pg * slope_);
            l.CLAlpha = 0;
            l.CLPg = 0;
            l.Stalled = true;
        }
        return l;
    }

    double CL0() const { return cl0_; }
    double SlopePerRad() const { return slope_; }
    double CLmin() const { return clmin_; }
    double CLmax() const { return clmax_; }
    double CDmin() const { return cdmin_; }
    double ReynoldsRef() const { return reRef_; }
    double ReynoldsExp() const { return reExp_; }
    /// The attached drag law alone, at a lift coefficient.
    double AttachedDrag(double cl) const;
    double PolarFactor() const { return factor_; }
    double PolarExponent() const { return exponent_; }

private:
    double cl0_, slope_, clmin_, clmax_, cdmin_, factor_, exponent_, reRef_, reExp_;
};

/// The parametric section of a QPROP propeller file, as its user guide defines it:
/// CL = (CL0 + CL_a alpha) / sqrt(1 - M^2) clipped to CLmin..CLmax;
/// CD = [CD0 + CD2 (CL - CLCD0)^2] (Re/REref)^REexp with CD2 = CD2u above CLCD0, CD2l below;
/// when the lift is clipped, CD grows by 2 sin^2(alpha - aCD0), aCD0 = (CLCD0 - CL0)/CL_a.
struct QpropPolarData {
    double CL0 = 0.5, CLa = 5.8, CLmin = -0.3, CLmax = 1.2;
    double CD0 = 0.028, CD2u = 0.050, CD2l = 0.020, CLCD0 = 0.5;
    double REref = 70000, REexp = -0.7;
};

class QpropPolar final : public SectionPolar {
public:
    explicit QpropPolar(const QpropPolarData& data) : d_(data) {}
    SectionLift Lift(double alphaRad, double reynolds, double pg) const override;
    SectionDrag Drag(double alphaRad, const SectionLift& lift, double reynolds, bool reynoldsCorrection) const override;
    const QpropPolarData& Data() const { return d_; }

private:
    QpropPolarData d_;
};

/// One polar table as XFOIL's PACC command or XFLR5's export writes it: one Reynolds number.
struct PolarTable {
    double Reynolds = 0;
    double Mach = 0;
    std::vector<double> AlphaRad, CL, CD;  ///< alpha strictly increasing
};

/// Tabulated section data, one table per Reynolds number: interpolated linearly in the angle
/// and in the logarithm of the Reynolds number, held at the nearest table outside the range.
/// Outside a table's angles the lift is held at its end value and the drag grows by
/// 2 sin^2 of the angle beyond the end, as for the parametric sections. The tables were
/// computed at their own Mach number; the lift is scaled by the ratio of the local
/// Prandtl-Glauert factor to the table's. Their Reynolds dependence is data, so the switch of
/// the drag correction does not apply to them.
class TabulatedPolar final : public SectionPolar {
public:
    explicit TabulatedPolar(std::vector<PolarTable> tables);  ///< tables need not be sorted
    SectionLift Lift(double alphaRad, double reynolds, double pg) const override;
    SectionDrag Drag(double alphaRad, const SectionLift& lift, double reynolds, bool reynoldsCorrection) const override;
    const std::vector<PolarTable>& Tables() const { return tables_; }

private:
    struct Sample {
        double CL, CLAlpha, CD, CDAlpha;
        bool Outside;
    };
    static Sample At(const PolarTable& t, double alphaRad);
    void Bracket(double reynolds, std::size_t& lo, std::size_t& hi, double& weight) const;
    std::vector<PolarTable> tables_;
};

}  // namespace tarvex::analysis
