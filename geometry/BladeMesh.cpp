#include "BladeMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace tarvex::geometry {

namespace {

constexpr double RadiansPerDegree = std::numbers::pi / 180;

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vec3 CrossProduct(const Vec3& a, const Vec3& b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Dot(const Vec3& a, const Vec3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

/// One section ring in space: the unit outline scaled, turned to the blade angle about the
/// stacking point and set at radius x.
std::vector<Vec3> Ring(const BuildSheet& sheet, const std::vector<Point2>& unitOutline, double radiusMm,
                       double chordMm, double betaDegrees)
{
    const double cosB = std::cos(betaDegrees * RadiansPerDegree);
    const double sinB = std::sin(betaDegrees * RadiansPerDegree);
    const double stack = sheet.Options.StackingChordFraction;
    std::vector<Vec3> ring;
    ring.reserve(unitOutline.size());
    for (const Point2& p : unitOutline) {
        const double ahead = (stack - p.X) * chordMm;  // towards the leading edge
        const double up = p.Y * chordMm;               // towards the back
        ring.push_back({radiusMm, ahead * cosB - up * sinB, ahead * sinB + up * cosB});
    }
    return ring;
}

/// Quads between two rings of the same size, closing round the trailing edge.
void Skin(const std::vector<Vec3>& a, const std::vector<Vec3>& b, std::vector<Triangle>& out)
{
    const std::size_t n = a.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        out.push_back({a[i], a[j], b[j]});
        out.push_back({a[i], b[j], b[i]});
    }
}

/// A flat face over a section ring: strips between the pairs of upper and lower points that
/// share a mean-line station (each pair spans the section across its thickness), from the
/// leading edge (index n) out to the trailing edge. `reversed` turns the face the other way.
void Cap(const std::vector<Vec3>& ring, bool reversed, std::vector<Triangle>& out)
{
    const std::size_t n = (ring.size() - 1) / 2;
    const auto add = [&](std::size_t i, std::size_t j, std::size_t k) {
        if (reversed)
            out.push_back({ring[i], ring[k], ring[j]});
        else
            out.push_back({ring[i], ring[j], ring[k]});
    };
    for (std::size_t p = 0; p < n; ++p) {
        const std::size_t a = n - p - 1, b = n - p, c = n + p, d = n + p + 1;
        if (p > 0)
            add(a, b, c);
        add(a, c, d);
    }
}

double SignedVolume(const std::vector<Triangle>& triangles, std::size_t from)
{
    double six = 0;
    for (std::size_t i = from; i < triangles.size(); ++i)
        six += Dot(triangles[i].A, CrossProduct(triangles[i].B, triangles[i].C));
    return six / 6;
}

/// Turns the shell made of triangles [from, end) outward if it came out inside out.
void FaceOutward(std::vector<Triangle>& triangles, std::size_t from)
{
    if (SignedVolume(triangles, from) < 0)
        for (std::size_t i = from; i < triangles.size(); ++i)
            std::swap(triangles[i].B, triangles[i].C);
}

Vec3 TurnAboutAxis(const Vec3& p, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * p.X - s * p.Y, s * p.X + c * p.Y, p.Z};
}

void HubCylinder(double radius, double height, int segments, std::vector<Triangle>& out)
{
    const std::size_t from = out.size();
    const Vec3 top{0, 0, height / 2}, bottom{0, 0, -height / 2};
    for (int k = 0; k < segments; ++k) {
        const double a0 = 2 * std::numbers::pi * k / segments;
        // The last segment ends on the first one's corner exactly, or the seam would stay open.
        const double a1 = 2 * std::numbers::pi * ((k + 1) % segments) / segments;
        const Vec3 p0{radius * std::cos(a0), radius * std::sin(a0), -height / 2};
        const Vec3 p1{radius * std::cos(a1), radius * std::sin(a1), -height / 2};
        const Vec3 q0{p0.X, p0.Y, height / 2}, q1{p1.X, p1.Y, height / 2};
        out.push_back({p0, p1, q1});
        out.push_back({p0, q1, q0});
        out.push_back({top, q0, q1});
        out.push_back({bottom, p1, p0});
    }
    FaceOutward(out, from);
}

/// The facets mirrored in the plane y = 0, each turned round so it still faces outward.
std::vector<Triangle> Mirrored(std::vector<Triangle> triangles)
{
    for (Triangle& t : triangles) {
        t.A.Y = -t.A.Y;
        t.B.Y = -t.B.Y;
        t.C.Y = -t.C.Y;
        std::swap(t.B, t.C);
    }
    return triangles;
}

}  // namespace

