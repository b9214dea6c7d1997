// The graph picture on its own, without any window: the same layout at any device pixel ratio,
// sharp rather than pixel-doubled above 1.

#include "GraphPicture.h"

#include "DesignCalculation.h"
#include "DesignSummary.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <array>

namespace {

using tarvex::DesignResults;

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Yellow = qRgb(255, 255, 0);

DesignResults StartUpDesign()
{
    tarvex::DesignInputs inputs;
    tarvex::ReadDesignInputs(tarvex::DesignInputTexts{}, inputs);
    DesignResults results;
    EXPECT_EQ(tarvex::ComputeDesign(inputs, results), tarvex::DesignOutcome::Success);
    return results;
}

/// Every 2 x 2 block of device pixels that one logical pixel covers is of one colour.
bool PixelDoubled(const QImage& picture, const QRect& logical)
{
    for (int y = logical.top(); y <= logical.bottom(); ++y) {
        for (int x = logical.left(); x <= logical.right(); ++x) {
            const QRgb c = picture.pixel(2 * x, 2 * y);
            if (picture.pixel(2 * x + 1, 2 * y) != c || picture.pixel(2 * x, 2 * y + 1) != c ||
                picture.pixel(2 * x + 1, 2 * y + 1) != c)
                return false;
        }
    }
    return true;
}

int Count(const QImage& picture, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += picture.pixel(x, y) == colour;
    return n;
}

TEST(GraphPicture, AtRatioOneItIsTheLogicalPicture)
{
    const DesignResults results = StartUpDesign();
    const QImage picture = tarvex::report::GraphPicture(results);
    EXPECT_EQ(picture.size(), QSize(411, 620));
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(tarvex::report::DrawGraphPicture(tarvex::report::MakeGraphs(results), 1.0), picture);
}

TEST(GraphPicture, AtRatioTwoTheSameLayoutIsDrawnSharp)
{
    const DesignResults results = StartUpDesign();
    const GraphSlots graphs = tarvex::report::MakeGraphs(results);
    const QImage one = tarvex::report::DrawGraphPicture(graphs, 1.0);
    const QImage two = tarvex::report::DrawGraphPicture(graphs, 2.0);
    ASSERT_EQ(two.size(), QSize(822, 1240));
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    EXPECT_EQ(two.deviceIndependentSize(), QSizeF(411, 620));

    for (const auto& slot : graphs) {
        const CGraph& g = *slot;
        SCOPED_TRACE(g.Name);
        // The axes: every logical pixel of the 1x axis is a white 2 x 2 block, nothing beside it.
        for (int x = g.Left; x < g.Left + g.Width; ++x) {
            ASSERT_EQ(one.pixel(x, g.Bottom), White);
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                ASSERT_EQ(two.pixel(2 * x + d.x(), 2 * g.Bottom + d.y()), White) << x;
            ASSERT_EQ(two.pixel(2 * x, 2 * g.Bottom + 2), Black) << x;
            if (x > g.Left + 1 && one.pixel(x, g.Bottom - 1) == Black) {
                ASSERT_EQ(two.pixel(2 * x, 2 * g.Bottom - 1), Black) << x;
            }
        }
        for (int y = g.Bottom; y > g.Bottom - g.Height; --y) {
            ASSERT_EQ(two.pixel(2 * g.Left, 2 * y), White) << y;
            ASSERT_EQ(two.pixel(2 * g.Left + 1, 2 * y + 1), White) << y;
            ASSERT_EQ(two.pixel(2 * g.Left - 1, 2 * y), Black) << y;
        }
        // The curve passes through the same logical points: each station's point is yellow.
        for (int station = tarvex::FirstShownStation; station < tarvex::StationCount - 1; ++station) {
            const int x = g.StationX(station);
            const int y = g.StationY(station);
            if (y > g.Bottom - g.Height && y < g.Bottom && x > g.Left) {
                ASSERT_EQ(two.pixel(2 * x, 2 * y), Yellow) << station;
            }
        }
        // The title is drawn at the finer resolution: as much ink as four times the 1x title
        // within a third, and not a 1x title with its pixels doubled.
        const QRect title(0, g.Bottom - g.Height, g.Left - 10, g.Height);
        const int inkOne = Count(one, title, Yellow);
        const int inkTwo =
            Count(two, QRect(2 * title.x(), 2 * title.y(), 2 * title.width(), 2 * title.height()), Yellow);
        ASSERT_GT(inkOne, 20);
        EXPECT_GT(inkTwo, 4 * inkOne * 2 / 3);
        EXPECT_LT(inkTwo, 4 * inkOne * 4 / 3);
        EXPECT_FALSE(PixelDoubled(two, title));
    }
    // Between the graphs the picture stays black.
    EXPECT_EQ(Count(two, QRect(0, 2 * 605, 822, 30), Black), 822 * 30);
}

}  // namespace

int main(int argc, char** argv)
{
    // Fonts need an application object; no window is ever made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
