#include "TemplatePdf.h"

#include "PdfCheck.h"

#include "TestDesigns.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <vector>

namespace tarvex::report {
namespace {

using geometry::Point2;
using testing::TempDir;

constexpr double MmPerPoint = 25.4 / 72;

/// A stroked path of a page as poppler's SVG output gives it, in millimetres from the page's
/// top left: only the straight-segment paths Tarvex draws (outlines, lines), and the circles'
/// count.
struct StrokedPath {
    std::vector<Point2> Points;
    bool Closed = false;
    bool Curved = false;
};

std::vector<StrokedPath> PagePaths(const std::filesystem::path& pdf, int page, const TempDir& dir)
{
    const std::filesystem::path svg = dir.Path() / ("page" + std::to_string(page) + ".svg");
    int status = 0;
    testing::RunCommand(PDFTOCAIRO_PROGRAM " -svg -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                            pdf.string() + "' '" + svg.string() + "' 2>&1",
                        status);
    EXPECT_EQ(status, 0);
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::regex pathPattern(R"re(<path style="fill:none;[^"]*" d="([^"]*)" transform="matrix\(([^)]*)\)"/>)re");
    std::vector<StrokedPath> paths;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pathPattern); it != std::sregex_iterator(); ++it) {
        double m[6];
        std::stringstream matrix((*it)[2].str());
        for (double& v : m) {
            matrix >> v;
            matrix.ignore(1);
        }
        StrokedPath path;
        std::stringstream d((*it)[1].str());
        for (std::string op; d >> op;) {
            if (op == "Z") {
                path.Closed = true;
            } else if (op == "C") {
                path.Curved = true;
                double skip;
                for (int k = 0; k < 6; ++k)
                    d >> skip;
            } else if (op == "M" || op == "L") {
                double x, y;
                d >> x >> y;
                if (path.Closed)
                    break;  // the move back to the start that follows a close
                path.Points.push_back(
                    {(m[0] * x + m[2] * y + m[4]) * MmPerPoint, (m[1] * x + m[3] * y + m[5]) * MmPerPoint});
            }
        }
        paths.push_back(path);
    }
    return paths;
}

int PageCount(const std::filesystem::path& pdf, double& widthMm, double& heightMm)
{
    int status = 0;
    const std::string info = testing::RunCommand(PDFINFO_PROGRAM " '" + pdf.string() + "'", status);
    std::smatch m;
    const std::regex size(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)"), pages(R"(Pages:\s+([0-9]+))");
    EXPECT_TRUE(std::regex_search(info, m, size)) << info;
    widthMm = std::stod(m[1]) * MmPerPoint;
    heightMm = std::stod(m[2]) * MmPerPoint;
    EXPECT_TRUE(std::regex_search(info, m, pages)) << info;
    return std::stoi(m[1]);
}

double Length(const StrokedPath& p)
{
    return std::hypot(p.Points.back().X - p.Points.front().X, p.Points.back().Y - p.Points.front().Y);
}

bool IsHorizontalLine(const StrokedPath& p)
{
    return p.Points.size() == 2 && !p.Closed && std::fabs(p.Points[0].Y - p.Points[1].Y) < 1e-6;
}

/// The outlines of a page: closed paths of many points. (The PDF writer merges points closer
/// than its own resolution, so the count is not the section's own.)
std::vector<StrokedPath> Outlines(const std::vector<StrokedPath>& paths)
{
    std::vector<StrokedPath> outlines;
    for (const StrokedPath& p : paths)
        if (p.Closed && p.Points.size() > 150)
            outlines.push_back(p);
    return outlines;
}

/// The trailing edge of an outline: midway between its first and last points, the two corners.
Point2 TrailingEdge(const StrokedPath& outline)
{
    return {0.5 * (outline.Points.front().X + outline.Points.back().X),
            0.5 * (outline.Points.front().Y + outline.Points.back().Y)};
}

struct PaperCase {
    Paper Sheet;
    double WidthMm, HeightMm;
};

class TemplatePdf : public ::testing::TestWithParam<PaperCase> {};

