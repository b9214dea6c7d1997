// The graph window: the bitmap pixel by pixel, the window's size limits, and the read-out, click
// and popup menu under the pointer.

#include "GraphForm.h"

#include "Application.h"
#include "DesignSession.h"
#include "DesignSummary.h"
#include "GraphPicture.h"
#include "MessageRecorder.h"
#include "StationArrays.h"
#include "TableForm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using tarvex::DesignResults;
using tarvex::StationArray;

constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Yellow = qRgb(255, 255, 0);

void FillAll(DesignResults& results, const StationArray& values)
{
    for (const tarvex::GraphSeries& series : tarvex::GraphSet)
        results.*series.Values = values;
}

class GraphFormTest : public ::testing::Test {
public:
    GraphFormTest() { ConnectTable(graphForm, tableForm); }

    /// The graphs of `r`, as after a calculation that gave them.
    void Build(const DesignResults& r) { session.SetResults({}, r); }

    QRgb Pixel(int x, int y) const { return form->Bitmap().pixel(x, y); }
    QWidget* Image() const { return form->findChild<QWidget*>(QStringLiteral("Image")); }
    QAction* Item(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* Popup() const { return form->findChild<QMenu*>(QStringLiteral("PopupMenu")); }
    const CGraph& Graph(int k) const { return *form->Graphs()[static_cast<std::size_t>(k)]; }
    /// Image point of graph k, dx pixels right of its origin and dy above it.
    QPoint On(int k, int dx, int dy) const { return {Graph(k).Left + dx, Graph(k).Bottom - dy}; }

    void ShowWithGraphs(const StationArray& values)
    {
        FillAll(results, values);
        Build(results);
        // The pointer is moved on the screen: the whole image must be in view.
        form->resize(GraphImageWidth, GraphImageHeight);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    /// Selected cells of the table window as (column, row), left to right.
    std::vector<QPoint> TableSelection() const
    {
        std::vector<QPoint> cells;
        auto* grid = TableForm->findChild<QTableWidget*>(QStringLiteral("Grid"));
        for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
            cells.emplace_back(index.column(), index.row());
        std::sort(cells.begin(), cells.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
        return cells;
    }

    MessageRecorder recorder;
    DesignSession session;
    TGraphForm graphForm{session, tarvex::SettingsFilePath};
    TTableForm tableForm{session, tarvex::SettingsFilePath};
    TGraphForm* const form = &graphForm;
    TTableForm* const TableForm = &tableForm;
    DesignResults results;
};

TEST_F(GraphFormTest, WindowAtStartUp)
{
    EXPECT_EQ(form->windowTitle(), "Calculated Results vs. Prop Radius");
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(form->pos(), QPoint(30, 30));
    EXPECT_EQ(form->size(), QSize(437, 300));
    EXPECT_EQ(form->Bitmap().size(), QSize(411, 620));
    EXPECT_EQ(form->Bitmap().format(), QImage::Format_RGB32);
    EXPECT_EQ(form->CurrentStation(), 0);
    for (const auto& slot : form->Graphs())
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(Item("mnClose")->text(), "&Close");
    EXPECT_EQ(Item("mnTable")->text(), "&Table");
    EXPECT_TRUE(Item("mnTable")->isEnabled());
    EXPECT_FALSE(form->ReadoutHint()->isVisible());
}

TEST_F(GraphFormTest, AxesLieOnTheirExactPixels)
{
    FillAll(results, Filled(5.0));
    Build(results);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const CGraph& g = Graph(k);
        EXPECT_EQ(g.Left, 75 + 180 * (k / 6));
        EXPECT_EQ(g.Bottom, 90 + 100 * (k % 6));
        EXPECT_EQ(g.Name, tarvex::GraphSet[static_cast<std::size_t>(k)].Name);
        for (int x = g.Left; x < g.Left + g.Width; ++x)
            ASSERT_EQ(Pixel(x, g.Bottom), White) << x;
        for (int y = g.Bottom; y > g.Bottom - g.Height; --y)
            ASSERT_EQ(Pixel(g.Left, y), White) << y;
        EXPECT_EQ(Pixel(g.Left + g.Width, g.Bottom), Black);  // a line leaves out its end point
        EXPECT_EQ(Pixel(g.Left, g.Bottom - g.Height), Black);
        EXPECT_EQ(Pixel(g.Left - 1, g.Bottom), Black);
        EXPECT_EQ(Pixel(g.Left, g.Bottom + 1), Black);
        EXPECT_EQ(Pixel(g.Left + 1, g.Bottom - 1), Black);
    }
}

TEST_F(GraphFormTest, ConstantValuesRunAlongTheTopOfTheBox)
{
    FillAll(results, Filled(5.0));
    Build(results);
    struct Case {
        int Graph;
        int FirstX;  // x_11
        int EndX;    // x_50, where the last segment ends without its end point
    };
    constexpr std::array cases = {Case{0, 101, 195}, Case{5, 101, 195}, Case{6, 281, 375}, Case{11, 281, 375}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Graph);
        const CGraph& g = Graph(c.Graph);
        const int top = g.Bottom - g.Height;
        EXPECT_EQ(g.StationX(11), c.FirstX);
        EXPECT_EQ(g.StationX(50), c.EndX);
        for (int x = c.FirstX; x < c.EndX; ++x)
            ASSERT_EQ(Pixel(x, top), Yellow) << x;
        EXPECT_EQ(Pixel(c.FirstX - 1, top), Black);
        EXPECT_EQ(Pixel(c.EndX, top), Black);
        EXPECT_EQ(Pixel(c.FirstX + 40, top + 1), Black);
    }
}

TEST_F(GraphFormTest, TitlesAreYellowLeftOfTheAxisAndCoverWhatIsBehindThem)
{
    // Half of the maximum everywhere but the hub: every curve crosses the middle of its box.
    StationArray half = Filled(0.5);
    half[0] = 1.0;
    FillAll(results, half);
    Build(results);
    const CGraph& lift = Graph(0);
    int yellowInTitle = 0;
    for (int y = lift.Bottom - lift.Height; y <= lift.Bottom; ++y) {
        for (int x = 0; x < lift.Left - 10; ++x)
            yellowInTitle += Pixel(x, y) == Yellow;
        for (int x = lift.Left - 9; x < lift.Left; ++x)
            ASSERT_EQ(Pixel(x, y), Black) << x << "," << y;
    }
    EXPECT_GT(yellowInTitle, 20);

    // "Torque" of the right column reaches into the box of "Thrust" beside it; it is drawn later
    // and opaque, so the left curve is broken where the title's background lies.
    const CGraph& thrust = Graph(1);
    const int y = thrust.StationY(30);
    ASSERT_EQ(y, thrust.Bottom - 38);
    for (int x = 101; x < 170; ++x)
        ASSERT_EQ(Pixel(x, y), Yellow) << x;
    int uncovered = 0;
    for (int x = 188; x < 195; ++x)
        uncovered += Pixel(x, y) == Yellow;
    EXPECT_LT(uncovered, 7);
}

TEST_F(GraphFormTest, ARebuildClearsTheBitmapAndReplacesEveryGraph)
{
    FillAll(results, Filled(5.0));
    Build(results);
    const CGraph* first = form->Graphs()[0].get();

    DesignResults second;
    FillAll(second, Ramp());
    Build(second);
    for (int k = 0; k < 12; ++k) {
        const CGraph& g = Graph(k);
        EXPECT_EQ(g.MaxValue, 50.0) << k;
        EXPECT_EQ(&g.Values, &(session.Results().*tarvex::GraphSet[static_cast<std::size_t>(k)].Values)) << k;
        // The first design's line along the top is gone; the ramp gets there only at the tip.
        for (int x = g.StationX(11); x < g.StationX(45); ++x)
            ASSERT_EQ(Pixel(x, g.Bottom - g.Height), Black) << k << " x " << x;
        EXPECT_EQ(Pixel(g.StationX(11), g.StationY(11)), Yellow) << k;
    }
    EXPECT_NE(form->Graphs()[0].get(), first);
    // The window shows the one picture the report prints too.
    EXPECT_EQ(form->Bitmap(), tarvex::report::GraphPicture(second));
}

TEST_F(GraphFormTest, CurvesWithoutAPositiveValueDrawWithoutHarm)
{
    StationArray notANumber = Filled(std::numeric_limits<double>::quiet_NaN());
    StationArray infinite = Filled(-std::numeric_limits<double>::infinity());
    infinite[40] = std::numeric_limits<double>::infinity();
    struct Case {
        const char* What;
        StationArray Values;
    };
    const std::array cases = {
        Case{"all negative", Filled(-1.0)},
        Case{"not a number", notANumber},
        Case{"infinities", infinite},
        Case{"most negative double", Filled(-std::numeric_limits<double>::max())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        FillAll(results, c.Values);
        Build(results);
        for (int k = 0; k < 12; ++k) {
            const CGraph& g = Graph(k);
            EXPECT_EQ(Pixel(g.Left, g.Bottom - 1), White) << k;
            EXPECT_EQ(Pixel(g.Left + 10, g.Bottom), White) << k;
            // Nothing inside the box above the axis: the curve lies on the axis or off the image.
            // (The box's right end may hold a wide title of the column to the right.)
            for (int y = g.Bottom - g.Height; y < g.Bottom; ++y)
                for (int x = g.Left + 1; x < g.Left + 100; ++x)
                    ASSERT_EQ(Pixel(x, y), Black) << k << " at " << x << "," << y;
        }
    }

    // Zero up to station 30, then negative: along the axis, then straight down off the image.
    StationArray zeroThenNegative = Filled(-1.0);
    for (int i = 11; i <= 30; ++i)
        zeroThenNegative[static_cast<std::size_t>(i)] = 0.0;
    FillAll(results, zeroThenNegative);
    Build(results);
    const CGraph& lift = Graph(0);
    EXPECT_EQ(lift.MaxValue, 2.2250738585072014e-308);
    for (int x = lift.StationX(11); x < lift.StationX(30); ++x)
        ASSERT_EQ(Pixel(x, lift.Bottom), Yellow) << x;
    EXPECT_EQ(Pixel(lift.StationX(30), GraphImageHeight - 1), Yellow);
}

TEST(LineTo, PaintsFromItsStartUpToButNotIncludingItsEnd)
{
    struct Case {
        const char* What;
        QPoint From;
        QPoint To;
        int Pixels;  // painted inside the image
    };
    constexpr QPoint centre(20, 20);
    const std::array cases = {
        Case{"right", centre, {30, 20}, 10},
        Case{"left", centre, {10, 20}, 10},
        Case{"down", centre, {20, 30}, 10},
        Case{"up", centre, {20, 5}, 15},
        Case{"shallow up-right", centre, {32, 16}, 12},
        Case{"steep down-left", centre, {17, 31}, 11},
        Case{"diagonal up-left", centre, {12, 12}, 8},
        Case{"nowhere", centre, centre, 0},
        Case{"off the image below", centre, {22, 3000}, 20},
        Case{"from far above", {22, -3000}, centre, 20},
    };
    for (const Case& c : cases) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Black);
        LineTo(image, c.From, c.To, Yellow);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += image.pixel(x, y) == Yellow;
        EXPECT_EQ(painted, c.Pixels) << c.What;
        if (image.rect().contains(c.To)) {
            EXPECT_EQ(image.pixel(c.To), Black) << c.What;
        }
        if (c.From != c.To && image.rect().contains(c.From)) {
            EXPECT_EQ(image.pixel(c.From), Yellow) << c.What;
        }
    }
}

