#include "NacaSection.h"

#include "AirfoilData.h"
#include "TestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace tarvex::geometry {
namespace {

using testing::TempDir;

std::string Digits(int airfoil)
{
    return std::string(AirfoilTable.at(static_cast<std::size_t>(airfoil)).Name).substr(5, 4);
}

TEST(NacaSection, EveryAirfoilOfTheListHasItsFourDigitShape)
{
    for (int i = 0; i < AirfoilCount; ++i) {
        const std::string name = AirfoilTable[static_cast<std::size_t>(i)].Name;
        const auto section = ParseNacaDesignation(name);
        ASSERT_TRUE(section) << name;
        const std::string d = Digits(i);
        EXPECT_DOUBLE_EQ(section->Camber, (d[0] - '0') / 100.0) << name;
        EXPECT_DOUBLE_EQ(section->CamberPosition, (d[1] - '0') / 10.0) << name;
        EXPECT_DOUBLE_EQ(section->Thickness, std::stoi(d.substr(2)) / 100.0) << name;
    }
    const auto clarkY = ParseNacaDesignation("NACA 4415/Clark Y");
    ASSERT_TRUE(clarkY);
    EXPECT_DOUBLE_EQ(clarkY->Thickness, 0.15);
    EXPECT_TRUE(ParseNacaDesignation("NACA 0012"));
    for (const char* bad : {"Clark Y", "NACA 23012", "NACA 44", "NACA 4015", "NACA 0400", "NACA 2400"})
        EXPECT_FALSE(ParseNacaDesignation(bad)) << bad;
}

/// XFOIL's own four-digit sections, generated once for the whole suite.
class XfoilSections : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        std::ofstream commands(dir_->Path() / "commands.txt");
        // Plotting off first, so XFOIL runs without a display.
        commands << "PLOP\nG F\n\n";
        for (int i = 0; i < AirfoilCount; ++i)
            commands << "NACA " << Digits(i) << "\nSAVE n" << Digits(i) << ".dat\n";
        commands << "\nQUIT\n";
        commands.close();
        int status = 0;
        testing::RunCommand("cd '" + dir_->Path().string() + "' && " XFOIL_PROGRAM " < commands.txt 2>&1", status);
        ASSERT_EQ(status, 0) << "xfoil did not run";
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    /// XFOIL's points of one section: upper trailing edge round the nose to the lower one.
    static std::vector<Point2> Points(int airfoil)
    {
        std::ifstream in(dir_->Path() / ("n" + Digits(airfoil) + ".dat"));
        std::string title;
        std::getline(in, title);
        std::vector<Point2> points;
        for (Point2 p; in >> p.X >> p.Y;)
            points.push_back(p);
        return points;
    }

    static TempDir* dir_;
};

TempDir* XfoilSections::dir_ = nullptr;

/// One surface of XFOIL's section, x increasing, read as y against s = sqrt(x): the thickness
/// is a polynomial in s, so a cubic in s follows the nose where a cubic in x cannot.
class SurfaceCurve {
public:
    explicit SurfaceCurve(std::vector<Point2> points)
    {
        std::sort(points.begin(), points.end(), [](const Point2& a, const Point2& b) { return a.X < b.X; });
        for (const Point2& p : points) {
            s_.push_back(std::sqrt(std::max(p.X, 0.0)));
            y_.push_back(p.Y);
        }
    }
    double operator()(double x) const
    {
        const double s = std::sqrt(x);
        const std::size_t n = s_.size();
        std::size_t i = static_cast<std::size_t>(std::lower_bound(s_.begin(), s_.end(), s) - s_.begin());
        const std::size_t first = std::min(i < 2 ? 0 : i - 2, n - 4);
        double y = 0;
        for (std::size_t a = first; a < first + 4; ++a) {
            double w = 1;
            for (std::size_t b = first; b < first + 4; ++b)
                if (b != a)
                    w *= (s - s_[b]) / (s_[a] - s_[b]);
            y += w * y_[a];
        }
        return y;
    }

private:
    std::vector<double> s_, y_;
};

double DistanceToPolyline(const Point2& p, const std::vector<Point2>& line)
{
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Point2& a = line[i];
        const Point2& b = line[i + 1];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double length2 = dx * dx + dy * dy;
        const double u = length2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(a.X + u * dx - p.X, a.Y + u * dy - p.Y));
    }
    return best;
}

