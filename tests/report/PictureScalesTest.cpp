// The scales of the report's pictures: each axis on Heckbert's round-number ticks, taking in
// everything it shows. The expected labels are worked by hand from the ranges below.

#include "BuildSheetPicture.h"
#include "Fonts.h"
#include "StrengthPicture.h"
#include "ValidationPlot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tarvex::report {
namespace {

std::string Labels(const NiceScale& s, double upTo = HUGE_VAL)
{
    std::string text;
    for (int k = 0; k < s.Ticks && TickValue(s, k) <= upTo; ++k)
        text += (k ? " " : "") + TickText(s, k);
    return text;
}

/// A blade from 50 mm to 914.4 mm (36 in) in a wood of 120 MPa tension and 60 MPa compression,
/// the largest stresses of its one case `tension` and 35 MPa.
structure::StrengthReport BladeWithStresses(double tension)
{
    structure::StrengthReport r;
    r.Wood.TensionParallel = 120e6;
    r.Wood.CompressionParallel = 60e6;
    for (const double radius : {0.05, 0.4, 0.9144}) {
        structure::BeamStation b;
        b.Radius = radius;
        r.Blade.Stations.push_back(b);
    }
    structure::CaseStrength c;
    c.Case.Found = true;
    for (const double t : {tension, 10e6, 0.0}) {
        structure::StationStress s;
        s.MaxTension = t;
        s.MaxCompression = 35e6;
        c.Stations.push_back(s);
    }
    r.Cases.push_back(c);
    return r;
}

TEST(PictureScales, StrengthScalesTakeInTheWoodAndEveryStress)
{
    struct Case {
        double Tension;
        UnitSystem Units;
        const char *Radius, *Stress;
    };
    const std::array cases = {
        // 1.97 to 36 in: range nice(34) = 50, step nice(12.5) = 10; 17405 psi: step 5000
        Case{20e6, UnitSystem::US, "0 10 20 30 40", "0 5000 10000 15000 20000"},
        // 50 to 914.4 mm: range nice(864) = 1000, step nice(250) = 200; 120 MPa: step 50
        Case{20e6, UnitSystem::SI, "0 200 400 600 800 1000", "0 50 100 150"},
        // a station stressed beyond the wood (170 MPa) stays inside the scale
        Case{170e6, UnitSystem::SI, "0 200 400 600 800 1000", "0 50 100 150 200"},
    };
    for (const Case& c : cases) {
        const StrengthScales s = StrengthPictureScales(BladeWithStresses(c.Tension), 0, c.Units);
        EXPECT_EQ(Labels(s.Radius), c.Radius);
        EXPECT_EQ(Labels(s.Stress), c.Stress);
        EXPECT_EQ(Labels(s.Factor), "0 2 4 6 8 10");
    }
}

TEST(PictureScales, StrengthFrameLeavesRoomForTheRadiusLabelsAndTitle)
{
    // A screen at 100 % and 200 % and a printer-like 300 dpi, each with a small and a large font,
    // in the face Tarvex names and in Noto Sans, a fifth taller for its size, as a machine's
    // default sans-serif may be: the plot keeps a frame, and the radius labels, the title under
    // them and the heading lie wholly inside the picture, the font shrunk where it must be.
    QFont tall(QStringLiteral("Noto Sans"));
    ASSERT_EQ(ResolvedFamily(tall), QStringLiteral("Noto Sans")) << "the install script installs fonts-noto-core";
    for (const QFont& face : {SansPointFont(10), tall}) {
        for (const double ratio : {1.0, 2.0}) {
            for (const int dpi : {96, 300}) {
                for (const double points : {8.0, 14.0}) {
                    QImage device(1200, 600, QImage::Format_RGB32);
                    device.setDevicePixelRatio(ratio);
                    device.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
                    device.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
                    QFont given = face;
                    given.setPointSizeF(points);
                    SCOPED_TRACE(testing::Message() << ResolvedFamily(given).toStdString() << ", " << ratio << "x, "
                                                    << dpi << " dpi, " << points << " pt");
                    const QRectF area(0, 0, device.width() / ratio, device.height() / ratio);
                    const QString heading = StrengthPictureHeading(UnitSystem::SI);
                    const QFont font = StrengthPictureFont(given, area, &device, heading);
                    const QFontMetricsF metrics(font, &device);
                    const QRectF frame = StrengthPlotFrame(area, metrics);
                    ASSERT_GE(frame.height(), area.height() / 2);
                    ASSERT_GE(frame.width(), area.width() / 2);
                    EXPECT_LE(metrics.horizontalAdvance(heading), area.width());
                    const double labelsTop = frame.bottom() + StrengthTickGap;
                    const double titleTop = labelsTop + metrics.height();
                    // The title's ink, descenders of "(mm)" included, from its baseline one line below the labels.
                    const QRectF title = metrics.tightBoundingRect(QStringLiteral("Radius (mm)"))
                                             .translated(0, titleTop + metrics.ascent());
                    EXPECT_GE(title.top(), labelsTop + metrics.height()) << "the title runs into the labels above it";
                    EXPECT_LE(title.bottom(), area.bottom());
                    EXPECT_LE(titleTop + metrics.height(), area.bottom());
                    // Shrunk only where the picture has no room: a small font on a screen is kept.
                    if (dpi == 96 && points == 8.0)
                        EXPECT_EQ(font.pointSizeF(), points);
                }
            }
        }
    }
}

TEST(PictureScales, ValidationScalesTakeInMeasuredMarksAndAnalysedLines)
{
    // Measured CT reaches 0.16 above the analysed 0.11; the analysis runs to negative thrust
    // at J = 0.9 and its efficiency runs away to 3 where CP nears zero.
    const CoefficientCurves measured{{0.1, 0.5, 0.85}, {0.16, 0.08, 0.02}, {0.07, 0.05, 0.02}, {0.2, 0.75, 0.82}};
    const CoefficientCurves computed{
        {0.1, 0.5, 0.8, 0.9}, {0.11, 0.07, 0.001, -0.01}, {0.06, 0.05, 0.0003, -0.005}, {0.2, 0.7, 3.0, 1.8}};
    const ValidationScales s = ValidationPlotScales(measured, computed);
    // J 0 to 0.9: range 1, step nice(0.2)
    EXPECT_EQ(Labels(s.J), "0.0 0.2 0.4 0.6 0.8 1.0");
    // -0.01 to 0.16: range nice(0.17) = 0.2, step nice(0.04) = 0.05
    EXPECT_EQ(Labels(s.Coefficient), "-0.05 0.00 0.05 0.10 0.15 0.20");
    // measured 0.82, analysed cut at 1; the 1.8 past zero thrust is not shown at all
    EXPECT_EQ(Labels(s.Efficiency), "0.0 0.2 0.4 0.6 0.8 1.0");
}

TEST(PictureScales, PlanformRulerStopsAtTheTip)
{
    geometry::BuildSheet sheet;
    sheet.TipInches = 36;
    // range nice(36) = 50, step nice(6.25) = 5; 914.4 mm: range 1000, step nice(125) = 100
    EXPECT_EQ(Labels(PlanformRulerScale(sheet, geometry::LengthUnit::Inches), 36), "0 5 10 15 20 25 30 35");
    EXPECT_EQ(Labels(PlanformRulerScale(sheet, geometry::LengthUnit::Millimetres), 914.4),
              "0 100 200 300 400 500 600 700 800 900");
}

}  // namespace
}  // namespace tarvex::report