TEST_F(GraphFormTest, TheWindowGrowsNoLargerThanTheImage)
{
    ShowWithGraphs(Filled(1.0));
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("ScrollArea"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->viewport()->mapTo(form, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(Image()->mapTo(form, QPoint(0, 0)), QPoint(0, 0));
    // At its start-up size it scrolls down, and it may be no wider than image and scroll bar.
    // (The limit follows the scroll bars on show: from the full image it first meets 411.)
    form->resize(437, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->width(), 411);
    form->resize(437, 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->hasTracking());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_EQ(form->size(), QSize(411 + scroll->verticalScrollBar()->width(), 300));

    form->resize(2000, 2000);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->viewport()->size(), QSize(411, 620));
    EXPECT_EQ(form->size(), QSize(411, 620));
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());

    form->resize(200, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->size(), QSize(200, 150));
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_EQ(form->maximumSize(), form->size() - scroll->viewport()->size() + QSize(411, 620));
}

TEST_F(GraphFormTest, TheReadoutFollowsThePointerOverTheGraphs)
{
    ShowWithGraphs(Ramp());
    const QPoint onLift = On(0, 60, 10);
    QTest::mouseMove(Image(), onLift);
    TReadoutHint* hint = form->ReadoutHint();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(form->CurrentStation(), 25);
    EXPECT_EQ(hint->Text(), " Lift: 25.00 pounds at 50 percent of prop radius ");
    EXPECT_TRUE(Item("mnTable")->isEnabled());
    const QPoint anchor = Image()->mapToGlobal(onLift + QPoint(0, 32));
    const QSize extent = hint->TextExtent(hint->Text());
    EXPECT_EQ(hint->geometry().topLeft(), anchor);
    EXPECT_EQ(hint->width(), extent.width() + 10);
    EXPECT_GE(hint->height(), extent.height());

    QTest::mouseMove(Image(), On(9, 130, 0));
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(form->CurrentStation(), 50);
    EXPECT_EQ(hint->Text(), " Phi0: 50.0 degrees at 100 percent of prop radius ");

    // Over a title: no read-out, no Table; the station stays.
    QTest::mouseMove(Image(), On(0, -40, 40));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(Item("mnTable")->isEnabled());
    EXPECT_EQ(form->CurrentStation(), 50);
}

