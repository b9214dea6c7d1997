#include "SectionShape.h"

#include <algorithm>
#include <cmath>

namespace tarvex::structure {

namespace {

double Cross(const Point2& o, const Point2& a, const Point2& b)
{
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

/// Andrew's monotone chain: the hull's corners anticlockwise.
std::vector<Point2> ConvexHull(std::vector<Point2> points)
{
    std::sort(points.begin(), points.end(),
              [](const Point2& a, const Point2& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    if (points.size() < 3)
        return points;
    std::vector<Point2> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

}  // namespace

SectionShape MeasureShape(const std::vector<Point2>& outline)
{
    SectionShape s;
    const std::size_t n = outline.size();
    if (n < 3)
        return s;
    // Integrals over the area as sums over the edges (Green's theorem); about the origin first.
    double a = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2& p = outline[i];
        const Point2& q = outline[(i + 1) % n];
        const double c = p.X * q.Y - q.X * p.Y;
        a += c;
        sx += (p.X + q.X) * c;
        sy += (p.Y + q.Y) * c;
        sxx += (p.X * p.X + p.X * q.X + q.X * q.X) * c;
        syy += (p.Y * p.Y + p.Y * q.Y + q.Y * q.Y) * c;
        sxy += (p.X * q.Y + 2 * p.X * p.Y + 2 * q.X * q.Y + q.X * p.Y) * c;
    }
    a /= 2;
    sx /= 6;
    sy /= 6;
    sxx /= 12;
    syy /= 12;
    sxy /= 24;
    if (a < 0) {  // points running clockwise: every sum changes sign together
        a = -a, sx = -sx, sy = -sy, sxx = -sxx, syy = -syy, sxy = -sxy;
    }
    if (!(a > 0))
        return s;
    s.Area = a;
    s.Centroid = {sx / a, sy / a};
    // Parallel axes: moved to the centroid.
    s.Iyy = sxx - a * s.Centroid.X * s.Centroid.X;
    s.Ixx = syy - a * s.Centroid.Y * s.Centroid.Y;
    s.Ixy = sxy - a * s.Centroid.X * s.Centroid.Y;

    // The eigenvectors of [[Iyy, Ixy], [Ixy, Ixx]]: the larger eigenvalue is integral s1^2 dA
    // along the direction nearest the chord.
    const double mean = 0.5 * (s.Iyy + s.Ixx);
    const double half = std::hypot(0.5 * (s.Iyy - s.Ixx), s.Ixy);
    s.I1 = mean + half;
    s.I2 = mean - half;
    const double angle = 0.5 * std::atan2(2 * s.Ixy, s.Iyy - s.Ixx);
    s.Axis1 = {std::cos(angle), std::sin(angle)};
    s.Axis2 = {-s.Axis1.Y, s.Axis1.X};

    std::vector<Point2> local;
    local.reserve(n);
    for (const Point2& p : outline) {
        const double dx = p.X - s.Centroid.X, dy = p.Y - s.Centroid.Y;
        local.push_back({dx * s.Axis1.X + dy * s.Axis1.Y, dx * s.Axis2.X + dy * s.Axis2.Y});
    }
    s.Hull = ConvexHull(local);
    s.Fibre1Max = s.Fibre1Min = s.Fibre2Max = s.Fibre2Min = 0;
    for (const Point2& p : s.Hull) {
        s.Fibre1Max = std::max(s.Fibre1Max, p.X);
        s.Fibre1Min = std::min(s.Fibre1Min, p.X);
        s.Fibre2Max = std::max(s.Fibre2Max, p.Y);
        s.Fibre2Min = std::min(s.Fibre2Min, p.Y);
    }
    return s;
}

SectionShape NacaShape(const geometry::NacaFourDigit& section)
{
    return MeasureShape(geometry::NacaOutline(section, ShapeSurfaceIntervals));
}

}  // namespace tarvex::structure