std::vector<Vec3> SectionRingMm(const BuildSheet& sheet, double radiusMm, double chordMm, double betaDegrees)
{
    std::vector<Vec3> ring =
        Ring(sheet, UnitOutlineAt(sheet, radiusMm / MillimetresPerInch), radiusMm, chordMm, betaDegrees);
    if (sheet.Options.LeftHand)
        for (Vec3& p : ring)
            p.Y = -p.Y;
    return ring;
}

HubCylinderSize HubCylinderMm(const BuildSheet& sheet, const BladeMeshOptions& options)
{
    const double hubEndMm = sheet.HubEndInches * MillimetresPerInch;
    HubCylinderSize hub;
    hub.RadiusMm = options.HubRadiusMm > 0 ? options.HubRadiusMm : 0.5 * hubEndMm;
    hub.HeightMm = options.HubHeightMm;
    if (!(hub.HeightMm > 0)) {
        double depth = 0;
        for (const Vec3& p : SectionRingMm(sheet, hubEndMm,
                                           sheet.Blade.ChordInches(sheet.HubEndInches) * MillimetresPerInch,
                                           sheet.Blade.BetaDegrees(sheet.HubEndInches)))
            depth = std::max(depth, std::fabs(p.Z));
        hub.HeightMm = 2.2 * depth;
    }
    // The root section is carried into the hub as far as half its radius.
    hub.BladeRootMm = hub.RadiusMm < hubEndMm ? 0.5 * hub.RadiusMm : hubEndMm;
    return hub;
}

double LoftEndInches(const BuildSheet& sheet, const BladeMeshOptions& options)
{
    const BladeShape& blade = sheet.Blade;
    double largest = 0;
    for (int k = 0; k <= 200; ++k)
        largest =
            std::max(largest, blade.ChordInches(sheet.HubEndInches + (sheet.TipInches - sheet.HubEndInches) * k / 200));
    const double wanted = options.PointedTipChordFraction * largest;
    if (blade.ChordInches(sheet.TipInches) >= wanted)
        return sheet.TipInches;
    // The chord falls monotonically over the last part of a pointed blade: bisect for it.
    double inside = sheet.HubEndInches, outside = sheet.TipInches;
    for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (inside + outside);
        (blade.ChordInches(mid) >= wanted ? inside : outside) = mid;
    }
    return inside;
}

std::vector<Triangle> BladeMesh(const BuildSheet& sheet, const BladeMeshOptions& options)
{
    const BladeShape& blade = sheet.Blade;
    const double hub = sheet.HubEndInches;
    const double end = LoftEndInches(sheet, options);
    const bool pointed = end < sheet.TipInches;
    const int spans = std::max(options.SpanIntervals, 2);

    std::vector<std::vector<Vec3>> rings;
    const auto addRing = [&](double radiusInches, double sectionRadiusInches) {
        rings.push_back(Ring(sheet, UnitOutlineAt(sheet, sectionRadiusInches), radiusInches * MillimetresPerInch,
                             blade.ChordInches(sectionRadiusInches) * MillimetresPerInch,
                             blade.BetaDegrees(sectionRadiusInches)));
    };
    const HubCylinderSize hubCylinder = HubCylinderMm(sheet, options);
    if (options.AllBlades && hubCylinder.BladeRootMm < hub * MillimetresPerInch)
        addRing(hubCylinder.BladeRootMm / MillimetresPerInch, hub);  // the root section carried into the hub
    for (int k = 0; k <= spans; ++k) {
        const double s = static_cast<double>(k) / spans;
        // A pointed tip gets rings crowded towards it, where the chord changes fastest.
        const double f = pointed ? std::sin(0.5 * std::numbers::pi * s) : s;
        const double r = k == spans ? end : hub + (end - hub) * f;
        addRing(r, r);
    }

    std::vector<Triangle> blade1;
    blade1.reserve(rings.size() * 2 * rings.front().size() + 4 * rings.front().size());
    Cap(rings.front(), true, blade1);
    for (std::size_t k = 0; k + 1 < rings.size(); ++k)
        Skin(rings[k], rings[k + 1], blade1);
    Cap(rings.back(), false, blade1);
    FaceOutward(blade1, 0);
    if (!options.AllBlades)
        return sheet.Options.LeftHand ? Mirrored(std::move(blade1)) : blade1;

    std::vector<Triangle> all;
    const int blades = std::max(sheet.NumberBlades, 1);
    all.reserve(blade1.size() * static_cast<std::size_t>(blades) + 4 * static_cast<std::size_t>(options.HubSegments));
    for (int b = 0; b < blades; ++b) {
        const double angle = 2 * std::numbers::pi * b / blades;
        for (const Triangle& t : blade1)
            all.push_back({TurnAboutAxis(t.A, angle), TurnAboutAxis(t.B, angle), TurnAboutAxis(t.C, angle)});
    }
    HubCylinder(hubCylinder.RadiusMm, hubCylinder.HeightMm, std::max(options.HubSegments, 8), all);
    return sheet.Options.LeftHand ? Mirrored(std::move(all)) : all;
}

