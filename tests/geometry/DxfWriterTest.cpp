#include "DxfWriter.h"

#include "AtomicFile.h"
#include "TestDesigns.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    };
    std::vector<std::string> Layers;
    std::vector<Polyline> Polylines;
    std::map<std::string, int> Texts;

    void addLayer(const DL_LayerData& data) override { Layers.push_back(data.name); }
    void addPolyline(const DL_PolylineData& data) override
    {
        Polylines.push_back({attributes.getLayer(), data.flags, {}});
    }
    void addVertex(const DL_VertexData& data) override
    {
        ASSERT_FALSE(Polylines.empty());
        Polylines.back().Vertices.push_back({data.x, data.y});
    }
    void addText(const DL_TextData&) override { ++Texts[attributes.getLayer()]; }
};

DxfContents ReadBack(const BuildSheet& sheet)
{
    testing::TempDir dir;
    const auto path = dir.Path() / "sheet.dxf";
    EXPECT_EQ(WriteFileAtomically(path, BuildSheetDxf(sheet)), "");
    DxfContents contents;
    DL_Dxf reader;
    EXPECT_TRUE(reader.in(path.string(), &contents));
    return contents;
}

TEST(DxfWriter, EachStationOutlineOnItsLayerMatchesTheTable)
{
    for (const PlanformType planform : {PlanformType::TaperedChord, PlanformType::EllipticalChord}) {
        const testing::PlanformDesign d = testing::DesignWith(planform);
        const BuildSheet sheet = testing::SheetOf(d);
        const DxfContents dxf = ReadBack(sheet);

        // An elliptical blade's tip station has no chord and so no outline.
        std::vector<const BuildStation*> drawn;
        for (const BuildStation& s : sheet.Stations)
            if (s.ChordInches > 0)
                drawn.push_back(&s);
        EXPECT_EQ(drawn.size(),
                  planform == PlanformType::EllipticalChord ? sheet.Stations.size() - 1 : sheet.Stations.size());
        ASSERT_EQ(dxf.Polylines.size(), drawn.size() + 1);
        ASSERT_EQ(dxf.Layers.size(), drawn.size() + 1);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const BuildStation& s = *drawn[i];
            const auto& line = dxf.Polylines[i];
            EXPECT_EQ(line.Layer, StationLayerName(s));
            EXPECT_EQ(std::count(dxf.Layers.begin(), dxf.Layers.end(), line.Layer), 1);
            EXPECT_EQ(dxf.Texts.at(line.Layer), 1);
            EXPECT_EQ(line.Flags & 1, 1) << "closed";
            const std::size_t n = (line.Vertices.size() - 1) / 2;
            ASSERT_EQ(line.Vertices.size(), 2 * std::size_t{DefaultSurfaceIntervals} + 1);
            // Leading edge at the origin; trailing edge (between the two corners) one chord along x.
            const double chordMm = s.ChordInches * MillimetresPerInch;
            EXPECT_NEAR(line.Vertices[n].X, 0, 1e-6);
            EXPECT_NEAR(line.Vertices[n].Y, 0, 1e-6);
            EXPECT_NEAR(0.5 * (line.Vertices.front().X + line.Vertices.back().X), chordMm, 2e-6);
            EXPECT_NEAR(0.5 * (line.Vertices.front().Y + line.Vertices.back().Y), 0, 2e-6);
            // The thickest place across the chord line, as the table gives it.
            double thickest = 0;
            for (std::size_t k = 0; k < n; ++k)
                for (std::size_t j = n; j + 1 < line.Vertices.size(); ++j) {
                    const Point2& u = line.Vertices[k];
                    const Point2& a = line.Vertices[j];
                    const Point2& b = line.Vertices[j + 1];
                    if (a.X <= u.X && u.X < b.X)
                        thickest = std::max(thickest, u.Y - (a.Y + (b.Y - a.Y) * (u.X - a.X) / (b.X - a.X)));
                }
            EXPECT_NEAR(thickest, s.MaxThicknessInches * MillimetresPerInch, 0.002 * chordMm);
        }

        const auto& planformLine = dxf.Polylines.back();
        EXPECT_EQ(planformLine.Layer, PlanformLayerName);
        EXPECT_EQ(planformLine.Flags & 1, 1);
        double xMin = 1e9, xMax = 0;
        for (const Point2& p : planformLine.Vertices) {
            xMin = std::min(xMin, p.X);
            xMax = std::max(xMax, p.X);
        }
        EXPECT_NEAR(xMin, sheet.HubEndInches * MillimetresPerInch, 1e-6);
        EXPECT_NEAR(xMax, sheet.TipInches * MillimetresPerInch, 1e-6);
        // Across the blade at each station: leading minus trailing edge is the chord.
        const double axis = PlanformAxisYMm(sheet);
        for (const BuildStation* s : drawn) {
            // The file's six decimals may put the hub end a hair outside the station's radius.
            const double x = std::clamp(s->RadiusInches * MillimetresPerInch, xMin, xMax);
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

}  // namespace
}  // namespace tarvex::geometry
