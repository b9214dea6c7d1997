// The build sheet's section drawing, read back from its pixels: the face line and the chord
// line stand at the angles the station table gives, against the plane of rotation.

#include "BuildSheetPicture.h"

#include "TestDesigns.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using namespace tarvex;

/// Angle below the horizontal, degrees, of the principal axis of the pixels that `belongs`
/// takes for the line's own (its smoothed edges included); NaN with too few.
template <class Test>
double DrawnAngleDegrees(const QImage& image, Test belongs, int& count)
{
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    // The key to the lines' colours takes the bottom strip: left out.
    for (int y = 0; y < image.height() - 36; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!belongs(image.pixelColor(x, y)))
                continue;
            n += 1;
            sx += x;
            sy += y;
            sxx += double(x) * x;
            syy += double(y) * y;
            sxy += double(x) * y;
        }
    }
    count = static_cast<int>(n);
    if (n < 20)
        return std::nan("");
    const double cxx = sxx / n - sx / n * sx / n, cyy = syy / n - sy / n * sy / n, cxy = sxy / n - sx / n * sy / n;
    return 0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / std::numbers::pi;  // pixel y grows downwards
}

/// Pixels of the face line (blue) and the chord line (red), told apart by hue from the black
/// outline and labels, the grey guides and the pale fill.
bool IsFaceLine(const QColor& c) { return c.blue() - c.red() > 50 && c.blue() - c.green() > 30; }
bool IsChordLine(const QColor& c) { return c.red() - c.green() > 50 && c.red() - c.blue() > 50; }

TEST(BuildSheetPicture, FaceAndChordLinesStandAtTheTablesAngles)
{
    // Stations near the hub (steep) and the tip (flat) of two planforms and airfoils.
    const std::array<std::pair<PlanformType, int>, 2> designs = {
        {{PlanformType::RectangularChord, 11}, {PlanformType::EllipticalChord, 3}}};
    for (const auto& [planform, airfoil] : designs) {
        const geometry::BuildSheet sheet =
            tarvex::testing::SheetOf(tarvex::testing::DesignWith(planform, 2, airfoil), "20%");
        for (const int index : {0, static_cast<int>(sheet.Stations.size()) - 2}) {
            const geometry::BuildStation& station = sheet.Stations.at(static_cast<std::size_t>(index));
            QImage image(900, 600, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                report::DrawSectionPicture(painter, QRectF(image.rect()), sheet, index, geometry::LengthUnit::Inches);
            }
            int faceCount = 0, chordCount = 0;
            EXPECT_NEAR(DrawnAngleDegrees(image, IsFaceLine, faceCount), station.FaceAngleDegrees, 0.3)
                << "station " << station.Number;
            EXPECT_NEAR(DrawnAngleDegrees(image, IsChordLine, chordCount), station.BetaDegrees, 0.3)
                << "station " << station.Number;
            EXPECT_GT(faceCount, 100);
            EXPECT_GT(chordCount, 100);

            // The whole chord is in the picture.
            const QTransform t = report::SectionPictureTransform(QRectF(image.rect()), sheet, station);
            const double chordMm = station.ChordInches * geometry::MillimetresPerInch;
            EXPECT_TRUE(QRectF(image.rect()).contains(t.map(QPointF(0, 0))));
            EXPECT_TRUE(QRectF(image.rect()).contains(t.map(QPointF(chordMm, 0))));
        }
    }
}

// The tip of an elliptical blade has no chord: a note takes the drawing's place, no lines.
TEST(BuildSheetPicture, AStationWithoutChordDrawsNoLines)
{
    const geometry::BuildSheet sheet =
        tarvex::testing::SheetOf(tarvex::testing::DesignWith(PlanformType::EllipticalChord), "20%");
    ASSERT_EQ(sheet.Stations.back().ChordInches, 0);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        report::DrawSectionPicture(painter, QRectF(image.rect()), sheet, static_cast<int>(sheet.Stations.size()) - 1,
                                   geometry::LengthUnit::Millimetres);
        report::DrawPlanformPicture(painter, QRectF(image.rect()), sheet, 99, geometry::LengthUnit::Millimetres);
    }
    int face = 0, chord = 0;
    DrawnAngleDegrees(image, IsFaceLine, face);
    DrawnAngleDegrees(image, IsChordLine, chord);
    EXPECT_EQ(face, 0);
    EXPECT_EQ(chord, 0);
}

}  // namespace