// Read back from the PDF's own coordinates: the page size, both check bars on every page, and
// each station's outline once, at 1 : 1 (its leading edge to its trailing edge is the table's
// chord), with the chord line the same length beside it.
TEST_P(TemplatePdf, PagesBarsAndOutlinesMeasureTrue)
{
    const PaperCase paper = GetParam();
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::RectangularChord);
    const geometry::BuildSheet sheet = testing::SheetOf(d, "10%");
    TempDir dir;
    const auto pdf = dir.Path() / "templates.pdf";
    ASSERT_EQ(WriteTemplatesPdf(pdf.string(), sheet, paper.Sheet), "");

    double width = 0, height = 0;
    const int pages = PageCount(pdf, width, height);
    EXPECT_NEAR(width, paper.WidthMm, 0.2);
    EXPECT_NEAR(height, paper.HeightMm, 0.2);
    ASSERT_GE(pages, 2);

    std::vector<StrokedPath> outlines;
    std::vector<double> chords;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<StrokedPath> paths = PagePaths(pdf, page, dir);
        int metric = 0, inch = 0;
        for (const StrokedPath& p : paths) {
            if (!IsHorizontalLine(p))
                continue;
            metric += std::fabs(Length(p) - 100) < 0.1;
            inch += std::fabs(Length(p) - 101.6) < 0.1;
        }
        EXPECT_EQ(metric, 1) << "page " << page;
        EXPECT_EQ(inch, 1) << "page " << page;
        // Each outline with its chord line: from the leading edge to the outline's trailing edge.
        for (const StrokedPath& o : Outlines(paths)) {
            const Point2 te = TrailingEdge(o);
            const auto chordLine = std::find_if(paths.begin(), paths.end(), [&](const StrokedPath& p) {
                return IsHorizontalLine(p) && std::hypot(p.Points[1].X - te.X, p.Points[1].Y - te.Y) < 1e-3;
            });
            ASSERT_NE(chordLine, paths.end()) << "page " << page;
            outlines.push_back(o);
            chords.push_back(Length(*chordLine));
            // The nose lies on the chord line's leading end, give or take the bulge of a cambered
            // nose ahead of it (under a millimetre on the 4415, under 2 % of the chord on the
            // carved root's round shank).
            double ahead = 0;
            for (const Point2& q : o.Points)
                ahead = std::max(ahead, chordLine->Points[0].X - q.X);
            EXPECT_LT(ahead, std::max(1.0, 0.02 * Length(*chordLine)));
        }
    }
    ASSERT_EQ(outlines.size(), sheet.Stations.size());
    for (std::size_t i = 0; i < outlines.size(); ++i)
        EXPECT_NEAR(chords[i], sheet.Stations[i].ChordInches * geometry::MillimetresPerInch, 0.1) << i;
}

INSTANTIATE_TEST_SUITE_P(Papers, TemplatePdf,
                         ::testing::Values(PaperCase{Paper::Letter, 215.9, 279.4}, PaperCase{Paper::A4, 210, 297}),
                         [](const auto& info) { return info.param.Sheet == Paper::A4 ? "A4" : "Letter"; });

// An elliptical blade's inner sections are wider than a portrait page: each is tiled, and the
// next tile shows the same outline shifted by exactly one tile step, with registration marks
// that land on each other when the tiles are laid over their shared strip.
TEST(TemplatePdfTiles, WideSectionsTileWithMatchingMarks)
{
    // The straight blade's: the carved root's round shank is as tall as it is wide, and tiles
    // down the page as well.
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::EllipticalChord);
    geometry::BuildSheetOptions options;
    options.Thickness.Root = ThicknessLaw::Kind::Straight;
    ASSERT_EQ(geometry::ParseStationSpacing("22%,90%", options.Stations), "");
    geometry::BuildSheet sheet;
    ASSERT_EQ(geometry::MakeBuildSheet(d.Inputs, d.Results, options, sheet), "");
    const TemplateLayout layout = LayoutFor(Paper::Letter);
    ASSERT_GT(sheet.Stations[0].ChordInches * geometry::MillimetresPerInch, layout.ContentWidth);
    TempDir dir;
    const auto pdf = dir.Path() / "tiles.pdf";
    ASSERT_EQ(WriteTemplatesPdf(pdf.string(), sheet, Paper::Letter), "");
    double width = 0, height = 0;
    ASSERT_EQ(PageCount(pdf, width, height), 3);  // two tiles for the hub end, one page at 90 %
    EXPECT_EQ(TemplatePageCount(sheet, Paper::Letter), 3);

    const auto first = PagePaths(pdf, 1, dir), second = PagePaths(pdf, 2, dir);
    ASSERT_EQ(Outlines(first).size(), 1u);
    ASSERT_EQ(Outlines(second).size(), 1u);
    const double step = layout.ContentWidth - layout.TileOverlap;
    const Point2 a = TrailingEdge(Outlines(first)[0]), b = TrailingEdge(Outlines(second)[0]);
    EXPECT_NEAR(a.X - b.X, step, 1e-3);
    EXPECT_NEAR(a.Y, b.Y, 1e-3);

    // Mark centres: the middle of each mark's 10 mm cross bar.
    const auto marks = [](const std::vector<StrokedPath>& paths) {
        std::vector<Point2> centres;
        for (const StrokedPath& p : paths)
            if (IsHorizontalLine(p) && std::fabs(Length(p) - 10) < 1e-3)
                centres.push_back({0.5 * (p.Points[0].X + p.Points[1].X), p.Points[0].Y});
        return centres;
    };
    const std::vector<Point2> left = marks(first), right = marks(second);
    ASSERT_GE(left.size(), 2u);
    ASSERT_EQ(left.size(), right.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_NEAR(left[i].X - right[i].X, step, 1e-3);
        EXPECT_NEAR(left[i].Y, right[i].Y, 1e-3);
        // In the strip both tiles show.
        EXPECT_GT(right[i].X, layout.ContentLeft);
        EXPECT_LT(right[i].X, layout.ContentLeft + layout.TileOverlap);
    }
    EXPECT_EQ(Outlines(PagePaths(pdf, 3, dir)).size(), 1u);
}

