#include "DxfWriter.h"

#include "AtomicFile.h"
#include "TestDesigns.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include "BladeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>

namespace tarvex::geometry {
namespace {

/// What dxflib hands over while it reads: layers, and each polyline with its vertices.
class DxfContents : public DL_CreationAdapter {
public:
    struct Polyline {
        std::string Layer;
        int Flags = 0;
        std::vector<Point2> Vertices;
        std::vector<Vec3> Vertices3;
    };
    struct Line {
        std::string Layer;
        Vec3 From, To;
    };
    std::vector<std::string> Layers;
    std::vector<Polyline> Polylines;
    std::vector<Line> Lines;
    std::map<std::string, int> Texts;

    void addLayer(const DL_LayerData& data) override { Layers.push_back(data.name); }
    void addPolyline(const DL_PolylineData& data) override
    {
        Polylines.push_back({attributes.getLayer(), data.flags, {}, {}});
    }
    void addVertex(const DL_VertexData& data) override
    {
        ASSERT_FALSE(Polylines.empty());
        Polylines.back().Vertices.push_back({data.x, data.y});
        Polylines.back().Vertices3.push_back({data.x, data.y, data.z});
    }
    void addLine(const DL_LineData& data) override
    {
        Lines.push_back({attributes.getLayer(), {data.x1, data.y1, data.z1}, {data.x2, data.y2, data.z2}});
    }
    void addText(const DL_TextData&) override { ++Texts[attributes.getLayer()]; }
};

DxfContents ReadText(const std::string& text)
{
    testing::TempDir dir;
    const auto path = dir.Path() / "sheet.dxf";
    EXPECT_EQ(WriteFileAtomically(path, text), "");
    DxfContents contents;
    DL_Dxf reader;
    EXPECT_TRUE(reader.in(path.string(), &contents));
    return contents;
}

DxfContents ReadBack(const BuildSheet& sheet, const DxfSheet& paper = {})
{
    std::string text;
    EXPECT_EQ(BuildSheetDxf(sheet, paper, text), "");
    return ReadText(text);
}

/// A sheet large enough for the whole planform in one length.
DxfSheet LargeSheet()
{
    DxfSheet sheet;
    EXPECT_EQ(ParseDxfSheet("2000x1500", sheet), "");
    return sheet;
}

Box BoundsOf(const std::vector<Point2>& points)
{
    Box box{1e300, 1e300, -1e300, -1e300};
    for (const Point2& p : points) {
        box.Left = std::min(box.Left, p.X);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::min(box.Bottom, p.Y);
        box.Top = std::max(box.Top, p.Y);
    }
    return box;
}

TEST(DxfWriter, EachStationOutlineOnItsLayerMatchesTheTable)
{
    for (const PlanformType planform : {PlanformType::TaperedChord, PlanformType::EllipticalChord}) {
        const testing::PlanformDesign d = testing::DesignWith(planform);
        const BuildSheet sheet = testing::SheetOf(d);
        const DxfContents dxf = ReadBack(sheet, LargeSheet());

        // An elliptical blade's tip station has no chord and so no outline.
        std::vector<const BuildStation*> drawn;
        for (const BuildStation& s : sheet.Stations)
            if (s.ChordInches > 0)
                drawn.push_back(&s);
        EXPECT_EQ(drawn.size(),
                  planform == PlanformType::EllipticalChord ? sheet.Stations.size() - 1 : sheet.Stations.size());
        // The sheet's frame, each station's outline, the planform in one length.
        ASSERT_EQ(dxf.Polylines.size(), drawn.size() + 2);
        ASSERT_EQ(dxf.Layers.size(), drawn.size() + 3);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const BuildStation& s = *drawn[i];
            const auto& line = dxf.Polylines[i + 1];
            EXPECT_EQ(line.Layer, StationLayerName(s));
            EXPECT_EQ(std::count(dxf.Layers.begin(), dxf.Layers.end(), line.Layer), 1);
            EXPECT_EQ(dxf.Texts.at(line.Layer), 2);
            EXPECT_EQ(line.Flags & 1, 1) << "closed";
            const std::size_t n = (line.Vertices.size() - 1) / 2;
            ASSERT_EQ(line.Vertices.size(), 2 * std::size_t{DefaultSurfaceIntervals} + 1);
            // Moved, not turned: the trailing edge (between the two corners) one chord along x
            // from the leading edge, where the chord line on MARKS starts.
            const double chordMm = s.ChordInches * MillimetresPerInch;
            const Point2 le = line.Vertices[n];
            EXPECT_NEAR(0.5 * (line.Vertices.front().X + line.Vertices.back().X) - le.X, chordMm, 2e-6);
            EXPECT_NEAR(0.5 * (line.Vertices.front().Y + line.Vertices.back().Y) - le.Y, 0, 2e-6);
            const auto chordLine = std::find_if(dxf.Lines.begin(), dxf.Lines.end(), [&](const auto& l) {
                return l.Layer == MarksLayerName && std::hypot(l.From.X - le.X, l.From.Y - le.Y) < 1e-5;
            });
            ASSERT_NE(chordLine, dxf.Lines.end()) << s.Number;
            EXPECT_NEAR(chordLine->To.X - le.X, chordMm, 1e-5);
            EXPECT_NEAR(chordLine->To.Y - le.Y, 0, 1e-5);
            // The thickest place across the chord line, as the table gives it.
            double thickest = 0;
            std::vector<Point2> local = line.Vertices;
            for (Point2& p : local)
                p = {p.X - le.X, p.Y - le.Y};
            for (std::size_t k = 0; k < n; ++k)
                for (std::size_t j = n; j + 1 < local.size(); ++j) {
                    const Point2& u = local[k];
                    const Point2& a = local[j];
                    const Point2& b = local[j + 1];
                    if (a.X <= u.X && u.X < b.X)
                        thickest = std::max(thickest, u.Y - (a.Y + (b.Y - a.Y) * (u.X - a.X) / (b.X - a.X)));
                }
            EXPECT_NEAR(thickest, s.MaxThicknessInches * MillimetresPerInch, 0.002 * chordMm);
        }

        const auto& planformLine = dxf.Polylines.back();
        EXPECT_EQ(planformLine.Layer, PlanformLayerName);
        EXPECT_EQ(planformLine.Flags & 1, 1);
        const Box extent = BoundsOf(planformLine.Vertices);
        const double xMin = extent.Left, xMax = extent.Right;
        EXPECT_NEAR(xMax - xMin, (sheet.TipInches - sheet.HubEndInches) * MillimetresPerInch, 2e-6);
        // The pitch axis on MARKS runs the whole length.
        const auto axisLine = std::find_if(dxf.Lines.begin(), dxf.Lines.end(), [&](const auto& l) {
            return l.Layer == MarksLayerName && std::abs(l.From.X - xMin) < 1e-5 && std::abs(l.To.X - xMax) < 1e-5;
        });
        ASSERT_NE(axisLine, dxf.Lines.end());
        const double axis = axisLine->From.Y;
        // Across the blade at each station: leading minus trailing edge is the chord.
        for (const BuildStation* s : drawn) {
            // The file's six decimals may put the hub end a hair outside the station's radius.
            const double x = std::clamp(xMin + (s->RadiusInches - sheet.HubEndInches) * MillimetresPerInch, xMin, xMax);
            double top = -1e9, bottom = 1e9;
            for (std::size_t k = 0; k + 1 < planformLine.Vertices.size(); ++k) {
                const Point2& a = planformLine.Vertices[k];
                const Point2& b = planformLine.Vertices[k + 1];
                if ((a.X - x) * (b.X - x) > 0 || a.X == b.X)
                    continue;
                const double y = a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
            const double chordMm = s->ChordInches * MillimetresPerInch;
            EXPECT_NEAR(top - bottom, chordMm, 1e-3 * chordMm + 1e-5) << s->RadiusPercent;
            EXPECT_NEAR(top - axis, 0.25 * chordMm, 1e-3 * chordMm + 1e-5) << s->RadiusPercent;
        }
    }
}

// Laid out for cutting: for every planform and from 5 to 20 stations, on letter paper and on a
// cutter's bed, no two outlines or lengths of planform share any part of their bounding boxes,
// each lies inside its sheet's frame within the margin, and the stations follow each other in
// reading order: to the right in a row, in a lower row, or on a later sheet.
TEST(DxfWriter, FlatLayoutKeepsEveryDrawingApartOnItsSheet)
{
    DxfSheet bed;
    ASSERT_EQ(ParseDxfSheet("600x400", bed), "");
    int drawings = 0;
    for (const PlanformType planform :
         {PlanformType::RectangularChord, PlanformType::TaperedChord, PlanformType::EllipticalChord}) {
        const testing::PlanformDesign d = testing::DesignWith(planform);
        for (const char* step : {"20%", "12%", "8%", "6%", "5%", "4%"}) {
            const BuildSheet sheet = testing::SheetOf(d, step);
            ASSERT_GE(sheet.Stations.size(), 5u);
            ASSERT_LE(sheet.Stations.size(), 21u);
            for (const DxfSheet& paper : {DxfSheet{}, PaperSheet("a4"), bed}) {
                const DxfContents dxf = ReadBack(sheet, paper);
                std::vector<Box> frames, boxes;
                std::vector<std::string> layers;
                for (const auto& line : dxf.Polylines) {
                    if (line.Layer == SheetLayerName) {
                        frames.push_back(BoundsOf(line.Vertices));
                        continue;
                    }
                    boxes.push_back(BoundsOf(line.Vertices));
                    layers.push_back(line.Layer);
                }
                ASSERT_FALSE(frames.empty());
                const auto sheetOf = [&](const Box& b) {
                    for (std::size_t k = 0; k < frames.size(); ++k) {
                        const Box& f = frames[k];
                        if (b.Left >= f.Left + paper.MarginMm - 1e-6 && b.Right <= f.Right - paper.MarginMm + 1e-6 &&
                            b.Bottom >= f.Bottom + paper.MarginMm - 1e-6 && b.Top <= f.Top - paper.MarginMm + 1e-6)
                            return static_cast<int>(k);
                    }
                    return -1;
                };
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    ASSERT_GE(sheetOf(boxes[i]), 0) << layers[i] << " lies off every sheet";
                    if (paper.Stated) {
                        EXPECT_NEAR(frames[static_cast<std::size_t>(sheetOf(boxes[i]))].Width(), paper.WidthMm, 1e-6);
                    }
                    for (std::size_t j = 0; j < i; ++j) {
                        const bool apart = boxes[i].Left > boxes[j].Right || boxes[j].Left > boxes[i].Right ||
                                           boxes[i].Bottom > boxes[j].Top || boxes[j].Bottom > boxes[i].Top;
                        ASSERT_TRUE(apart) << layers[i] << " overlaps " << layers[j] << ", " << step << ", sheet "
                                           << paper.WidthMm << " x " << paper.HeightMm;
                    }
                    if (i > 0 && layers[i] != PlanformLayerName) {
                        const Box& a = boxes[i - 1];
                        const Box& b = boxes[i];
                        EXPECT_TRUE(sheetOf(b) > sheetOf(a) || b.Left > a.Right || b.Top < a.Bottom)
                            << layers[i] << " out of order";
                    }
                }
                // Stations first, in order, then the planform.
                const std::size_t stations = static_cast<std::size_t>(std::count_if(
                    layers.begin(), layers.end(), [](const std::string& l) { return l.starts_with("STATION_"); }));
                for (std::size_t i = 0; i < layers.size(); ++i)
                    EXPECT_EQ(layers[i] == PlanformLayerName, i >= stations) << layers[i];
                drawings += static_cast<int>(boxes.size());
            }
        }
    }
    std::cout << drawings << " drawings laid out, none overlapping\n";
}

TEST(DxfWriter, TheSheetSizeIsReadWithItsUnitAndADrawingTooLargeForItIsRefused)
{
    struct Case {
        const char* Text;
        double Width, Height;  // 0: refused
    };
    for (const Case& c : {Case{"600x400", 600, 400}, Case{"600x400mm", 600, 400}, Case{"24x16in", 609.6, 406.4},
                          Case{"297X210", 297, 210}, Case{"600", 0, 0}, Case{"x400", 0, 0}, Case{"600x-4", 0, 0},
                          Case{"600x400cm", 0, 0}, Case{"nanxinf", 0, 0}, Case{"1e9x1", 0, 0}}) {
        DxfSheet sheet;
        const std::string problem = ParseDxfSheet(c.Text, sheet);
        if (c.Width == 0) {
            EXPECT_NE(problem, "") << c.Text;
            continue;
        }
        ASSERT_EQ(problem, "") << c.Text;
        EXPECT_NEAR(sheet.WidthMm, c.Width, 1e-9) << c.Text;
        EXPECT_NEAR(sheet.HeightMm, c.Height, 1e-9) << c.Text;
        EXPECT_TRUE(sheet.Stated);
    }

    const BuildSheet sheet = testing::SheetOf(testing::DesignWith(PlanformType::RectangularChord));
    const double rootChordMm = sheet.Stations.front().ChordInches * MillimetresPerInch;
    DxfSheet small;
    ASSERT_EQ(ParseDxfSheet("100x80", small), "");
    ASSERT_LT(small.WidthMm, rootChordMm);
    std::string dxf = "untouched";
    const std::string problem = BuildSheetDxf(sheet, small, dxf);
    EXPECT_NE(problem.find("station 1"), std::string::npos) << problem;
    EXPECT_NE(problem.find("80.0 mm x 60.0 mm"), std::string::npos) << problem;
    EXPECT_EQ(dxf, "untouched");

    // On paper the same drawing gets a sheet of its own, as large as it needs.
    DxfSheet paper = small;
    paper.Stated = false;
    const DxfContents contents = ReadBack(sheet, paper);
    const auto frames = std::count_if(contents.Polylines.begin(), contents.Polylines.end(),
                                      [](const auto& l) { return l.Layer == SheetLayerName; });
    EXPECT_GE(frames, static_cast<long>(sheet.Stations.size()));
}

// The section curves for lofting: every vertex of each station's 3-D polyline lies on the STL's
// solid where the plane of its radius cuts it, within 0.01 mm. Between its rings the STL is
// flat, which near an elliptical tip (95 %) puts its default mesh of 100 rings 0.014 mm off the
// true section; the check uses 400 rings, where the mesh's own error is a sixteenth of that.
TEST(DxfWriter, SectionCurvesLieOnTheStlsSectionsAtTheirRadii)
{
    for (const PlanformType planform : {PlanformType::TaperedChord, PlanformType::EllipticalChord}) {
        const BuildSheet sheet = testing::SheetOf(testing::DesignWith(planform, 3), "30%,55%,80%,95%");
        const DxfContents dxf = ReadText(BuildSheetDxf3d(sheet));

        // The STL as its bytes give it: 80-byte header, count, 50 bytes a facet.
        BladeMeshOptions fine;
        fine.SpanIntervals = 400;
        const std::string stl = BladeStl(sheet, fine);
        std::uint32_t count = 0;
        std::memcpy(&count, stl.data() + 80, 4);
        ASSERT_EQ(stl.size(), 84 + 50 * std::size_t{count});
        std::vector<std::array<Vec3, 3>> facets(count);
        for (std::size_t i = 0; i < count; ++i) {
            float v[9];
            std::memcpy(v, stl.data() + 84 + 50 * i + 12, sizeof v);
            for (std::size_t c = 0; c < 3; ++c)
                facets[i][c] = {v[3 * c], v[3 * c + 1], v[3 * c + 2]};
        }

        ASSERT_EQ(dxf.Polylines.size(), sheet.Stations.size());
        double worst = 0;
        for (std::size_t s = 0; s < sheet.Stations.size(); ++s) {
            const auto& line = dxf.Polylines[s];
            EXPECT_EQ(line.Layer, StationLayerName(sheet.Stations[s]));
            EXPECT_EQ(line.Flags & 9, 9) << "closed, 3-D";
            const double x0 = sheet.Stations[s].RadiusInches * MillimetresPerInch;
            // The STL's section: a segment where the plane cuts each facet.
            std::vector<std::array<Point2, 2>> cut;
            for (const auto& f : facets) {
                std::vector<Point2> ends;
                for (std::size_t e = 0; e < 3; ++e) {
                    const Vec3& a = f[e];
                    const Vec3& b = f[(e + 1) % 3];
                    if ((a.X < x0) != (b.X < x0)) {
                        const double u = (x0 - a.X) / (b.X - a.X);
                        ends.push_back({a.Y + u * (b.Y - a.Y), a.Z + u * (b.Z - a.Z)});
                    }
                }
                if (ends.size() == 2)
                    cut.push_back({ends[0], ends[1]});
            }
            ASSERT_GT(cut.size(), 100u);
            ASSERT_EQ(line.Vertices3.size(), sheet.UnitOutline.size());
            for (const Vec3& v : line.Vertices3) {
                EXPECT_NEAR(v.X, x0, 1e-6);
                double nearest = 1e300;
                for (const auto& [a, b] : cut) {
                    const double dx = b.X - a.X, dy = b.Y - a.Y;
                    const double t = std::clamp(
                        ((v.Y - a.X) * dx + (v.Z - a.Y) * dy) / std::max(dx * dx + dy * dy, 1e-300), 0.0, 1.0);
                    nearest = std::min(nearest, std::hypot(a.X + t * dx - v.Y, a.Y + t * dy - v.Z));
                }
                worst = std::max(worst, nearest);
            }
        }
        EXPECT_LT(worst, 0.01);
        std::cout << "largest distance of a 3-D DXF vertex from the STL's section: " << worst << " mm\n";
        ASSERT_EQ(dxf.Lines.size(), 1u);
        EXPECT_NEAR(dxf.Lines[0].From.X, sheet.HubEndInches * MillimetresPerInch, 1e-6);
        EXPECT_NEAR(dxf.Lines[0].To.X, sheet.TipInches * MillimetresPerInch, 1e-6);
    }
}

}  // namespace
}  // namespace tarvex::geometry
