#include "BladeStep.h"

#include "AtomicFile.h"
#include "DxfWriter.h"
#include "TestDesigns.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <regex>

namespace tarvex::cad {
namespace {

using geometry::BuildSheet;
using geometry::MillimetresPerInch;
using geometry::Point2;
namespace fs = std::filesystem;

/// What FreeCAD makes of each STEP file: the report of step_report.py.
nlohmann::json FreeCadReport(const testing::TempDir& dir,
                             const std::vector<std::pair<fs::path, std::vector<double>>>& files)
{
    nlohmann::json job;
    job["out"] = (dir.Path() / "report.json").string();
    for (const auto& [path, slices] : files)
        job["files"].push_back({{"path", path.string()}, {"slices", slices}});
    const fs::path jobPath = dir.Path() / "job.json";
    EXPECT_EQ(WriteFileAtomically(jobPath, job.dump()), "");
    int status = 0;
    // FreeCAD keeps its settings under HOME: a fresh one, so no user's settings change the result.
    const std::string output =
        testing::RunCommand("HOME='" + dir.Path().string() + "' TARVEX_STEP_JOB='" + jobPath.string() +
                                "' " FREECADCMD_PROGRAM " " STEP_REPORT_SCRIPT " 2>&1",
                            status);
    std::ifstream in(dir.Path() / "report.json");
    EXPECT_TRUE(in.good()) << "FreeCAD wrote no report:\n" << output;
    if (!in.good())
        return nlohmann::json::array();
    return nlohmann::json::parse(in);
}

/// Volume and bounding box of an STL as admesh reports them.
struct StlFigures {
    double Volume = 0;
    double Box[6] = {0, 0, 0, 0, 0, 0};
};

StlFigures Admesh(const fs::path& path)
{
    int status = 0;
    const std::string text = testing::RunCommand(ADMESH_PROGRAM " '" + path.string() + "' 2>&1", status);
    EXPECT_EQ(status, 0) << text;
    const auto number = [&](const std::string& label) {
        std::smatch m;
        const std::regex pattern(label + R"(\s*[:=]\s*([-0-9.]+))");
        EXPECT_TRUE(std::regex_search(text, m, pattern)) << label << "\n" << text;
        return m.empty() ? 0.0 : std::stod(m[1]);
    };
    StlFigures f;
    f.Volume = number("Volume");
    const char* labels[6] = {"Min X", "Min Y", "Min Z", "Max X", "Max Y", "Max Z"};
    for (int k = 0; k < 6; ++k)
        f.Box[k] = number(labels[k]);
    return f;
}

/// Station outlines of the flat DXF with the place of their leading edges.
class FlatOutlines : public DL_CreationAdapter {
public:
    std::map<std::string, std::vector<Point2>> Outlines;
    void addPolyline(const DL_PolylineData&) override { current_ = &Outlines[attributes.getLayer()]; }
    void addVertex(const DL_VertexData& data) override { current_->push_back({data.x, data.y}); }

private:
    std::vector<Point2>* current_ = nullptr;
};

double DistanceToPolygon(const Point2& p, const std::vector<Point2>& polygon)
{
    double nearest = 1e300;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[(i + 1) % polygon.size()];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double t =
            std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / std::max(dx * dx + dy * dy, 1e-300), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y));
    }
    return nearest;
}

std::string Step(const BuildSheet& sheet, const geometry::BladeMeshOptions& options)
{
    std::string bytes;
    EXPECT_EQ(BladeStep(sheet, options, bytes), "");
    return bytes;
}