std::string StlBytes(const std::vector<Triangle>& triangles, const std::string& header)
{
    static_assert(std::endian::native == std::endian::little, "STL is little-endian; add byte swapping here");
    std::string bytes(80, '\0');
    std::memcpy(bytes.data(), header.data(), std::min<std::size_t>(header.size(), 80));
    const auto count = static_cast<std::uint32_t>(triangles.size());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    bytes.reserve(84 + 50 * triangles.size());
    for (const Triangle& t : triangles) {
        const float corners[9] = {static_cast<float>(t.A.X), static_cast<float>(t.A.Y), static_cast<float>(t.A.Z),
                                  static_cast<float>(t.B.X), static_cast<float>(t.B.Y), static_cast<float>(t.B.Z),
                                  static_cast<float>(t.C.X), static_cast<float>(t.C.Y), static_cast<float>(t.C.Z)};
        // The normal of the facet as a reader sees it: from the corners as stored. They are
        // read back from the bytes written; computed from the float array directly, an
        // optimising compiler has been seen to use the unrounded doubles instead.
        const std::size_t at = bytes.size();
        bytes.append(12, '\0');
        bytes.append(reinterpret_cast<const char*>(corners), sizeof corners);
        bytes.append(2, '\0');
        float stored[9];
        std::memcpy(stored, bytes.data() + at + 12, sizeof stored);
        const Vec3 a{stored[0], stored[1], stored[2]};
        const Vec3 n =
            CrossProduct(Vec3{stored[3], stored[4], stored[5]} - a, Vec3{stored[6], stored[7], stored[8]} - a);
        const double length = std::max(std::sqrt(Dot(n, n)), 1e-300);
        const float normal[3] = {static_cast<float>(n.X / length), static_cast<float>(n.Y / length),
                                 static_cast<float>(n.Z / length)};
        std::memcpy(bytes.data() + at, normal, sizeof normal);
    }
    return bytes;
}

namespace {

std::string MmText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f mm", value);
    return text;
}

}  // namespace

std::string BladeMeshProblem(const BuildSheet& sheet, const BladeMeshOptions& options)
{
    const double loftMm = (LoftEndInches(sheet, options) - sheet.HubEndInches) * MillimetresPerInch;
    if (!(loftMm >= MinLoftLengthMm))
        return "The blade from its hub end to its tip face is " + MmText(std::max(loftMm, 0.0)) +
               " long, too short for a solid: it must be at least " + MmText(MinLoftLengthMm) +
               "; move the hub end inwards";
    return HubCylinderProblem(sheet, options);
}

std::string HubCylinderProblem(const BuildSheet& sheet, const BladeMeshOptions& options)
{
    const double tipMm = sheet.TipInches * MillimetresPerInch;
    if (!(options.HubRadiusMm == 0 || (options.HubRadiusMm >= MinHubCylinderMm && options.HubRadiusMm < tipMm)))
        return "The hub radius must lie between " + MmText(MinHubCylinderMm) + " and the blade's tip radius, " +
               MmText(tipMm);
    if (!(options.HubHeightMm == 0 || (options.HubHeightMm >= MinHubCylinderMm && options.HubHeightMm <= 2 * tipMm)))
        return "The hub height must lie between " + MmText(MinHubCylinderMm) + " and the propeller's diameter, " +
               MmText(2 * tipMm);
    return {};
}

std::string BladeStl(const BuildSheet& sheet, const BladeMeshOptions& options)
{
    return StlBytes(BladeMesh(sheet, options), "Tarvex blade, " + sheet.AirfoilName + ", millimetres");
}

}  // namespace tarvex::geometry