TEST_F(GraphFormTest, ReadoutPlacementAtTheScreenEdge)
{
    struct Case {
        const char* What;
        QPoint Anchor;
        QRect Expected;
    };
    const QSize extent(150, 13);
    const std::array cases = {
        Case{"room to the right", {100, 200}, {100, 200, 160, 13}},
        Case{"right edge exactly at the screen's width", {640, 200}, {640, 200, 160, 13}},
        Case{"one pixel past: to the pointer's left", {641, 200}, {481, 200, 160, 13}},
        Case{"near the edge", {790, 580}, {630, 580, 160, 13}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TGraphForm::ReadoutRect(c.Anchor, extent, 800), c.Expected) << c.What;

    // The same with a real pointer movement near the right edge of the screen.
    ShowWithGraphs(Ramp());
    const QRect screen = form->screen()->geometry();
    form->move(screen.x() + screen.width() - 300, form->y());
    QCoreApplication::processEvents();
    const QPoint at = On(6, 100, 10);
    QTest::mouseMove(Image(), at);
    const QPoint anchor = Image()->mapToGlobal(at + QPoint(0, 32));
    TReadoutHint* hint = form->ReadoutHint();
    ASSERT_TRUE(hint->isVisible());
    ASSERT_GT(anchor.x() + hint->TextExtent(hint->Text()).width() + 10, screen.x() + screen.width());
    EXPECT_EQ(hint->geometry().right() + 1, anchor.x());
    EXPECT_EQ(hint->y(), anchor.y());
}

TEST_F(GraphFormTest, TheReadoutGoesWhenThePointerOrTheWindowDoes)
{
    struct Case {
        const char* What;
        void (*Act)(GraphFormTest&);
    };
    const std::array cases = {
        Case{"pointer leaves the window",
             [](GraphFormTest& t) {
                 QEvent leave(QEvent::Leave);
                 QCoreApplication::sendEvent(t.form, &leave);
             }},
        Case{"window hidden", [](GraphFormTest& t) { t.form->hide(); }},
        Case{"window minimized", [](GraphFormTest& t) { t.form->showMinimized(); }},
        Case{"popup menu opens",
             [](GraphFormTest& t) {
                 QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), t.Image()->mapToGlobal(QPoint(5, 5)));
                 QCoreApplication::sendEvent(t.Image(), &event);
                 EXPECT_TRUE(t.Popup()->isVisible());
                 t.Popup()->hide();
             }},
        Case{"Esc",
             [](GraphFormTest& t) {
                 t.form->activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(t.form));
                 QTest::keyClick(t.form, Qt::Key_Escape);
                 EXPECT_FALSE(t.form->isVisible()) << "Esc closes the graphs";
             }},
        Case{"Close", [](GraphFormTest& t) { t.Item("mnClose")->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ShowWithGraphs(Ramp());
        form->showNormal();
        QTest::mouseMove(Image(), On(2, -40, 20));  // the pointer is where the last case left it
        QTest::mouseMove(Image(), On(2, 50, 20));
        ASSERT_TRUE(form->ReadoutHint()->isVisible());
        c.Act(*this);
        EXPECT_FALSE(form->ReadoutHint()->isVisible());
    }
    // Close only hid the window: graphs and image stay.
    EXPECT_FALSE(form->isVisible());
    EXPECT_NE(form->Graphs()[11], nullptr);
    EXPECT_EQ(Pixel(75, 90), White);
}

