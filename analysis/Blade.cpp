#include "Blade.h"

#include "Air.h"
#include "AirfoilData.h"
#include "DesignCalculation.h"
#include "ThickSections.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::analysis {

namespace {
using unit_definitions::RadiansPerDegree;
using unit_definitions::MetresPerInch;
}  // namespace

CubicSpline::CubicSpline(std::vector<double> x, std::vector<double> y)
    : x_(std::move(x)), y_(std::move(y)), slope_(x_.size(), 0.0)
{
    const std::size_t n = x_.size();
    if (n < 2 || y_.size() != n)
        throw std::invalid_argument("a spline needs two knots or more");
    // Continuity of the second derivative at the inner knots gives one equation in the knot
    // slopes each: h1 s[i-1] + 2 (h0 + h1) s[i] + h0 s[i+1] = 3 (d1 h0 / h1 + d0 h1 / h0) with
    // d the differences of y. A zero third derivative over an end interval makes it a parabola:
    // s[0] + s[1] = 2 (y1 - y0) / h.
    std::vector<double> lower(n, 0.0), diag(n, 0.0), upper(n, 0.0), rhs(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = x_[i] - x_[i - 1], h1 = x_[i + 1] - x_[i];
        lower[i] = h1;
        diag[i] = 2 * (h0 + h1);
        upper[i] = h0;
        rhs[i] = 3 * ((y_[i + 1] - y_[i]) * h0 / h1 + (y_[i] - y_[i - 1]) * h1 / h0);
    }
    if (n == 2) {
        slope_[0] = slope_[1] = (y_[1] - y_[0]) / (x_[1] - x_[0]);
        return;
    }
    diag[0] = upper[0] = 1;
    rhs[0] = 2 * (y_[1] - y_[0]) / (x_[1] - x_[0]);
    lower[n - 1] = diag[n - 1] = 1;
    rhs[n - 1] = 2 * (y_[n - 1] - y_[n - 2]) / (x_[n - 1] - x_[n - 2]);
    for (std::size_t k = 1; k < n; ++k) {
        const double m = lower[k] / diag[k - 1];
        diag[k] -= m * upper[k - 1];
        rhs[k] -= m * rhs[k - 1];
    }
    slope_[n - 1] = rhs[n - 1] / diag[n - 1];
    for (std::size_t k = n - 1; k-- > 0;)
        slope_[k] = (rhs[k] - upper[k] * slope_[k + 1]) / diag[k];
}

double CubicSpline::operator()(double at) const
{
    const std::size_t n = x_.size();
    std::size_t i = 0;
    if (at >= x_[n - 1])
        i = n - 2;
    else if (at > x_[0])
        i = static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.end(), at) - x_.begin()) - 1;
    // Cubic Hermite form on the interval from the values and slopes at its ends.
    const double h = x_[i + 1] - x_[i];
    const double t = (at - x_[i]) / h;
    const double dy = y_[i + 1] - y_[i];
    const double c1 = h * slope_[i] - dy, c2 = h * slope_[i + 1] - dy;
    return y_[i] + t * dy + t * (1 - t) * ((1 - t) * c1 - t * c2);
}

Blade ResampleBlade(const std::string& name, int bladeCount, double tipRadius,
                    const std::vector<BladeStation>& stations, int count, double hubRadius)
{
    std::vector<double> r, c, b;
    for (const BladeStation& s : stations) {
        r.push_back(s.Radius);
        c.push_back(s.Chord);
        b.push_back(s.BetaRad);
    }
    const CubicSpline chord(r, c), beta(r, b);
    Blade blade;
    blade.Name = name;
    blade.BladeCount = bladeCount;
    blade.TipRadius = tipRadius;
    const double r0 = std::max(hubRadius, r.front()), r1 = r.back();
    if (!(r1 > r0) || count < 1)
        return blade;
    const double dr = (r1 - r0) / count;
    for (int i = 0; i < count; ++i) {
        BladeElement e;
        e.Radius = r0 + (i + 0.5) * dr;
        e.Chord = chord(e.Radius);
        e.BetaRad = beta(e.Radius);
        e.Weight = dr;
        std::size_t k = 0;
        while (k + 1 < stations.size() && stations[k + 1].Radius <= e.Radius)
            ++k;
        e.Polar = stations[k].Polar;
        blade.Elements.push_back(std::move(e));
    }
    return blade;
}

