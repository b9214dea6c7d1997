#include "SectionShape.h"

#include "AirfoilData.h"
#include "TestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace tarvex::structure {
namespace {

// A rectangle b x h turned by an angle about its centre: every property has a closed form.
TEST(SectionShape, TurnedRectangleHasItsClosedFormProperties)
{
    const double b = 2, h = 0.5, cx = 3, cy = -1;
    for (const double turn : {0.0, 0.3, -1.1}) {
        const double c = std::cos(turn), s = std::sin(turn);
        std::vector<Point2> outline;
        for (const auto& [u, v] : {std::pair{-b / 2, -h / 2}, {b / 2, -h / 2}, {b / 2, h / 2}, {-b / 2, h / 2}})
            outline.push_back({cx + u * c - v * s, cy + u * s + v * c});
        const SectionShape shape = MeasureShape(outline);
        EXPECT_NEAR(shape.Area, b * h, 1e-12);
        EXPECT_NEAR(shape.Centroid.X, cx, 1e-12);
        EXPECT_NEAR(shape.Centroid.Y, cy, 1e-12);
        EXPECT_NEAR(shape.I1, h * b * b * b / 12, 1e-12);  // bending along the long side
        EXPECT_NEAR(shape.I2, b * h * h * h / 12, 1e-12);
        EXPECT_NEAR(std::fabs(shape.Axis1.X * c + shape.Axis1.Y * s), 1, 1e-12);
        EXPECT_NEAR(shape.Fibre1Max, b / 2, 1e-12);
        EXPECT_NEAR(shape.Fibre2Min, -h / 2, 1e-12);
        EXPECT_EQ(shape.Hull.size(), 4u);
        // The same outline the other way round gives the same section.
        std::reverse(outline.begin(), outline.end());
        EXPECT_NEAR(MeasureShape(outline).I2, shape.I2, 1e-12);
    }
    EXPECT_EQ(MeasureShape({{0, 0}, {1, 0}}).Area, 0);
}

/// A four-digit section laid out as XFOIL lays it out: the half thickness added to the mean
/// line straight up and down (y = yc +- yt at the same x), where the published construction, and
/// Tarvex's outline, lay it off perpendicular to the mean line.
std::vector<Point2> VerticalOutline(const geometry::NacaFourDigit& section)
{
    std::vector<Point2> outline;
    const int n = ShapeSurfaceIntervals;
    for (int i = n; i >= -n; --i) {
        const double x = (1 - std::cos(std::numbers::pi * std::abs(i) / n)) / 2;
        const double t = geometry::NacaHalfThickness(section, x);
        outline.push_back({x, geometry::NacaMeanLine(section, x) + (i >= 0 ? t : -t)});
    }
    return outline;
}

// The integrals over XFOIL's own outline of each section (its NACA generator, run headless).
// Laid out the same way, the sections agree to a small fraction of a percent. Tarvex's outline,
// the published perpendicular construction that the templates and the solid are cut to, agrees
// within 0.5 % in area, the centroid's place along the chord and the second moments across the
// chord (the ones that bending under thrust meets); the cambered sections' nose lies a little
// further forward and higher than XFOIL's, which moves the second moment along the chord by up to
// 0.8 % and the centroid's height by up to 0.6 % of the thickness.
TEST(SectionShape, AllFifteenSectionsAgreeWithXfoilsOutline)
{
    testing::TempDir dir;
    std::ofstream commands(dir.Path() / "commands.txt");
    commands << "PLOP\nG F\n\n";
    const auto digits = [](int i) { return std::string(AirfoilTable[static_cast<std::size_t>(i)].Name).substr(5, 4); };
    for (int i = 0; i < AirfoilCount; ++i)
        commands << "NACA " << digits(i) << "\nSAVE n" << digits(i) << ".dat\n";
    commands << "\nQUIT\n";
    commands.close();
    int status = 0;
    testing::RunCommand("cd '" + dir.Path().string() + "' && " XFOIL_PROGRAM " < commands.txt 2>&1", status);
    ASSERT_EQ(status, 0);

    double worstSameLayout = 0, worst = 0;
    for (int i = 0; i < AirfoilCount; ++i) {
        std::ifstream in(dir.Path() / ("n" + digits(i) + ".dat"));
        std::string title;
        std::getline(in, title);
        std::vector<Point2> xfoil;
        for (Point2 p; in >> p.X >> p.Y;)
            xfoil.push_back(p);
        ASSERT_GT(xfoil.size(), 100u) << digits(i);
        const auto section = *geometry::ParseNacaDesignation(AirfoilTable[std::size_t(i)].Name);
        const SectionShape theirs = MeasureShape(xfoil);
        const SectionShape vertical = MeasureShape(VerticalOutline(section));
        const SectionShape ours = NacaShape(section);
        const double t = section.Thickness;
        const auto compare = [&](const SectionShape& s, double tolerance, double toleranceOfLayout, double& largest) {
            const struct {
                const char* What;
                double Ours, Theirs, Scale, Tolerance;
            } rows[] = {
                {"area", s.Area, theirs.Area, theirs.Area, tolerance},
                {"centroid x", s.Centroid.X, theirs.Centroid.X, theirs.Centroid.X, tolerance},
                // A symmetric section's centroid lies on the chord: its height is measured in thickness.
                {"centroid y", s.Centroid.Y, theirs.Centroid.Y, t, toleranceOfLayout},
                {"Ixx", s.Ixx, theirs.Ixx, theirs.Ixx, tolerance},
                {"I2", s.I2, theirs.I2, theirs.I2, tolerance},
                {"Iyy", s.Iyy, theirs.Iyy, theirs.Iyy, toleranceOfLayout},
                {"I1", s.I1, theirs.I1, theirs.I1, toleranceOfLayout},
            };
            for (const auto& row : rows) {
                const double difference = std::fabs(row.Ours - row.Theirs) / row.Scale;
                largest = std::max(largest, difference);
                EXPECT_LT(difference, row.Tolerance)
                    << digits(i) << " " << row.What << ": " << row.Ours << " against " << row.Theirs;
            }
        };
        compare(vertical, 0.001, 0.001, worstSameLayout);
        compare(ours, 0.005, 0.009, worst);
    }
    std::cout << "largest difference from XFOIL's outline: " << 100 * worstSameLayout << " % laid out as XFOIL, "
              << 100 * worst << " % as Tarvex\n";
}

}  // namespace
}  // namespace tarvex::structure