TEST_F(GraphFormTest, AClickOpensTheTableAtTheStationUnderThePointer)
{
    ShowWithGraphs(Ramp());
    // Off every graph: nothing happens.
    QTest::mouseClick(Image(), Qt::LeftButton, {}, On(3, -40, 30));
    EXPECT_FALSE(TableForm->isVisible());

    const QPoint onPhi = On(3, 60, 30);  // station 25
    QTest::mouseMove(Image(), onPhi);
    QTest::mouseClick(Image(), Qt::LeftButton, {}, onPhi);
    ASSERT_TRUE(TableForm->isVisible());
    EXPECT_EQ(TableForm->windowTitle(), "Phi vs. Prop Radius");
    // The table comes to the front active, so Enter and Esc reach it at once; also when it was
    // open already behind the graph window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(TableForm));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(Image(), Qt::LeftButton, {}, onPhi);
    EXPECT_TRUE(QTest::qWaitForWindowActive(TableForm));
    EXPECT_EQ(QApplication::activeWindow(), TableForm);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : TableForm, Qt::Key_Escape);
    EXPECT_FALSE(TableForm->isVisible()) << "Esc closes the table at once";
    QTest::mouseClick(Image(), Qt::LeftButton, {}, onPhi);
    EXPECT_EQ(TableSelection(), (std::vector<QPoint>{{2, 5}, {3, 5}}));
    EXPECT_EQ(form->CurrentStation(), 25);

    // A right click does not open a table.
    TableForm->hide();
    QTest::mouseClick(Image(), Qt::RightButton, {}, onPhi);
    EXPECT_FALSE(TableForm->isVisible());
    Popup()->hide();
}

