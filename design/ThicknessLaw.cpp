#include "ThicknessLaw.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarvex {

namespace {

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool ReadNumber(std::string_view text, double& value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::string PointProblem(const ThicknessPoint& p, const ThicknessPoint* previous)
{
    char text[200];
    if (!(p.RadiusFraction >= 0 && p.RadiusFraction <= 1)) {
        std::snprintf(text, sizeof text, "r/R %g lies off the blade: it must lie between 0 and 1", p.RadiusFraction);
        return text;
    }
    if (!(p.Ratio >= MinThicknessRatio && p.Ratio <= MaxThicknessRatio)) {
        std::snprintf(text, sizeof text, "t/c %g must lie between %g and %g", p.Ratio, MinThicknessRatio,
                      MaxThicknessRatio);
        return text;
    }
    if (previous && !(p.RadiusFraction > previous->RadiusFraction)) {
        std::snprintf(text, sizeof text, "r/R %g must be further out than the line before's %g", p.RadiusFraction,
                      previous->RadiusFraction);
        return text;
    }
    return {};
}

/// Fritsch and Butland's slopes for the monotone cubic: zero where the data turn or are flat,
/// else a weighted harmonic mean of the neighbouring differences; zero at both ends, where the
/// curve goes on at its end values.
std::vector<double> MonotoneSlopes(const std::vector<ThicknessPoint>& p)
{
    const std::size_t n = p.size();
    std::vector<double> slope(n, 0.0);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double h0 = p[k].RadiusFraction - p[k - 1].RadiusFraction;
        const double h1 = p[k + 1].RadiusFraction - p[k].RadiusFraction;
        const double d0 = (p[k].Ratio - p[k - 1].Ratio) / h0;
        const double d1 = (p[k + 1].Ratio - p[k].Ratio) / h1;
        if (d0 * d1 <= 0)
            continue;
        const double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
        slope[k] = (w0 + w1) / (w0 / d0 + w1 / d1);
    }
    return slope;
}

}  // namespace

const char* RootKindName(ThicknessLaw::Kind kind)
{
    switch (kind) {
    case ThicknessLaw::Kind::Straight: return "straight";
    case ThicknessLaw::Kind::Table: return "table";
    default: return "carved";
    }
}

bool ParseRootKind(std::string_view name, ThicknessLaw::Kind& kind)
{
    for (const auto k : {ThicknessLaw::Kind::Carved, ThicknessLaw::Kind::Straight, ThicknessLaw::Kind::Table}) {
        if (SameText(name, RootKindName(k))) {
            kind = k;
            return true;
        }
    }
    return false;
}

std::string ThicknessTableProblem(const std::vector<ThicknessPoint>& table)
{
    if (table.size() < 2)
        return "A thickness table needs two points or more";
    if (table.size() > static_cast<std::size_t>(MaxThicknessPoints))
        return "A thickness table has at most " + std::to_string(MaxThicknessPoints) + " points";
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (std::string problem = PointProblem(table[k], k > 0 ? &table[k - 1] : nullptr); !problem.empty())
            return "Thickness point " + std::to_string(k + 1) + ": " + problem;
    }
    return {};
}

std::string ParseThicknessTable(std::string_view text, std::vector<ThicknessPoint>& table)
{
    std::vector<ThicknessPoint> read;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = "Line " + std::to_string(lineNumber) + " of the thickness table: ";
        const std::size_t gap = std::min(line.find_first_of(" \t,"), line.size());
        const std::size_t second = std::min(line.find_first_not_of(" \t,", gap), line.size());
        ThicknessPoint p;
        if (!ReadNumber(line.substr(0, gap), p.RadiusFraction) || !ReadNumber(line.substr(second), p.Ratio))
            return where + "write r/R and t/c, such as 0.25 0.68";
        if (std::string problem = PointProblem(p, read.empty() ? nullptr : &read.back()); !problem.empty())
            return where + problem;
        read.push_back(p);
        if (read.size() > static_cast<std::size_t>(MaxThicknessPoints))
            return "A thickness table has at most " + std::to_string(MaxThicknessPoints) + " points";
    }
    if (read.size() < 2)
        return "A thickness table needs two points or more";
    table = std::move(read);
    return {};
}

std::string ThicknessTableText(const std::vector<ThicknessPoint>& table)
{
    std::string text = "# r/R t/c\n";
    for (const ThicknessPoint& p : table) {
        char line[64];
        std::snprintf(line, sizeof line, "%.17g %.17g\n", p.RadiusFraction, p.Ratio);
        text += line;
    }
    return text;
}

ThicknessCurve::ThicknessCurve(double sectionRatio) : points_{{0, sectionRatio}}, slopes_{0} {}

ThicknessCurve::ThicknessCurve(const ThicknessLaw& law, double sectionRatio) : ThicknessCurve(sectionRatio)
{
    if (law.Root == ThicknessLaw::Kind::Table && ThicknessTableProblem(law.Table).empty()) {
        points_ = law.Table;
    } else if (law.Root == ThicknessLaw::Kind::Carved) {
        double section = 0;
        for (const ThicknessPoint& p : Naca5868Thickness)
            if (p.RadiusFraction == Naca5868SectionFraction)
                section = p.Ratio;
        points_.clear();
        for (const ThicknessPoint& p : Naca5868Thickness) {
            const double t = std::min(sectionRatio * (p.Ratio / section), MaxThicknessRatio);
            if (t <= sectionRatio) {
                // Where the proportion falls to the section (straight between its points): the
                // curve joins the section there.
                double join = p.RadiusFraction;
                if (!points_.empty()) {
                    const ThicknessPoint& q = points_.back();
                    join = q.RadiusFraction + (q.Ratio - sectionRatio) / (q.Ratio - t) * (p.RadiusFraction - q.RadiusFraction);
                }
                if (points_.empty() || join > points_.back().RadiusFraction)
                    points_.push_back({join, sectionRatio});
                break;
            }
            points_.push_back({p.RadiusFraction, t});
        }
    }
    slopes_ = MonotoneSlopes(points_);
}

double ThicknessCurve::operator()(double x) const
{
    if (x <= points_.front().RadiusFraction)
        return points_.front().Ratio;
    if (x >= points_.back().RadiusFraction)
        return points_.back().Ratio;
    const auto upper = std::upper_bound(points_.begin(), points_.end(), x,
                                        [](double v, const ThicknessPoint& p) { return v < p.RadiusFraction; });
    const std::size_t k = static_cast<std::size_t>(upper - points_.begin()) - 1;
    const ThicknessPoint& a = points_[k];
    const ThicknessPoint& b = points_[k + 1];
    // Cubic Hermite form from the values and slopes at the interval's ends.
    const double h = b.RadiusFraction - a.RadiusFraction;
    const double t = (x - a.RadiusFraction) / h;
    const double dy = b.Ratio - a.Ratio;
    const double c1 = h * slopes_[k] - dy, c2 = h * slopes_[k + 1] - dy;
    return a.Ratio + t * dy + t * (1 - t) * ((1 - t) * c1 - t * c2);
}

}  // namespace tarvex
