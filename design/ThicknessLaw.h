#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

/// One point of a thickness table: thickness over chord at a fraction of the tip radius.
struct ThicknessPoint {
    double RadiusFraction = 0;  ///< r/R
    double Ratio = 0;           ///< t/c
};

/// NACA propeller 5868-9's thickness ratios (NACA Report 658, Biermann and Hartman 1939,
/// "Tests of two full-scale propellers with different pitch distributions, at blade angles up
/// to 60 degrees": its blade-form table; the same geometry as validation/data's
/// naca-tr658-5868-9 cases). A carved wooden propeller of its day: round at the shank (0.2 R),
/// a thick root that falls to an ordinary section by about 0.45 R.
inline constexpr std::array<ThicknessPoint, 18> Naca5868Thickness = {{
    {0.20, 1.000}, {0.25, 0.680}, {0.30, 0.360}, {0.35, 0.240}, {0.40, 0.174}, {0.45, 0.139},
    {0.50, 0.119}, {0.55, 0.109}, {0.60, 0.102}, {0.65, 0.097}, {0.70, 0.093}, {0.75, 0.090},
    {0.80, 0.087}, {0.85, 0.085}, {0.90, 0.083}, {0.95, 0.081}, {0.975, 0.080}, {1.00, 0.079},
}};

/// Where the carved root takes NACA 5868-9's blade to be its ordinary section: its
/// three-quarter radius, where a propeller's section is stated (9.0 % on 5868-9).
inline constexpr double Naca5868SectionFraction = 0.75;

/// The thickness ratios a table may give: a round shank (1) at most, and no wooden section
/// thinner than 4 % of its chord.
inline constexpr double MinThicknessRatio = 0.04;
inline constexpr double MaxThicknessRatio = 1.0;
inline constexpr int MaxThicknessPoints = 200;

/// How thick the blade is along its radius.
struct ThicknessLaw {
    enum class Kind {
        /// NACA 5868-9's proportion of root to blade, blending smoothly into the design
        /// section's own thickness (see ThicknessCurve).
        Carved,
        Straight,  ///< the design section from the hub end to the tip
        Table,     ///< the user's table of r/R and t/c
    };
    Kind Root = Kind::Carved;
    std::vector<ThicknessPoint> Table;  ///< for Kind::Table: r/R strictly increasing
};

/// "carved", "straight" or "table": what --root and the design file write.
const char* RootKindName(ThicknessLaw::Kind kind);
/// The kind of a name written by RootKindName (any case); false if it names none.
bool ParseRootKind(std::string_view name, ThicknessLaw::Kind& kind);

/// Reads a thickness table: one point a line, r/R and t/c separated by spaces, a tab or a comma;
/// blank lines and lines starting with '#' are skipped. At least two points, r/R from 0 to 1
/// strictly increasing, t/c from MinThicknessRatio to MaxThicknessRatio. Returns an empty text,
/// or what is wrong and on which line.
std::string ParseThicknessTable(std::string_view text, std::vector<ThicknessPoint>& table);

/// The table as ParseThicknessTable reads it back.
std::string ThicknessTableText(const std::vector<ThicknessPoint>& table);

/// Why `table` is no thickness table (as ParseThicknessTable would say), or an empty text.
std::string ThicknessTableProblem(const std::vector<ThicknessPoint>& table);

/// A thickness law worked out for one design section: t/c at any r/R.
///
/// Between its points the curve is Fritsch and Carlson's monotone cubic (Fritsch and Carlson
/// 1980, "Monotone piecewise cubic interpolation", SIAM J. Numer. Anal. 17): it passes through
/// every point, its slope is continuous, and it never swings above or below its neighbours, so
/// a root falling steeply from a round shank does not dip under the outboard section on its way.
/// Outside the points it holds the end values.
///
/// The carved law is NACA 5868-9's proportion of root to blade: its thickness over that of its
/// own section at Naca5868SectionFraction, times the design section's, t(r) = t_s T(r) /
/// T(0.75), no more than a round shank (1). Its points are taken inward of where that falls to
/// the design section's thickness (straight between them; at 0.75 R), and there it meets the
/// section with zero slope: one smooth curve into the constant thickness outboard. Taken as a
/// proportion rather than as 5868-9's own t/c, the root is as much thicker than the blade as a
/// carved propeller's: a 15 % section gets a round shank out to 0.25 R, 40 % at 0.35 R and 23 %
/// at 0.45 R, where 5868-9's own figures (a 9 % blade) would leave a 15 % blade its section from
/// 0.43 R out, and the start-up design's rectangular blade too thin there to hold a safety
/// factor of two.
class ThicknessCurve {
public:
    ThicknessCurve() : ThicknessCurve(0.12) {}
    /// A constant `sectionRatio` everywhere: the straight blade.
    explicit ThicknessCurve(double sectionRatio);
    ThicknessCurve(const ThicknessLaw& law, double sectionRatio);

    double operator()(double radiusFraction) const;
    const std::vector<ThicknessPoint>& Points() const { return points_; }

private:
    std::vector<ThicknessPoint> points_;
    std::vector<double> slopes_;
};

}  // namespace tarvex