double DesignHubRadius(const DesignResults& r, double hubRadius)
{
    return hubRadius == BuildSheetHubEnd ? r.Radius[FirstShownStation] * MetresPerFoot : std::max(hubRadius, 0.0);
}

Blade BladeFromDesign(const DesignInputs& in, const DesignResults& r, double clmin, double clmax, double airDensity,
                      double airViscosity, double hubRadius, const ThicknessLaw* thicknessLaw)
{
    hubRadius = DesignHubRadius(r, hubRadius);
    Blade blade;
    blade.Name = in.AircraftName;
    blade.BladeCount = in.NumberBlades;
    blade.TipRadius = r.TipRadius * MetresPerFoot;
    const AirfoilCoefficients coefficients = LookUpAirfoil(in.Airfoil);
    const double thickness = SectionThicknessRatio(AirfoilTable[static_cast<std::size_t>(in.Airfoil)].Name);
    const ThicknessCurve curve = thicknessLaw ? ThicknessCurve(*thicknessLaw, thickness) : ThicknessCurve(thickness);
    const double dr = r.StationSpacing * MetresPerFoot;
    const StationArray& weights = RadialWeights(in.Planform);
    for (int j = RootStation(in.Planform); j < StationCount; ++j) {
        BladeElement e;
        e.Radius = r.Radius[j] * MetresPerFoot;
        e.Chord = r.Chord[j] * MetresPerInch;
        e.BetaRad = r.Beta[j] * RadiansPerDegree;
        const double reynoldsRef = airDensity * r.Vr0[j] * MetresPerFoot * e.Chord / airViscosity;
        const double own = curve(r.Radius[j] / r.TipRadius);
        std::shared_ptr<TarvexSectionPolar> polar;
        if (own == thickness) {
            polar = std::make_shared<TarvexSectionPolar>(coefficients, clmin, clmax, reynoldsRef);
            polar->SetThicknessRatio(thickness);
        } else {
            const FamilySection section = SectionOfThickness(in.Airfoil, own);
            polar = std::make_shared<TarvexSectionPolar>(section.Coefficients, section.LiftFactor * clmin,
                                                         section.LiftFactor * clmax, reynoldsRef);
            polar->SetThicknessRatio(section.CriticalMachThickness);
        }
        e.Polar = std::move(polar);
        e.Weight = weights[static_cast<std::size_t>(j)] * dr;
        blade.Elements.push_back(std::move(e));
    }
    // A blade with a root of its own at or outside the hub has nothing inside it to drop: it
    // keeps the design's quadrature, so the analysis at the design point is the design's.
    const int root = RootStation(in.Planform);
    const double rootRadius = r.Radius[root] * MetresPerFoot;
    if (hubRadius > 0 && !(root > 1 && hubRadius <= rootRadius * (1 + 1e-12))) {
        const double bladeStart = root > 1 ? std::max(hubRadius, rootRadius) : hubRadius;
        std::vector<BladeElement> kept;
        for (BladeElement& e : blade.Elements) {
            if (e.Radius >= hubRadius)
                kept.push_back(std::move(e));
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const double inner = i == 0 ? hubRadius : kept[i - 1].Radius;
            const double outer = i + 1 < kept.size() ? kept[i + 1].Radius : kept[i].Radius;
            // Trapezoids between stations; the first station also counts down to the hub.
            kept[i].Weight =
                i == 0 ? (kept[i].Radius - bladeStart) + 0.5 * (outer - kept[i].Radius) : 0.5 * (outer - inner);
        }
        blade.Elements = std::move(kept);
    }
    return blade;
}

}  // namespace tarvex::analysis
