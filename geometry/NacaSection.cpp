#include "NacaSection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace tarvex::geometry {

std::optional<NacaFourDigit> ParseNacaDesignation(std::string_view name)
{
    const std::size_t at = name.find("NACA");
    if (at == std::string_view::npos)
        return std::nullopt;
    std::size_t i = at + 4;
    while (i < name.size() && name[i] == ' ')
        ++i;
    if (i + 4 > name.size())
        return std::nullopt;
    int digits[4];
    for (int k = 0; k < 4; ++k) {
        const char c = name[i + static_cast<std::size_t>(k)];
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        digits[k] = c - '0';
    }
    if (i + 4 < name.size() && std::isdigit(static_cast<unsigned char>(name[i + 4])))
        return std::nullopt;  // five digits is another family
    NacaFourDigit section;
    section.Camber = digits[0] / 100.0;
    section.CamberPosition = digits[1] / 10.0;
    section.Thickness = (digits[2] * 10 + digits[3]) / 100.0;
    // A camber with no place (or a place with no camber) is no section of the family.
    if ((section.Camber > 0) != (section.CamberPosition > 0) || section.Thickness <= 0)
        return std::nullopt;
    return section;
}

double NacaMeanLine(const NacaFourDigit& s, double x)
{
    const double m = s.Camber;
    const double p = s.CamberPosition;
    if (m == 0)
        return 0;
    if (x < p)
        return m / (p * p) * (2 * p * x - x * x);
    return m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
}

double NacaMeanLineSlope(const NacaFourDigit& s, double x)
{
    const double m = s.Camber;
    const double p = s.CamberPosition;
    if (m == 0)
        return 0;
    if (x < p)
        return 2 * m / (p * p) * (p - x);
    return 2 * m / ((1 - p) * (1 - p)) * (p - x);
}

double NacaHalfThickness(const NacaFourDigit& s, double x)
{
    const double poly = 0.2969 * std::sqrt(x) + x * (-0.1260 + x * (-0.3516 + x * (0.2843 + x * -0.1015)));
    return s.Thickness / 0.2 * poly;
}

namespace {

Point2 SurfacePoint(const NacaFourDigit& s, double x, double side)
{
    const double yc = NacaMeanLine(s, x);
    const double yt = NacaHalfThickness(s, x);
    // sin and cos of theta = atan(slope), without the three calls.
    const double slope = NacaMeanLineSlope(s, x);
    const double cosTheta = 1 / std::sqrt(1 + slope * slope);
    return {x - side * yt * slope * cosTheta, yc + side * yt * cosTheta};
}

}  // namespace

Point2 NacaUpperPoint(const NacaFourDigit& s, double x) { return SurfacePoint(s, x, 1); }
Point2 NacaLowerPoint(const NacaFourDigit& s, double x) { return SurfacePoint(s, x, -1); }

std::vector<Point2> NacaOutline(const NacaFourDigit& s, int n)
{
    n = std::max(n, 2);
    std::vector<Point2> points(static_cast<std::size_t>(2 * n + 1));
    for (int i = 0; i <= n; ++i) {
        // Exact ends: the leading edge must be (0, 0) and the trailing edge at x = 1.
        const double x = i == 0 ? 0.0 : i == n ? 1.0 : 0.5 * (1 - std::cos(std::numbers::pi * i / n));
        points[static_cast<std::size_t>(n - i)] = NacaUpperPoint(s, x);
        points[static_cast<std::size_t>(n + i)] = NacaLowerPoint(s, x);
    }
    points[static_cast<std::size_t>(n)] = {0, 0};
    return points;
}

double PolygonArea(const std::vector<Point2>& polygon)
{
    double twice = 0;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        twice += polygon[j].X * polygon[i].Y - polygon[i].X * polygon[j].Y;
    return 0.5 * twice;
}

namespace {

double Cross(const Point2& o, const Point2& a, const Point2& b)
{
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

/// Lower convex hull of points already in increasing x (Andrew's monotone chain, no sort).
std::vector<Point2> LowerHull(const std::vector<Point2>& points, std::size_t from, std::size_t to)
{
    std::vector<Point2> hull;
    for (std::size_t i = from; i < to; ++i) {
        const Point2& p = points[i];
        while (hull.size() >= 2 && Cross(hull[hull.size() - 2], hull.back(), p) <= 0)
            hull.pop_back();
        hull.push_back(p);
    }
    return hull;
}

/// Height of p above the line from a to b (positive on the left of a -> b).
double HeightAbove(const Point2& a, const Point2& b, const Point2& p)
{
    const double length = std::hypot(b.X - a.X, b.Y - a.Y);
    return Cross(a, b, p) / length;
}

}  // namespace

SectionProperties MeasureSection(const NacaFourDigit& s)
{
    constexpr int fine = 2000;
    const std::vector<Point2> outline = NacaOutline(s, fine);
    SectionProperties props;
    props.Area = PolygonArea(outline);

    // Thickness across the chord line at the same x: upper points against the lower surface,
    // which runs left to right from index `fine` on. Near the nose the upper surface turns back
    // on itself in x, so only the part of the chord where both surfaces are single-valued counts.
    std::size_t lower = static_cast<std::size_t>(fine);
    for (int i = fine - 1; i >= 0; --i) {
        const Point2& up = outline[static_cast<std::size_t>(i)];
        if (up.X < 0.05 || up.X > 0.95)
            continue;
        while (lower + 1 < outline.size() && outline[lower + 1].X < up.X)
            ++lower;
        const Point2& a = outline[lower];
        const Point2& b = outline[lower + 1];
        const double yLower = a.Y + (b.Y - a.Y) * (up.X - a.X) / (b.X - a.X);
        if (up.Y - yLower > props.MaxThickness) {
            props.MaxThickness = up.Y - yLower;
            props.MaxThicknessPosition = up.X;
        }
    }

    // Under the section lie only the nose and the lower surface: from the leftmost point (on the
    // upper surface just ahead of the leading edge) round the nose and aft along the lower
    // surface, x only increases.
    const std::size_t leftmost =
        static_cast<std::size_t>(std::min_element(outline.begin(), outline.begin() + fine + 1,
                                                  [](const Point2& a, const Point2& b) { return a.X < b.X; }) -
                                 outline.begin());
    const std::vector<Point2> hull = LowerHull(outline, leftmost, outline.size());
    std::size_t edge = 0;
    while (edge + 2 < hull.size() && hull[edge + 1].X < 0.5)
        ++edge;
    props.FaceFrom = hull[edge];
    props.FaceTo = hull[edge + 1];
    props.FaceSlopeDegrees =
        std::atan2(props.FaceTo.Y - props.FaceFrom.Y, props.FaceTo.X - props.FaceFrom.X) * (180 / std::numbers::pi);
    props.LeadingEdgeHeight = HeightAbove(props.FaceFrom, props.FaceTo, {0, 0});
    props.TrailingEdgeHeight = HeightAbove(props.FaceFrom, props.FaceTo, {1, 0});
    return props;
}

}  // namespace tarvex::geometry
