#include "SectionPolar.h"

#include "AirfoilData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::analysis {

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;

double StallDragRise(double angleBeyondRad)
{
    const double s = std::sin(angleBeyondRad);
    return 2 * s * s;
}

double StallDragRiseSlope(double angleBeyondRad) { return 2 * std::sin(2 * angleBeyondRad); }

double ReynoldsFactor(double reynolds, double reRef, double reExp)
{
    if (reRef <= 0 || reynolds <= 0 || reExp == 0)
        return 1;
    return std::pow(reynolds / reRef, reExp);
}

}  // namespace

TarvexSectionPolar::TarvexSectionPolar(const AirfoilCoefficients& c, double clmin, double clmax, double reynoldsRef,
                                       double reynoldsExp)
    : clmin_(clmin), clmax_(clmax), reRef_(reynoldsRef), reExp_(reynoldsExp)
{
    // Alpha 0 gives the attached polar's factor and exponent without its design values.
    const AirfoilPolar polar = DeriveAirfoilPolar(c, 0);
    cl0_ = c.CL0;
    slope_ = polar.LiftSlope * DegreesPerRadian;
    cdmin_ = c.CDMIN;
    factor_ = polar.PolarFactor;
    exponent_ = polar.PolarExponent;
}

double TarvexSectionPolar::AttachedDrag(double cl) const
{
    return cdmin_ + factor_ * std::pow(std::fabs(cl - cl0_), exponent_);
}

SectionDrag TarvexSectionPolar::Drag(double alphaRad, const SectionLift& lift, double reynolds,
                                     bool reynoldsCorrection) const
{
    SectionDrag d;
    const double distance = std::fabs(lift.CL - cl0_);
    const double rise = factor_ * std::pow(distance, exponent_);
    d.CD = cdmin_ + rise;
    if (distance > 0) {
        const double cdCl = exponent_ * rise / distance * (lift.CL > cl0_ ? 1 : -1);
        d.CDAlpha = cdCl * lift.CLAlpha;
        d.CDPg = cdCl * lift.CLPg;
    }
    if (lift.Stalled) {
        // Measured from the zero-lift angle, as a flat plate's, and taken from its value at the
        // stall angle so that the drag is continuous there.
        const double zeroLift = -cl0_ / slope_;
        d.CD += StallDragRise(alphaRad - zeroLift) - StallDragRise(lift.StallAlphaRad - zeroLift);
        d.CDAlpha += StallDragRiseSlope(alphaRad - zeroLift);
        d.CDPg -= StallDragRiseSlope(lift.StallAlphaRad - zeroLift) * lift.StallAlphaPg;
    }
    if (reynoldsCorrection && reRef_ > 0 && reynolds > 0 && reExp_ != 0) {
        const double f = ReynoldsFactor(reynolds, reRef_, reExp_);
        d.CD *= f;
        d.CDAlpha *= f;
        d.CDPg *= f;
        d.CDReynolds = d.CD * reExp_ / reynolds;
    }
    return d;
}