// A blade of absurd size in fine stations would draw for hours into a file of gigabytes.
TEST(TemplatePdfTiles, TooManyPagesAreRefusedBeforeTheFileIsBegun)
{
    const testing::PlanformDesign d = testing::DesignWith(PlanformType::RectangularChord);
    geometry::BuildSheet sheet = testing::SheetOf(d, "5%");
    for (geometry::BuildStation& station : sheet.Stations)
        station.ChordInches = 303;
    ASSERT_GT(TemplatePageCount(sheet, Paper::A4), MaxTemplatePages);
    TempDir dir;
    const auto pdf = dir.Path() / "huge.pdf";
    const std::string problem = WriteTemplatesPdf(pdf.string(), sheet, Paper::A4);
    EXPECT_NE(problem.find("more than 1000; take fewer stations"), std::string::npos) << problem;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    for (geometry::BuildStation& station : sheet.Stations)
        station.ChordInches = 1e308;
    EXPECT_FALSE(TemplatePageCount(sheet, Paper::A4) <= MaxTemplatePages);
}

TEST(TemplatePdfCommand, DesignerWritesTemplatesWholeOrNotAtAll)
{
    TempDir dir;
    int status = 0;
    const std::string program = TARVEX_DESIGN_PROGRAM;
    const auto ok = dir.Path() / "t.pdf";
    testing::RunCommand("'" + program + "' --templates '" + ok.string() + "' --paper A4 --stations 20% >/dev/null 2>&1",
                        status);
    EXPECT_EQ(status, 0);
    double width = 0, height = 0;
    EXPECT_GE(PageCount(ok, width, height), 1);
    EXPECT_NEAR(width, 210, 0.2);

    const auto missing = dir.Path() / "missing" / "t.pdf";
    const std::string err =
        testing::RunCommand("'" + program + "' --templates '" + missing.string() + "' 2>&1 >/dev/null", status);
    EXPECT_EQ(status, 3);
    EXPECT_NE(err.find("Cannot write the templates to '" + missing.string() + "': "), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

    testing::RunCommand("'" + program + "' --templates '" + ok.string() + "' --paper legal >/dev/null 2>&1", status);
    EXPECT_EQ(status, 2);
}

// The same input gives the same bytes, run after run (Qt's fonts in a fixed order), with the
// date SOURCE_DATE_EPOCH gives, as poppler reads it.
TEST(TemplatePdfCommand, RunsWithTheSameInputGiveTheSameBytes)
{
    TempDir dir;
    const std::string program = TARVEX_DESIGN_PROGRAM;
    // Each run has a hash seed of its own: enough runs that both font orders would turn up.
    std::vector<std::string> files;
    for (int run = 0; run < 6; ++run) {
        const auto path = dir.Path() / ("t" + std::to_string(run) + ".pdf");
        int status = 0;
        testing::RunCommand("SOURCE_DATE_EPOCH=1700000000 '" + program + "' --templates '" + path.string() +
                                "' --stations 2in >/dev/null 2>&1",
                            status);
        ASSERT_EQ(status, 0);
        std::ifstream in(path, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        EXPECT_EQ(files.back(), files.front()) << "run " << run;
    }
    int status = 0;
    const std::string info = testing::RunCommand(
        std::string(PDFINFO_PROGRAM) + " -isodates '" + (dir.Path() / "t0.pdf").string() + "'", status);
    EXPECT_NE(info.find("2023-11-14T22:13:20"), std::string::npos) << info;
}

TEST(TemplatePdfCommand, CreationDateTakesTheGivenTimeAtTheSameLength)
{
    struct Case {
        const char* Pdf;
        long long Epoch;
        const char* Stamped;
    };
    constexpr std::array cases = {
        Case{"x\n/CreationDate (D:20261217060254Z)\ny", 1700000000, "x\n/CreationDate (D:20231114221320Z)\ny"},
        Case{"/CreationDate (D:20261217070254+01'00')", 0, "/CreationDate (D:19700101000000+00'00')"},
        Case{"/CreationDate (D:20261217060254Z)", 253402300799, "/CreationDate (D:99991231235959Z)"},
        Case{"no date here", 0, "no date here"},
        Case{"/CreationDate (D:2026)", 0, "/CreationDate (D:2026)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithCreationDate(c.Pdf, c.Epoch), c.Stamped) << c.Pdf;
}

}  // namespace
}  // namespace tarvex::report

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