// One blade of each planform, as FreeCAD reads its STEP file: one valid closed solid whose
// volume is the STL's (admesh) and the integral of the published section's area along the
// blade, whose bounding box is the STL's, and whose sections cut square to the blade at three
// stations are the outlines the flat DXF draws for them, turned by the table's blade angle.
TEST(BladeStep, OneBladeIsTheStlsSolidWithTheDxfsSections)
{
    testing::TempDir dir;
    // The file's date from the environment, so that the same blade gives the same bytes.
    ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "1700000000", 1), 0);
    struct Case {
        PlanformType Planform;
        const char* Name;
        BuildSheet Sheet;
        testing::PlanformDesign Design;
    };
    std::vector<Case> cases;
    std::vector<std::pair<fs::path, std::vector<double>>> files;
    for (const auto& [planform, name] :
         {std::pair{PlanformType::RectangularChord, "rectangular"}, std::pair{PlanformType::TaperedChord, "tapered"},
          std::pair{PlanformType::EllipticalChord, "elliptical"}}) {
        Case c{planform, name, {}, testing::DesignWith(planform)};
        c.Sheet = testing::SheetOf(c.Design, "30%,60%,90%");
        const fs::path step = dir.Path() / (std::string(name) + ".step");
        ASSERT_EQ(WriteFileAtomically(step, Step(c.Sheet, {})), "");
        std::vector<double> radii;
        for (const geometry::BuildStation& s : c.Sheet.Stations)
            radii.push_back(s.RadiusInches * MillimetresPerInch);
        files.push_back({step, radii});
        cases.push_back(std::move(c));
    }
    const nlohmann::json report = FreeCadReport(dir, files);
    ASSERT_EQ(report.size(), cases.size());
    // A second export in the same process is the first one's bytes: nothing in the file counts
    // the exports (the library numbers its products unless told their names), and its date is
    // SOURCE_DATE_EPOCH's 1700000000 s, 2023-11-14 22:13:20 UTC.
    std::ifstream firstFile(files[0].first, std::ios::binary);
    const std::string first{std::istreambuf_iterator<char>(firstFile), std::istreambuf_iterator<char>()};
    EXPECT_NE(first.find("'2023-11-14T22:13:20'"), std::string::npos);
    EXPECT_TRUE(Step(cases[0].Sheet, {}) == first);
    unsetenv("SOURCE_DATE_EPOCH");

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const nlohmann::json& r = report[i];
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(r["valid"].get<bool>());
        EXPECT_TRUE(r["closed"].get<bool>());
        EXPECT_EQ(r["solids"].get<int>(), 1);
        const double volume = r["volume"].get<double>();

        const fs::path stl = dir.Path() / (std::string(c.Name) + ".stl");
        ASSERT_EQ(WriteFileAtomically(stl, geometry::BladeStl(c.Sheet)), "");
        const StlFigures mesh = Admesh(stl);
        EXPECT_NEAR(volume / mesh.Volume, 1, 0.005);
        double worstBox = 0;
        for (int k = 0; k < 6; ++k)
            worstBox = std::max(worstBox, std::abs(r["box"][static_cast<std::size_t>(k)].get<double>() - mesh.Box[k]));
        // The smooth loft rounds the carved root's shoulder, where it turns from round to falling
        // fast, a little beyond the STL's straight facets between rings: 0.6 mm on the 210 mm
        // thick shank of the elliptical blade, hundredths elsewhere.
        EXPECT_LT(worstBox, c.Planform == PlanformType::EllipticalChord ? 0.75 : 0.1);

        // The integral of section area along the blade, to the tip face: area = A(t(r)) c(r)^2,
        // A of the published section at the blade's thickness there, c(r) the blade's chord
        // (Simpson's rule).
        const geometry::NacaFourDigit s = c.Sheet.Section;
        const double h = c.Sheet.HubEndInches * MillimetresPerInch, R = c.Sheet.TipInches * MillimetresPerInch;
        const double e = geometry::LoftEndInches(c.Sheet, {}) * MillimetresPerInch;
        const double unitArea = testing::PublishedSectionArea(s.Camber, s.CamberPosition, 1);
        double integral = 0;
        constexpr int n = 400;
        for (int k = 0; k <= n; ++k) {
            const double r = h + (e - h) * k / n;
            const double chord = c.Sheet.Blade.ChordInches(r / MillimetresPerInch) * MillimetresPerInch;
            integral +=
                (k == 0 || k == n ? 1 : k % 2 ? 4 : 2) * unitArea * c.Sheet.Thickness(r / R) * chord * chord * (e - h) / (3 * n);
        }
        EXPECT_NEAR(volume / integral, 1, 0.005);

        // The flat DXF's outline of each sliced station, from its leading edge.
        std::string dxfText;
        ASSERT_EQ(geometry::BuildSheetDxf(c.Sheet, {}, dxfText), "");
        const fs::path dxf = dir.Path() / (std::string(c.Name) + ".dxf");
        ASSERT_EQ(WriteFileAtomically(dxf, dxfText), "");
        FlatOutlines outlines;
        DL_Dxf reader;
        ASSERT_TRUE(reader.in(dxf.string(), &outlines));
        double worstSlice = 0;
        ASSERT_EQ(r["slices"].size(), c.Sheet.Stations.size());
        for (std::size_t k = 0; k < c.Sheet.Stations.size(); ++k) {
            const geometry::BuildStation& station = c.Sheet.Stations[k];
            std::vector<Point2> outline = outlines.Outlines[geometry::StationLayerName(station)];
            ASSERT_EQ(outline.size(), c.Sheet.UnitOutline.size());
            const Point2 le = outline[outline.size() / 2];
            for (Point2& p : outline)
                p = {p.X - le.X, p.Y - le.Y};
            const nlohmann::json& slice = r["slices"][k];
            EXPECT_EQ(slice["wires"].get<int>(), 1);
            // Into the section's frame: the quarter chord on the axis, turned back by the blade angle.
            const double beta = station.BetaDegrees * std::numbers::pi / 180;
            const double chord = station.ChordInches * MillimetresPerInch;
            std::vector<Point2> cut;
            for (const auto& point : slice["points"]) {
                const double y = point[1].get<double>(), z = point[2].get<double>();
                const double ahead = y * std::cos(beta) + z * std::sin(beta);
                const double up = -y * std::sin(beta) + z * std::cos(beta);
                cut.push_back({c.Sheet.Options.StackingChordFraction * chord - ahead, up});
            }
            ASSERT_GT(cut.size(), 100u);
            for (const Point2& p : cut)
                worstSlice = std::max(worstSlice, DistanceToPolygon(p, outline));
            for (const Point2& p : outline)
                worstSlice = std::max(worstSlice, DistanceToPolygon(p, cut));
        }
        EXPECT_LT(worstSlice, 0.05);
        std::cout << c.Name << ": FreeCAD volume " << volume << " mm3 (" << r["faces"] << " faces), STL " << mesh.Volume
                  << " (" << 100 * (volume / mesh.Volume - 1) << " %), integral " << integral << " ("
                  << 100 * (volume / integral - 1) << " %); bounding box within " << worstBox
                  << " mm; slices within " << worstSlice << " mm of the DXF; STEP " << fs::file_size(files[i].first)
                  << " bytes\n";
    }
}