double SectionThicknessRatio(const std::string& name)
{
    const std::size_t p = name.find("NACA ");
    if (p != std::string::npos && p + 9 <= name.size()) {
        const std::string digits = name.substr(p + 5, 4);
        if (std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return std::stoi(digits.substr(2)) / 100.0;
    }
    return 0.12;
}

double KornCriticalMach(double cl, double thickness)
{
    const double divergence = KornFactor - std::fabs(cl) / 10 - thickness;
    return divergence - std::cbrt(0.1 / 80);
}

double DragRise(double mach, double mcrit, bool qpropLaw, double* slope)
{
    const double excess = mach - mcrit;
    if (!(excess > 0)) {
        if (slope)
            *slope = 0;
        return 0;
    }
    const double e2 = excess * excess;
    if (qpropLaw) {
        if (slope)
            *slope = 30 * e2;
        return 10 * e2 * excess;
    }
    if (slope)
        *slope = 80 * e2 * excess;
    return 20 * e2 * e2;
}

namespace {

/// The angle the post-stall curves are taken at: held broadside beyond 90 degrees.
double Broadside(double alpha, bool& held)
{
    constexpr double Quarter = 0.5 * std::numbers::pi;
    held = std::fabs(alpha) > Quarter;
    return held ? std::copysign(Quarter, alpha) : alpha;
}

}  // namespace

PostStallLift ViternaCorriganLift(double alpha, double as, double cls, double cdmax)
{
    bool held = false;
    const double a = Broadside(alpha, held);
    return ViternaCorriganLift(alpha, std::sin(a), std::cos(a), as, cls, cdmax);
}

PostStallLift ViternaCorriganLift(double alpha, double sinAlpha, double cosAlpha, double as, double cls, double cdmax)
{
    bool held = false;
    const double a = Broadside(alpha, held);
    // Held broadside at 90 degrees, with the library's sine and cosine there (its cosine of
    // 6e-17, not 0, is what has always decided the sign of the lift at the bare flow of an
    // inner element twisted past 90 degrees).
    const double sn = held ? std::sin(a) : sinAlpha, cs = held ? std::cos(a) : cosAlpha;
    // The double angles from the sines and cosines: this runs at every step of a stalled
    // element's solution.
    double sa = 0, ca = 0;
    SinCos(as, sa, ca);
    // Two divisions, not six: they are the slowest operations here.
    const double inverseCa = 1 / ca, inverseCa2 = inverseCa * inverseCa, inverseSn = 1 / sn;
    const double a1 = 0.5 * cdmax;
    const double a2 = (cls - cdmax * sa * ca) * sa * inverseCa2;
    const double a2Cls = sa * inverseCa2;
    const double a2As = -cdmax * (ca * ca - sa * sa) * sa * inverseCa2 +
                        (cls - cdmax * sa * ca) * (ca * ca + 2 * sa * sa) * inverseCa2 * inverseCa;
    const double f = cs * cs * inverseSn;
    const double fAlpha = -cs * (2 * sn * sn + cs * cs) * inverseSn * inverseSn;
    PostStallLift l;
    l.CL = a1 * (2 * sn * cs) + a2 * f;
    l.ClAlpha = held ? 0 : 2 * a1 * (cs * cs - sn * sn) + a2 * fAlpha;
    l.ClStallAlpha = a2As * f;
    l.ClStallCl = a2Cls * f;
    return l;
}

double ViternaCorriganDrag(double alpha, double as, double cds, double cdmax, double& cdAlpha, double (*cdStall)[2])
{
    bool held = false;
    const double a = Broadside(alpha, held);
    double sa = 0, ca = 0;
    SinCos(as, sa, ca);
    const double b2 = (cds - cdmax * sa * sa) / ca;
    const double sn = std::sin(a), cs = std::cos(a);
    cdAlpha = held ? 0 : 2 * cdmax * sn * cs - b2 * sn;
    if (cdStall) {
        // dB2/das = -2 CDmax sin as + B2 tan as; dB2/dCDs = 1 / cos as.
        (*cdStall)[0] = cs * (-2 * cdmax * sa + b2 * sa / ca);
        (*cdStall)[1] = cs / ca;
    }
    return cdmax * sn * sn + b2 * cs;
}

double ViternaCorriganMaxDrag(double aspectRatio) { return 1.11 + 0.018 * std::min(aspectRatio, 50.0); }

SectionLift QpropPolar::Lift(double alphaRad, double, double pg) const
{
    SectionLift l;
    l.CL = (d_.CL0 + d_.CLa * alphaRad) * pg;
    l.CLAlpha = d_.CLa * pg;
    l.CLPg = d_.CL0 + d_.CLa * alphaRad;
    l.LinearCL = l.CL;
    l.LinearCLAlpha = l.CLAlpha;
    l.LinearCLPg = l.CLPg;
    if (l.CL > d_.CLmax || l.CL < d_.CLmin) {
        l.CL = l.CL > d_.CLmax ? d_.CLmax : d_.CLmin;
        l.StallAlphaRad = (l.CL / pg - d_.CL0) / d_.CLa;
        l.StallAlphaPg = -l.CL / (pg * pg * d_.CLa);
        l.CLAlpha = 0;
        l.CLPg = 0;
        l.Stalled = true;
    }
    return l;
}

SectionDrag QpropPolar::Drag(double alphaRad, const SectionLift& lift, double reynolds, bool reynoldsCorrection) const
{
    SectionDrag r;
    const double d = lift.CL - d_.CLCD0;
    const double cd2 = lift.CL >= d_.CLCD0 ? d_.CD2u : d_.CD2l;
    r.CD = d_.CD0 + cd2 * d * d;
    r.CDAlpha = 2 * cd2 * d * lift.CLAlpha;
    r.CDPg = 2 * cd2 * d * lift.CLPg;
    if (reynoldsCorrection && d_.REref > 0 && reynolds > 0 && d_.REexp != 0) {
        const double f = ReynoldsFactor(reynolds, d_.REref, d_.REexp);
        r.CD *= f;
        r.CDAlpha *= f;
        r.CDPg *= f;
        r.CDReynolds = r.CD * d_.REexp / reynolds;
    }
    if (lift.Stalled) {
        const double zeroDrag = (d_.CLCD0 - d_.CL0) / d_.CLa;
        r.CD += StallDragRise(alphaRad - zeroDrag);
        r.CDAlpha += StallDragRiseSlope(alphaRad - zeroDrag);
    }
    return r;
}

TabulatedPolar::TabulatedPolar(std::vector<PolarTable> tables) : tables_(std::move(tables))
{
    std::sort(tables_.begin(), tables_.end(),
              [](const PolarTable& a, const PolarTable& b) { return a.Reynolds < b.Reynolds; });
}

TabulatedPolar::Sample TabulatedPolar::At(const PolarTable& t, double a)
{
    const std::vector<double>& x = t.AlphaRad;
    const std::size_t n = x.size();
    if (n == 1)
        return {t.CL[0], 0, t.CD[0] + StallDragRise(a - x[0]), StallDragRiseSlope(a - x[0]), a != x[0]};
    if (a <= x.front())
        return {t.CL.front(), 0, t.CD.front() + StallDragRise(a - x.front()), StallDragRiseSlope(a - x.front()),
                a < x.front()};
    if (a >= x.back())
        return {t.CL.back(), 0, t.CD.back() + StallDragRise(a - x.back()), StallDragRiseSlope(a - x.back()),
                a > x.back()};
    const std::size_t i = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), a) - x.begin()) - 1;
    const double h = x[i + 1] - x[i];
    const double u = (a - x[i]) / h;
    const double slope = (t.CL[i + 1] - t.CL[i]) / h;
    return {t.CL[i] + u * (t.CL[i + 1] - t.CL[i]), slope, t.CD[i] + u * (t.CD[i + 1] - t.CD[i]),
            (t.CD[i + 1] - t.CD[i]) / h, false};
}

