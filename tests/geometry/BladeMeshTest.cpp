#include "BladeMesh.h"

#include "AtomicFile.h"
#include "TestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <regex>

namespace tarvex::geometry {
namespace {

using testing::DesignWith;
using testing::PlanformDesign;

struct Facet {
    std::array<float, 3> Normal;
    std::array<std::array<float, 3>, 3> Corner;
};

/// A binary STL read as any reader would: 80 bytes, a count, 50 bytes a facet.
std::vector<Facet> ReadStl(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, 4);
    EXPECT_EQ(bytes.size(), 84 + 50 * std::size_t{count});
    std::vector<Facet> facets(count);
    for (std::size_t i = 0; i < count; ++i) {
        float v[12];
        std::memcpy(v, bytes.data() + 84 + 50 * i, sizeof v);
        facets[i].Normal = {v[0], v[1], v[2]};
        for (int c = 0; c < 3; ++c)
            facets[i].Corner[static_cast<std::size_t>(c)] = {v[3 + 3 * c], v[4 + 3 * c], v[5 + 3 * c]};
    }
    return facets;
}

/// The figures admesh reports for a file.
struct AdmeshReport {
    int Facets = -1, Disconnected = -1, Parts = -1, Degenerate = -1, Backwards = -1, NormalsFixed = -1, Reversed = -1;
    double Volume = 0;
    std::string Text;
};

AdmeshReport RunAdmesh(const std::filesystem::path& path)
{
    AdmeshReport report;
    int status = 0;
    report.Text = testing::RunCommand(ADMESH_PROGRAM " '" + path.string() + "' 2>&1", status);
    EXPECT_EQ(status, 0) << report.Text;
    const auto number = [&](const char* label) {
        std::smatch m;
        const std::regex pattern(std::string(label) + R"(\s*:\s*([-0-9.]+))");
        return std::regex_search(report.Text, m, pattern) ? std::stod(m[1]) : -1.0;
    };
    report.Facets = static_cast<int>(number("Number of facets"));
    report.Disconnected = static_cast<int>(number("Total disconnected facets"));
    report.Parts = static_cast<int>(number("Number of parts"));
    report.Degenerate = static_cast<int>(number("Degenerate facets"));
    report.Backwards = static_cast<int>(number("Backwards edges"));
    report.NormalsFixed = static_cast<int>(number("Normals fixed"));
    report.Reversed = static_cast<int>(number("Facets reversed"));
    report.Volume = number("Volume");
    return report;
}

void ExpectSoundShells(const AdmeshReport& r, int parts)
{
    EXPECT_EQ(r.Disconnected, 0) << r.Text;
    EXPECT_EQ(r.Parts, parts) << r.Text;
    EXPECT_EQ(r.Degenerate, 0) << r.Text;
    EXPECT_EQ(r.Backwards, 0) << r.Text;
    EXPECT_EQ(r.NormalsFixed, 0) << r.Text;
    EXPECT_EQ(r.Reversed, 0) << r.Text;
}

/// The points where the plane x = x0 cuts the facets.
std::vector<std::array<double, 2>> Slice(const std::vector<Facet>& facets, double x0)
{
    std::vector<std::array<double, 2>> points;
    for (const Facet& f : facets) {
        for (int e = 0; e < 3; ++e) {
            const auto& a = f.Corner[static_cast<std::size_t>(e)];
            const auto& b = f.Corner[static_cast<std::size_t>((e + 1) % 3)];
            const double da = a[0] - x0, db = b[0] - x0;
            if ((da < 0) != (db < 0)) {
                const double u = da / (da - db);
                points.push_back({a[1] + u * (b[1] - a[1]), a[2] + u * (b[2] - a[2])});
            }
        }
    }
    return points;
}

double CrossZ(const std::array<double, 2>& o, const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

std::vector<std::array<double, 2>> ConvexHull(std::vector<std::array<double, 2>> p)
{
    std::sort(p.begin(), p.end());
    std::vector<std::array<double, 2>> hull(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && CrossZ(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && CrossZ(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    hull.resize(k - 1);
    return hull;
}

class BladeStl : public ::testing::Test {
protected:
    testing::TempDir dir_;

    std::filesystem::path Write(const BuildSheet& sheet, const BladeMeshOptions& options, const char* name)
    {
        const std::filesystem::path path = dir_.Path() / name;
        EXPECT_EQ(WriteFileAtomically(path, StlBytes(BladeMesh(sheet, options), "test blade")), "");
        return path;
    }
};

TEST_F(BladeStl, OneBladeIsOneClosedOutwardSolidOfTheSectionsVolume)
{
    for (const PlanformType planform : {PlanformType::RectangularChord, PlanformType::EllipticalChord}) {
        const PlanformDesign d = DesignWith(planform);
        const BuildSheet sheet = testing::SheetOf(d);
        const std::filesystem::path path = Write(sheet, {}, "blade.stl");
        const AdmeshReport report = RunAdmesh(path);
        ExpectSoundShells(report, 1);
        EXPECT_GT(report.Facets, 38000);
        EXPECT_LT(report.Facets, 42000);

        for (const Facet& f : ReadStl(path)) {
            const auto& a = f.Corner[0];
            const auto& b = f.Corner[1];
            const auto& c = f.Corner[2];
            const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
            const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
            const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            ASSERT_GT(length, 0);
            ASSERT_NEAR(std::hypot(f.Normal[0], f.Normal[1], f.Normal[2]), 1, 1e-6);
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(f.Normal[static_cast<std::size_t>(k)], n[k] / length, 1e-6);
        }

        // The integral of section area along the blade: area = A(t(r)) c(r)^2 with A from the
        // published section at the blade's thickness and c(r) from the planform's own law.
        const NacaFourDigit s = sheet.Section;
        const double hubChordMm = d.Results.HubChord * 12 * MillimetresPerInch;
        const double h = sheet.HubEndInches * MillimetresPerInch, R = sheet.TipInches * MillimetresPerInch;
        const auto areaAt = [&](double r) {
            const double c = planform == PlanformType::RectangularChord
                                 ? hubChordMm
                                 : hubChordMm * std::sqrt(std::max(0.0, 1 - r * r / (R * R)));
            return testing::PublishedSectionArea(s.Camber, s.CamberPosition, sheet.Thickness(r / R)) * c * c;
        };
        constexpr int intervals = 400;  // Simpson's rule
        double expected = 0;
        for (int k = 0; k <= intervals; ++k)
            expected += (k == 0 || k == intervals ? 1 : k % 2 == 1 ? 4 : 2) * areaAt(h + (R - h) * k / intervals);
        expected *= (R - h) / intervals / 3;
        const double straight = testing::PublishedSectionArea(s.Camber, s.CamberPosition, s.Thickness) *
                                hubChordMm * hubChordMm *
                                (planform == PlanformType::RectangularChord
                                     ? (R - h)
                                     : (R - h) - (R * R * R - h * h * h) / (3 * R * R));
        EXPECT_GT(expected, 1.2 * straight) << "the carved root adds a fifth and more to the blade";
        EXPECT_NEAR(report.Volume / expected, 1, 0.005);
        std::cout << (planform == PlanformType::RectangularChord ? "rectangular" : "elliptical") << ": "
                  << report.Facets << " facets, admesh volume " << report.Volume << " mm3, integral " << expected
                  << " mm3 (straight " << straight << "), error " << 100 * (report.Volume / expected - 1) << " %\n";

        BuildSheetOptions straightRoot;
        straightRoot.Thickness.Root = ThicknessLaw::Kind::Straight;
        BuildSheet plain;
        ASSERT_EQ(MakeBuildSheet(d.Inputs, d.Results, straightRoot, plain), "");
        EXPECT_NEAR(RunAdmesh(Write(plain, {}, "straight.stl")).Volume / straight, 1, 0.005);
    }
}

// A left-hand propeller is the right-hand one seen in a mirror: every corner with y turned over,
// the facets turned round to face out, one blade and all of them with the hub.
TEST_F(BladeStl, ALeftHandPropellerIsTheMirrorImage)
{
    const PlanformDesign d = DesignWith(PlanformType::TaperedChord, 3);
    BuildSheetOptions left;
    left.LeftHand = true;
    BuildSheet leftSheet;
    ASSERT_EQ(MakeBuildSheet(d.Inputs, d.Results, left, leftSheet), "");
    const BuildSheet rightSheet = testing::SheetOf(d);
    for (const bool all : {false, true}) {
        BladeMeshOptions options;
        options.AllBlades = all;
        const std::vector<Facet> right = ReadStl(Write(rightSheet, options, "right.stl"));
        const std::vector<Facet> mirrored = ReadStl(Write(leftSheet, options, "left.stl"));
        ASSERT_EQ(mirrored.size(), right.size());
        double worst = 0;
        for (std::size_t i = 0; i < right.size(); ++i) {
            const auto& r = right[i].Corner;
            const auto& l = mirrored[i].Corner;
            for (const auto& [li, ri] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 1}}) {
                worst = std::max({worst, std::fabs(double(l[li][0]) - r[ri][0]), std::fabs(double(l[li][1]) + r[ri][1]),
                                  std::fabs(double(l[li][2]) - r[ri][2])});
            }
        }
        EXPECT_LE(worst, 1e-9) << all;
        ExpectSoundShells(RunAdmesh(dir_.Path() / "left.stl"), all ? 4 : 1);
    }
    // The blade moves the other way: its leading edge, ahead of the pitch axis, now lies at -y.
    const std::vector<Vec3> ring = SectionRingMm(leftSheet, 400, 100, 30);
    EXPECT_LT(ring[ring.size() / 2].Y, 0);
}

TEST_F(BladeStl, TheMinimumInducedLossBladeIsOneClosedSolid)
{
    // Its root has chord of its own and its tip none, as the elliptical blade's.
    PlanformDesign d = DesignWith(PlanformType::MinimumInducedLoss);
    const std::filesystem::path path = Write(testing::SheetOf(d), {}, "optimum.stl");
    ExpectSoundShells(RunAdmesh(path), 1);
}

// Cut the solid square to the blade at three build stations, as a template would be checked:
// its longest hull edge is where a straight edge bridges the hollow face of the 4415, giving
// the face angle against the plane of rotation, and its longest span is the chord. The nose of
// a cambered section laid out perpendicular to its mean line bulges a little ahead of the
// leading edge (six parts in ten thousand of the chord for a 4415, more for the thick root's),
// so the span is compared with the chord times the span of the station's own unit section. The
// carved root's sections at 30 % bulge on the face as well (a straight edge rocks on them), so
// the face angle is checked where the face is hollow.
TEST_F(BladeStl, SlicesGiveTheTablesChordAndFaceAngle)
{
    const auto spanOf = [](const std::vector<Point2>& outline) {
        double span = 0;
        for (const Point2& p : outline)
            for (const Point2& q : outline)
                span = std::max(span, std::hypot(p.X - q.X, p.Y - q.Y));
        return span;
    };
    EXPECT_NEAR(spanOf(NacaOutline(*ParseNacaDesignation("NACA 4415"), 1000)), 1, 1e-3);
    for (const PlanformType planform : {PlanformType::RectangularChord, PlanformType::TaperedChord}) {
        const PlanformDesign d = DesignWith(planform);
        const BuildSheet sheet = testing::SheetOf(d, "30%,60%,90%");
        ASSERT_EQ(sheet.Stations.size(), 3u);
        const std::vector<Facet> facets = ReadStl(Write(sheet, {}, "blade.stl"));
        for (const BuildStation& station : sheet.Stations) {
            const auto points = Slice(facets, station.RadiusInches * MillimetresPerInch);
            ASSERT_GT(points.size(), 100u);
            double span = 0;
            for (const auto& p : points)
                for (const auto& q : points)
                    span = std::max(span, std::hypot(p[0] - q[0], p[1] - q[1]));
            const auto hull = ConvexHull(points);
            double longest = 0, faceDegrees = 0;
            for (std::size_t i = 0; i < hull.size(); ++i) {
                const auto& a = hull[i];
                const auto& b = hull[(i + 1) % hull.size()];
                const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
                if (length > longest) {
                    longest = length;
                    faceDegrees = std::atan((b[1] - a[1]) / (b[0] - a[0])) * 180 / M_PI;
                }
            }
            const double chordMm = station.ChordInches * MillimetresPerInch;
            const double unitSpan = spanOf(NacaOutline(SectionAt(sheet, station.RadiusInches), 1000));
            EXPECT_NEAR(span, chordMm * unitSpan, 0.1) << station.RadiusPercent << " %";
            if (station.ThicknessPercent <= 15 + 1e-9) {
                EXPECT_NEAR(faceDegrees, station.FaceAngleDegrees, 0.05) << station.RadiusPercent << " %";
            }
            std::cout << "slice at " << station.RadiusPercent << " %: span " << span << " mm (table chord " << chordMm
                      << ", span " << chordMm * unitSpan << "), face " << faceDegrees << " deg (table "
                      << station.FaceAngleDegrees << ")\n";
        }
    }
}

TEST_F(BladeStl, AllBladesAroundTheHubAreClosedShellsEach)
{
    const PlanformDesign d = DesignWith(PlanformType::EllipticalChord, 3);
    const BuildSheet sheet = testing::SheetOf(d);
    BladeMeshOptions options;
    options.AllBlades = true;
    options.HubRadiusMm = 50;
    options.HubHeightMm = 60;
    const std::filesystem::path path = Write(sheet, options, "all.stl");
    const AdmeshReport report = RunAdmesh(path);
    ExpectSoundShells(report, 4);
    // The hub cylinder's extent, and the blades a third of a turn apart reaching the tip.
    float zMin = 0, zMax = 0, reach = 0;
    int atTip = 0;
    for (const Facet& f : ReadStl(path))
        for (const auto& c : f.Corner) {
            zMin = std::min(zMin, c[2]);
            zMax = std::max(zMax, c[2]);
            const float r = std::hypot(c[0], c[1]);
            reach = std::max(reach, r);
            atTip += r > 0.99f * static_cast<float>(sheet.TipInches * MillimetresPerInch);
        }
    EXPECT_LE(zMin, -30.0f);
    EXPECT_GE(zMax, 30.0f);
    EXPECT_LE(reach, sheet.TipInches * MillimetresPerInch + 1e-3);
    EXPECT_GT(atTip, 0);
}

}  // namespace
}  // namespace tarvex::geometry

namespace tarvex::geometry {
namespace {

/// Smallest facet area of the solid as written, in 32-bit floats as a reader gets them; inf
/// when a corner is not finite.
double SmallestStoredArea(const std::vector<Triangle>& facets)
{
    double smallest = std::numeric_limits<double>::max();
    for (const Triangle& t : facets) {
        const auto f = [](const Vec3& v) {
            return std::array<double, 3>{static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Z)};
        };
        const auto a = f(t.A), b = f(t.B), c = f(t.C);
        for (const auto& p : {a, b, c})
            for (double x : p)
                if (!std::isfinite(x))
                    return std::numeric_limits<double>::infinity();
        const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const std::array<double, 3> v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double nx = u[1] * v[2] - u[2] * v[1], ny = u[2] * v[0] - u[0] * v[2], nz = u[0] * v[1] - u[1] * v[0];
        smallest = std::min(smallest, 0.5 * std::sqrt(nx * nx + ny * ny + nz * nz));
    }
    return smallest;
}

// What cannot make a sound solid is refused with the range; the edges of the ranges make one.
TEST(BladeMeshProblem, RefusesWhatCannotMakeASoundSolid)
{
    const PlanformDesign d = DesignWith(PlanformType::RectangularChord);
    const BuildSheet sheet = testing::SheetOf(d);
    const double tipMm = sheet.TipInches * MillimetresPerInch;
    BuildSheetOptions nearTip;
    nearTip.HubEndInches = sheet.TipInches - 1e-6;
    BuildSheet stub;
    ASSERT_EQ(MakeBuildSheet(d.Inputs, d.Results, nearTip, stub), "");

    struct Case {
        const char* name;
        const BuildSheet* sheet;
        double hubRadiusMm, hubHeightMm;
        const char* refusal;  // nullptr: a sound solid
    };
    const Case cases[] = {
        {"hub end a hair inside the tip", &stub, 0, 0, "too short for a solid: it must be at least 5.0 mm"},
        {"hub radius 1e308", &sheet, 1e308, 0, "The hub radius must lie between 1.0 mm and"},
        {"hub radius 1e-300", &sheet, 1e-300, 0, "The hub radius must lie between 1.0 mm and"},
        {"hub wider than the blade", &sheet, tipMm, 0, "The hub radius must lie between 1.0 mm and"},
        {"hub height 1e308", &sheet, 0, 1e308, "The hub height must lie between 1.0 mm and"},
        {"hub height 1e-300", &sheet, 0, 1e-300, "The hub height must lie between 1.0 mm and"},
        {"smallest hub", &sheet, MinHubCylinderMm, MinHubCylinderMm, nullptr},
        {"largest hub", &sheet, 0.999 * tipMm, 2 * tipMm, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BladeMeshOptions options;
        options.AllBlades = true;
        options.HubRadiusMm = c.hubRadiusMm;
        options.HubHeightMm = c.hubHeightMm;
        const std::string problem = BladeMeshProblem(*c.sheet, options);
        if (c.refusal != nullptr) {
            EXPECT_NE(problem.find(c.refusal), std::string::npos) << problem;
            continue;
        }
        EXPECT_EQ(problem, "");
        const double area = SmallestStoredArea(BladeMesh(*c.sheet, options));
        EXPECT_TRUE(std::isfinite(area));
        EXPECT_GT(area, 0);
    }
}

}  // namespace
}  // namespace tarvex::geometry