// All blades with the hub: FreeCAD reads one valid closed solid, larger than the blades alone
// and smaller than the STL's separate shells added up, whose overlaps the fuse has taken away.
TEST(BladeStep, AllBladesAndTheHubAreOneSolid)
{
    testing::TempDir dir;
    const BuildSheet sheet = testing::SheetOf(testing::DesignWith(PlanformType::EllipticalChord, 3));
    geometry::BladeMeshOptions all;
    all.AllBlades = true;
    const fs::path blade = dir.Path() / "blade.step", whole = dir.Path() / "all.step", stl = dir.Path() / "all.stl";
    ASSERT_EQ(WriteFileAtomically(blade, Step(sheet, {})), "");
    ASSERT_EQ(WriteFileAtomically(whole, Step(sheet, all)), "");
    ASSERT_EQ(WriteFileAtomically(stl, geometry::BladeStl(sheet, all)), "");
    const nlohmann::json report = FreeCadReport(dir, {{blade, {}}, {whole, {}}});
    ASSERT_EQ(report.size(), 2u);
    const nlohmann::json& r = report[1];
    EXPECT_TRUE(r["valid"].get<bool>());
    EXPECT_TRUE(r["closed"].get<bool>());
    EXPECT_EQ(r["solids"].get<int>(), 1);
    EXPECT_EQ(r["shells"].get<int>(), 1);
    const double blades = 3 * report[0]["volume"].get<double>();
    const StlFigures mesh = Admesh(stl);
    EXPECT_GT(r["volume"].get<double>(), blades);
    EXPECT_LT(r["volume"].get<double>(), mesh.Volume);
    // Reaching the tips and round the hub: the STL's extent.
    double worstBox = 0;
    for (int k = 0; k < 6; ++k)
        worstBox = std::max(worstBox, std::abs(r["box"][static_cast<std::size_t>(k)].get<double>() - mesh.Box[k]));
    EXPECT_LT(worstBox, 0.1);
    const double shells = mesh.Volume;
    std::cout << "all blades and hub: FreeCAD volume " << r["volume"] << " mm3, " << r["faces"]
              << " faces; three blades " << blades << ", STL shells " << shells << "; bounding box within " << worstBox
              << " mm; STEP " << fs::file_size(whole) << " bytes\n";
}

TEST(BladeStep, ASheetWithoutABladeGivesAReasonAndNoBytes)
{
    std::string bytes = "left over";
    EXPECT_NE(BladeStep(BuildSheet{}, {}, bytes), "");
    EXPECT_EQ(bytes, "");
}

}  // namespace
}  // namespace tarvex::cad