void TabulatedPolar::Bracket(double reynolds, std::size_t& lo, std::size_t& hi, double& weight) const
{
    lo = hi = 0;
    weight = 0;
    if (tables_.size() == 1 || reynolds <= tables_.front().Reynolds)
        return;
    if (reynolds >= tables_.back().Reynolds) {
        lo = hi = tables_.size() - 1;
        return;
    }
    hi = 1;
    while (tables_[hi].Reynolds < reynolds)
        ++hi;
    lo = hi - 1;
    weight = std::log(reynolds / tables_[lo].Reynolds) / std::log(tables_[hi].Reynolds / tables_[lo].Reynolds);
}

SectionLift TabulatedPolar::Lift(double alphaRad, double reynolds, double pg) const
{
    std::size_t lo = 0, hi = 0;
    double w = 0;
    Bracket(reynolds, lo, hi, w);
    const Sample a = At(tables_[lo], alphaRad);
    const Sample b = At(tables_[hi], alphaRad);
    const double pgRef = 1 / std::sqrt(1 - tables_[lo].Mach * tables_[lo].Mach);
    const double scale = pg / pgRef;
    SectionLift l;
    const double cl = a.CL + w * (b.CL - a.CL);
    l.CL = cl * scale;
    l.CLAlpha = (a.CLAlpha + w * (b.CLAlpha - a.CLAlpha)) * scale;
    l.CLPg = cl / pgRef;
    l.Stalled = a.Outside || b.Outside;
    l.LinearCL = l.CL;
    l.LinearCLAlpha = l.CLAlpha;
    l.LinearCLPg = l.CLPg;
    if (l.Stalled) {
        // The end of the tables the angle lies beyond; the attached line is continued from it
        // with thin-airfoil theory's slope, 2 pi per radian.
        const bool above = alphaRad > tables_[lo].AlphaRad.back() || alphaRad > tables_[hi].AlphaRad.back();
        const double endLo = above ? tables_[lo].AlphaRad.back() : tables_[lo].AlphaRad.front();
        const double endHi = above ? tables_[hi].AlphaRad.back() : tables_[hi].AlphaRad.front();
        l.StallAlphaRad = endLo + w * (endHi - endLo);
        constexpr double ThinAirfoilSlope = 2 * std::numbers::pi;
        l.LinearCL = l.CL + ThinAirfoilSlope * scale * (alphaRad - l.StallAlphaRad);
        l.LinearCLAlpha = ThinAirfoilSlope * scale;
        l.LinearCLPg = l.CLPg + ThinAirfoilSlope / pgRef * (alphaRad - l.StallAlphaRad);
    }
    return l;
}

SectionDrag TabulatedPolar::Drag(double alphaRad, const SectionLift&, double reynolds, bool) const
{
    std::size_t lo = 0, hi = 0;
    double w = 0;
    Bracket(reynolds, lo, hi, w);
    const Sample a = At(tables_[lo], alphaRad);
    const Sample b = At(tables_[hi], alphaRad);
    SectionDrag d;
    d.CD = a.CD + w * (b.CD - a.CD);
    d.CDAlpha = a.CDAlpha + w * (b.CDAlpha - a.CDAlpha);
    return d;
}

}  // namespace tarvex::analysis