// XFOIL lays the thickness off vertically (y = yc +- yt at the same x), the published
// construction perpendicular to the mean line. Its points therefore check the mean line, the
// thickness distribution and the open trailing edge directly, point by point.
TEST_F(XfoilSections, MeanLineThicknessAndTrailingEdgeMatchXfoil)
{
    for (int i = 0; i < AirfoilCount; ++i) {
        const NacaFourDigit section = *ParseNacaDesignation(AirfoilTable[static_cast<std::size_t>(i)].Name);
        const std::vector<Point2> xfoil = Points(i);
        ASSERT_GT(xfoil.size(), 100u) << Digits(i);
        const std::size_t nose = static_cast<std::size_t>(
            std::min_element(xfoil.begin(), xfoil.end(), [](auto& a, auto& b) { return a.X < b.X; }) - xfoil.begin());
        double worst = 0;
        for (std::size_t k = 0; k < xfoil.size(); ++k) {
            const bool upper = k < nose || (k == nose && xfoil[k].Y > 0);
            const double x = xfoil[k].X;
            const double yt = NacaHalfThickness(section, x);
            const double y = NacaMeanLine(section, x) + (upper ? yt : -yt);
            worst = std::max(worst, std::fabs(y - xfoil[k].Y));
        }
        EXPECT_LT(worst, 2e-4) << "NACA " << Digits(i);
        // The open trailing edge: XFOIL's first and last points are its two corners.
        EXPECT_NEAR(2 * NacaHalfThickness(section, 1.0), xfoil.front().Y - xfoil.back().Y, 2e-6) << Digits(i);
    }
}

// The outline itself against XFOIL's section with the thickness re-laid perpendicular to
// XFOIL's own mean line: mean line and thickness are read off XFOIL's two surfaces at the same
// x, the slope of the mean line differenced from them, and nothing of ours is used.
TEST_F(XfoilSections, OutlinesMatchXfoilWithThePublishedThicknessDirection)
{
    for (int i = 0; i < AirfoilCount; ++i) {
        const NacaFourDigit section = *ParseNacaDesignation(AirfoilTable[static_cast<std::size_t>(i)].Name);
        const std::vector<Point2> xfoil = Points(i);
        const std::size_t nose = static_cast<std::size_t>(
            std::min_element(xfoil.begin(), xfoil.end(), [](auto& a, auto& b) { return a.X < b.X; }) - xfoil.begin());
        std::vector<Point2> upperPoints, lowerPoints;
        for (std::size_t k = 0; k < xfoil.size(); ++k)
            ((k < nose || (k == nose && xfoil[k].Y > 0)) ? upperPoints : lowerPoints).push_back(xfoil[k]);
        const SurfaceCurve upper(upperPoints), lower(lowerPoints);
        const auto mean = [&](double x) { return 0.5 * (upper(x) + lower(x)); };

        constexpr int n = 3000;
        std::vector<Point2> reference(2 * n + 1);
        std::vector<Point2> upperRef, lowerRef;
        for (int k = 0; k <= n; ++k) {
            const double x = 0.5 * (1 - std::cos(M_PI * k / n));
            const double yt = 0.5 * (upper(x) - lower(x));
            const double h = 1e-5;
            const double a = std::max(x - h, 0.0), b = std::min(x + h, 1.0);
            const double theta = std::atan((mean(b) - mean(a)) / (b - a));
            const Point2 u{x - yt * std::sin(theta), mean(x) + yt * std::cos(theta)};
            const Point2 l{x + yt * std::sin(theta), mean(x) - yt * std::cos(theta)};
            reference[static_cast<std::size_t>(n - k)] = u;
            reference[static_cast<std::size_t>(n + k)] = l;
            upperRef.push_back(u);
            lowerRef.push_back(l);
        }
        reference[static_cast<std::size_t>(n)] = {0, 0};

        const std::vector<Point2> ours = NacaOutline(section);
        double worst = 0, asIs = 0;
        std::vector<Point2> xfoilClosed = xfoil;
        for (const Point2& p : ours) {
            worst = std::max(worst, DistanceToPolyline(p, reference));
            asIs = std::max(asIs, DistanceToPolyline(p, xfoilClosed));
        }
        EXPECT_LT(worst, 2e-4) << "NACA " << Digits(i);
        std::cout << "NACA " << Digits(i) << ": largest distance to XFOIL " << worst
                  << " chord (thickness re-laid perpendicular), " << asIs << " chord to XFOIL's vertical form\n";

        // Largest thickness across the chord line, from the same reference alone.
        const SectionProperties props = MeasureSection(section);
        double thickest = 0, at = 0;
        std::size_t j = 0;
        for (const Point2& u : upperRef) {
            if (u.X < 0.05 || u.X > 0.95)
                continue;
            while (j + 2 < lowerRef.size() && lowerRef[j + 1].X < u.X)
                ++j;
            const Point2& a = lowerRef[j];
            const Point2& b = lowerRef[j + 1];
            const double t = u.Y - (a.Y + (b.Y - a.Y) * (u.X - a.X) / (b.X - a.X));
            if (t > thickest) {
                thickest = t;
                at = u.X;
            }
        }
        EXPECT_NEAR(props.MaxThickness, thickest, 2e-4) << Digits(i);
        EXPECT_NEAR(props.MaxThicknessPosition, at, 0.005) << Digits(i);
    }
}

