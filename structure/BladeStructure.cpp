#include "BladeStructure.h"

#include "Units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvex::structure {

namespace {

using unit_definitions::MetresPerInch;
constexpr double RadiansPerDegree = std::numbers::pi / 180;

/// Simpson's weights over `n` evenly spaced points h apart (n odd); the trapezoidal rule for an
/// even count.
std::vector<double> SimpsonWeights(std::size_t n, double h)
{
    std::vector<double> w(n, 0.0);
    if (n < 2)
        return w;
    if (n % 2 == 0) {
        for (std::size_t i = 0; i < n; ++i)
            w[i] = (i == 0 || i + 1 == n) ? h / 2 : h;
        return w;
    }
    for (std::size_t i = 0; i < n; ++i)
        w[i] = (i == 0 || i + 1 == n) ? h / 3 : (i % 2 == 1 ? 4 * h / 3 : 2 * h / 3);
    return w;
}

/// A direction of the section's frame in the blade frame's (y, z) plane: the section's +x runs
/// from the leading edge aft, so towards -y and -z; its +y (the back) faces forward.
Point2 ToBlade(const Point2& d, double cosB, double sinB)
{
    return {-d.X * cosB - d.Y * sinB, -d.X * sinB + d.Y * cosB};
}

/// Integral of the squared distance from the propeller axis over a section, m^4: its centroid's
/// (r^2 + y^2) A, and the spread of the area along y about the centroid (along z it adds nothing).
double AxialInertiaPerSpan(const BeamStation& st)
{
    return st.Area * (st.Radius * st.Radius + st.CentroidY * st.CentroidY) + st.I1 * st.Axis1.X * st.Axis1.X +
           st.I2 * st.Axis2.X * st.Axis2.X;
}

}  // namespace

BladeStructure MakeBladeStructure(const BeamShape& shape, double density, int bladeCount, const HubCylinder& hub)
{
    BladeStructure b;
    b.Density = density;
    b.BladeCount = bladeCount;
    b.Hub = hub;
    const std::size_t n = shape.Radius.size();
    if (n < 2 || shape.Chord.size() != n || shape.BetaRad.size() != n)
        return b;
    const bool own = shape.Sections.size() == n && shape.ThicknessRatios.size() == n;
    const auto common = std::make_shared<const SectionShape>(shape.Section);
    for (std::size_t i = 0; i < n; ++i) {
        BeamStation st;
        st.Shape = own && shape.Sections[i] ? shape.Sections[i] : common;
        st.ThicknessRatio = own && shape.Sections[i] ? shape.ThicknessRatios[i] : shape.ThicknessRatio;
        const SectionShape& s = *st.Shape;
        st.Radius = shape.Radius[i];
        st.Chord = std::max(shape.Chord[i], 0.0);
        st.BetaRad = shape.BetaRad[i];
        const double c = st.Chord;
        const double cosB = std::cos(st.BetaRad), sinB = std::sin(st.BetaRad);
        st.Area = s.Area * c * c;
        st.MassPerSpan = density * st.Area;
        // The centroid from the stacking point, on the chord line at StackingChordFraction.
        const Point2 offset = ToBlade({(s.Centroid.X - shape.StackingChordFraction) * c, s.Centroid.Y * c}, cosB, sinB);
        st.CentroidY = offset.X;
        st.CentroidZ = offset.Y;
        st.I1 = s.I1 * c * c * c * c;
        st.I2 = s.I2 * c * c * c * c;
        st.Axis1 = ToBlade(s.Axis1, cosB, sinB);
        st.Axis2 = ToBlade(s.Axis2, cosB, sinB);
        b.Stations.push_back(st);
    }
    const std::vector<double> w = SimpsonWeights(n, (shape.Radius.back() - shape.Radius.front()) / double(n - 1));
    for (std::size_t i = 0; i < n; ++i) {
        const BeamStation& st = b.Stations[i];
        b.BladeMass += w[i] * st.MassPerSpan;
        b.BladeInertia += w[i] * density * AxialInertiaPerSpan(st);
    }
    b.PropellerMass = bladeCount * b.BladeMass;
    b.PropellerInertia = bladeCount * b.BladeInertia;
    if (hub.Radius > 0 && hub.Height > 0) {
        const double hubMass = density * std::numbers::pi * hub.Radius * hub.Radius * hub.Height;
        b.PropellerMass += hubMass;
        b.PropellerInertia += 0.5 * hubMass * hub.Radius * hub.Radius;
        // The root section carried on from the hub's surface to the blade's hub end.
        const BeamStation& root = b.Stations.front();
        const double r0 = hub.Radius, r1 = root.Radius;
        if (r1 > r0) {
            const double m = density * root.Area * (r1 - r0);
            b.PropellerMass += bladeCount * m;
            // Its axial inertia per span grows as r^2 A; the rest of it is the same at every radius.
            const double spread = AxialInertiaPerSpan(root) - root.Area * r1 * r1;
            b.PropellerInertia +=
                bladeCount * density * (root.Area * (r1 * r1 * r1 - r0 * r0 * r0) / 3 + spread * (r1 - r0));
        }
    }
    return b;
}

BeamShape BeamShapeOfSheet(const geometry::BuildSheet& sheet, int count)
{
    BeamShape shape;
    shape.Section = NacaShape(sheet.Section);
    shape.ThicknessRatio = sheet.Section.Thickness;
    shape.StackingChordFraction = sheet.Options.StackingChordFraction;
    const int n = std::max(count, 3);
    for (int i = 0; i < n; ++i) {
        const double rInches = sheet.HubEndInches + (sheet.TipInches - sheet.HubEndInches) * i / (n - 1);
        const double t = geometry::ThicknessRatioAt(sheet, rInches);
        // The design's own section outboard of the root is measured once.
        if (t == shape.ThicknessRatio)
            shape.Sections.push_back(nullptr);
        else if (!shape.Sections.empty() && shape.Sections.back() && t == shape.ThicknessRatios.back())
            shape.Sections.push_back(shape.Sections.back());
        else
            shape.Sections.push_back(std::make_shared<const SectionShape>(NacaShape(geometry::SectionAt(sheet, rInches))));
        shape.ThicknessRatios.push_back(t);
        shape.Radius.push_back(rInches * MetresPerInch);
        shape.Chord.push_back(std::max(sheet.Blade.ChordInches(rInches), 0.0) * MetresPerInch);
        shape.BetaRad.push_back(sheet.Blade.BetaDegrees(rInches) * RadiansPerDegree);
    }
    return shape;
}

BladeStructure BladeOfSheet(const geometry::BuildSheet& sheet, double density, HubCylinder hub)
{
    const BeamShape shape = BeamShapeOfSheet(sheet);
    if (!(hub.Radius > 0))
        hub.Radius = 0.5 * sheet.HubEndInches * MetresPerInch;
    if (!(hub.Height > 0)) {
        // As the solid: twice the root section's reach along the axis, and a tenth more.
        const double c = shape.Chord.front();
        const double cosB = std::cos(shape.BetaRad.front()), sinB = std::sin(shape.BetaRad.front());
        double depth = 0;
        for (const Point2& p : geometry::UnitOutlineAt(sheet, sheet.HubEndInches)) {
            const double ahead = (shape.StackingChordFraction - p.X) * c, up = p.Y * c;
            depth = std::max(depth, std::fabs(ahead * sinB + up * cosB));
        }
        hub.Height = 2.2 * depth;
    }
    return MakeBladeStructure(shape, density, sheet.NumberBlades, hub);
}

}  // namespace tarvex::structure