TEST_F(GraphFormTest, TableFromThePopupMenuBelongsToWhereTheMenuWasOpened)
{
    ShowWithGraphs(Ramp());
    const auto openMenuAt = [this](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, Image()->mapToGlobal(at));
        QCoreApplication::sendEvent(Image(), &event);
        EXPECT_TRUE(Popup()->isVisible());
    };

    // Opened beside the graphs: Table does nothing, wherever the pointer goes on its way.
    openMenuAt(On(8, -40, 30));
    EXPECT_FALSE(Item("mnTable")->isEnabled());
    Popup()->hide();
    QTest::mouseMove(Image(), On(2, 60, 10));
    form->mnTableClick();
    EXPECT_FALSE(TableForm->isVisible());

    // Opened over Beta at 82 percent; the pointer then crosses other graphs and leaves the
    // image on its way to the item: the table is still Beta's, at 82 percent.
    const QPoint onBeta = On(8, 100, 30);
    ASSERT_EQ(StationUnderPointer(Graph(8), onBeta.x()), 41);
    openMenuAt(onBeta);
    EXPECT_TRUE(Item("mnTable")->isEnabled());
    QTest::mouseMove(Image(), On(2, 20, 10));
    QCursor::setPos(Image()->mapToGlobal(QPoint(-50, -50)));
    Item("mnTable")->trigger();
    Popup()->hide();
    ASSERT_TRUE(TableForm->isVisible());
    EXPECT_EQ(TableForm->windowTitle(), "Beta vs. Prop Radius");
    EXPECT_EQ(TableSelection(), (std::vector<QPoint>{{6, 1}, {7, 1}}));
    EXPECT_EQ(form->CurrentStation(), 41);
}

}  // namespace