TEST(NacaSection, OutlineFormAndAreaFollowThePublishedEquations)
{
    const NacaFourDigit section = *ParseNacaDesignation("NACA 4415");
    const std::vector<Point2> outline = NacaOutline(section, 100);
    ASSERT_EQ(outline.size(), 201u);
    EXPECT_EQ(outline[100].X, 0);
    EXPECT_EQ(outline[100].Y, 0);
    // The ends of the mean line: the trailing edge midway between the two corners at (1, 0).
    EXPECT_NEAR(0.5 * (outline.front().X + outline.back().X), 1.0, 1e-15);
    EXPECT_NEAR(0.5 * (outline.front().Y + outline.back().Y), 0.0, 1e-15);
    EXPECT_GT(outline.front().Y, outline.back().Y);
    // Crowded at both edges: the steps round the nose and at the trailing edge are the shortest.
    const auto step = [&](std::size_t i) {
        return std::hypot(outline[i + 1].X - outline[i].X, outline[i + 1].Y - outline[i].Y);
    };
    const double mid = step(150);
    EXPECT_LT(step(99), mid / 4);
    EXPECT_LT(step(100), mid / 4);
    EXPECT_LT(step(0), mid / 50);
    EXPECT_LT(step(199), mid / 50);

    for (int i = 0; i < AirfoilCount; ++i) {
        const NacaFourDigit s = *ParseNacaDesignation(AirfoilTable[static_cast<std::size_t>(i)].Name);
        const double published = testing::PublishedSectionArea(s.Camber, s.CamberPosition, s.Thickness);
        EXPECT_NEAR(MeasureSection(s).Area / published, 1.0, 2e-6) << Digits(i);
        EXPECT_NEAR(PolygonArea(NacaOutline(s)) / published, 1.0, 5e-4) << Digits(i);
    }
}

// The face line is what a straight edge under the face touches: the whole section lies on or
// above it, it touches the outline at both of its ends, and it spans mid-chord. On the hollow
// face of a 4415 it bridges the hollow from near the nose to the trailing edge.
TEST(NacaSection, FaceLineIsAStraightEdgeUnderTheFace)
{
    for (int i = 0; i < AirfoilCount; ++i) {
        const NacaFourDigit s = *ParseNacaDesignation(AirfoilTable[static_cast<std::size_t>(i)].Name);
        const SectionProperties props = MeasureSection(s);
        const Point2 a = props.FaceFrom, b = props.FaceTo;
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        EXPECT_LE(a.X, 0.5);
        EXPECT_GE(b.X, 0.5);
        for (const Point2& p : NacaOutline(s, 1500)) {
            const double above = ((b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X)) / length;
            ASSERT_GT(above, -1e-6) << Digits(i) << " at x = " << p.X;
        }
        EXPECT_NEAR(props.FaceSlopeDegrees, std::atan2(b.Y - a.Y, b.X - a.X) * 180 / M_PI, 1e-12);
        EXPECT_GT(props.LeadingEdgeHeight, 0) << Digits(i);
    }
    // The 4415's face is hollow aft: the straight edge rests on the lower trailing-edge corner
    // and ahead of mid-chord, clear of the face in between.
    const NacaFourDigit s4415 = *ParseNacaDesignation("NACA 4415");
    const SectionProperties clarkY = MeasureSection(s4415);
    EXPECT_LT(clarkY.FaceFrom.X, 0.5);
    EXPECT_NEAR(clarkY.FaceTo.X, NacaLowerPoint(s4415, 1.0).X, 1e-12);
    EXPECT_NEAR(clarkY.FaceTo.Y, NacaLowerPoint(s4415, 1.0).Y, 1e-12);
    const double between = 0.5 * (clarkY.FaceFrom.X + clarkY.FaceTo.X);
    const double lineY = clarkY.FaceFrom.Y + (clarkY.FaceTo.Y - clarkY.FaceFrom.Y) * (between - clarkY.FaceFrom.X) /
                                                 (clarkY.FaceTo.X - clarkY.FaceFrom.X);
    EXPECT_GT(NacaLowerPoint(s4415, between).Y - lineY, 1e-3);
    // The trailing edge, the middle of the open edge, stands about half the edge above it.
    EXPECT_GT(clarkY.TrailingEdgeHeight, 0.95 * NacaHalfThickness(s4415, 1.0));
    EXPECT_LE(clarkY.TrailingEdgeHeight, NacaHalfThickness(s4415, 1.0));
}

}  // namespace
}  // namespace tarvex::geometry
