// The table window: its size from the grid font, the station's selected cells, the right-justified
// texts, the ways to close it, and the values following a new calculation.

#include "TableForm.h"

#include "Application.h"
#include "DesignSession.h"
#include "MessageRecorder.h"
#include "NumberFormat.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using tarvex::StationArray;

StationArray Sample()
{
    StationArray values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 1.5 * static_cast<double>(i) - 20.0;  // negative, zero and positive values
    values[30] = 0.0;
    return values;
}

class TableFormTest : public ::testing::Test {
public:
    void SetUp() override
    {
        grid = table->findChild<QTableWidget*>(QStringLiteral("Grid"));
        ASSERT_NE(grid, nullptr);
        SetValues(Sample());
    }

    /// `v` as the session's newest lift curve.
    void SetValues(const StationArray& v)
    {
        tarvex::DesignResults results = session.Results();
        results.LiftPerFoot = v;
        session.SetResults({}, results);
    }
    const StationArray& values() const { return session.Results().LiftPerFoot; }

    QString Cell(int column, int row) const { return grid->item(row, column)->text(); }
    int ColumnWidth(int column) const { return grid->horizontalHeader()->sectionSize(column) - 1; }
    int TextWidth(const QString& text) const { return QFontMetrics(grid->font()).horizontalAdvance(text); }

    /// As wide as its column less 10 pixels, with no more leading spaces than that takes.
    void ExpectJustified(int column, int row) const
    {
        const QString text = Cell(column, row);
        const int room = ColumnWidth(column) - 10;
        EXPECT_GE(TextWidth(text), room) << column << "," << row;
        if (text.startsWith(QLatin1Char(' '))) {
            EXPECT_LT(TextWidth(text.mid(1)), room) << column << "," << row;
        }
    }

    std::vector<QPoint> Selection() const
    {
        std::vector<QPoint> cells;
        for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
            cells.emplace_back(index.column(), index.row());
        std::sort(cells.begin(), cells.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
        return cells;
    }

    MessageRecorder recorder;
    DesignSession session;
    TTableForm tableForm{session, tarvex::SettingsFilePath};
    TTableForm* const table = &tableForm;
    QTableWidget* grid = nullptr;
    static constexpr auto Lift = &tarvex::DesignResults::LiftPerFoot;
};

TEST_F(TableFormTest, IsSizedFromTheGridFont)
{
    EXPECT_TRUE(table->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(grid->font().family(), "Liberation Sans");
    EXPECT_EQ(grid->font().pixelSize(), 11);
    EXPECT_EQ(grid->rowCount(), 11);
    EXPECT_EQ(grid->columnCount(), 8);
    EXPECT_EQ(grid->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    const QFontMetrics metrics(grid->font());
    int gridWidth = 0;
    for (int c = 0; c < 8; ++c) {
        const int expected =
            metrics.horizontalAdvance(c % 2 == 0 ? QStringLiteral("123") : QStringLiteral("123456.78")) + 10;
        EXPECT_EQ(ColumnWidth(c), expected) << c;
        gridWidth += expected + 1;
    }
    int gridHeight = 0;
    for (int r = 0; r < 11; ++r) {
        const int expected = metrics.height() + 6 + (r == 0 ? 3 : 0);
        EXPECT_EQ(grid->verticalHeader()->sectionSize(r) - 1, expected) << r;
        gridHeight += expected + 1;
    }
    EXPECT_EQ(grid->geometry(), QRect(2, 0, gridWidth, gridHeight));

    auto* ok = table->findChild<QPushButton*>(QStringLiteral("OKButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "&OK");
    const int clientWidth = gridWidth + 2;
    EXPECT_EQ(ok->geometry(), QRect((clientWidth - 75) / 2, gridHeight + 10, 75, 25));
    EXPECT_EQ(table->size(), QSize(clientWidth, gridHeight + 10 + 25 + 10));
    EXPECT_EQ(table->minimumSize(), table->maximumSize());
    EXPECT_EQ(table->pos(), QPoint(50, 50));

    // Every cell in view, nothing to scroll.
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    EXPECT_EQ(grid->viewport()->size(), QSize(gridWidth, gridHeight));
    EXPECT_EQ(grid->visualRect(grid->model()->index(10, 7)).bottomRight(), QPoint(gridWidth - 2, gridHeight - 2));
}

TEST_F(TableFormTest, SelectsTheCellsOfTheStation)
{
    struct Case {
        int Station;
        int Column;  // of the percent cell
        int Row;
    };
    constexpr std::array cases = {
        Case{11, 0, 1},  Case{20, 0, 10}, Case{21, 2, 1},
        Case{35, 4, 5},  Case{50, 6, 10}, Case{0, 0, 1},  // only stations 11 to 50 have cells
        Case{60, 6, 10},
    };
    for (const Case& c : cases) {
        table->SetGraph("Lift", "pounds", "####0.00;####0.00;0", Lift, c.Station);
        EXPECT_EQ(Selection(), (std::vector<QPoint>{{c.Column, c.Row}, {c.Column + 1, c.Row}})) << c.Station;
        EXPECT_EQ(grid->currentIndex().column(), c.Column) << c.Station;
        EXPECT_EQ(grid->currentIndex().row(), c.Row) << c.Station;
    }
}

TEST_F(TableFormTest, FillsRightJustifiedCellsWhenTheGraphOrTheResultsChange)
{
    const char* picture = "####0.00;####0.00;0";
    EXPECT_TRUE(Cell(1, 1).isEmpty()) << "no graph yet";
    table->SetGraph("Lift", "pounds", picture, Lift, 30);
    EXPECT_EQ(table->TableCaption(), "Lift vs. Prop Radius");
    // SetGraph fills the cells without showing the window.
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(table->windowTitle(), "Lift vs. Prop Radius");
    const StationArray& values = this->values();
    int station = 11;
    for (int pair = 0; pair < 4; ++pair) {
        EXPECT_EQ(Cell(2 * pair, 0), "  %");
        EXPECT_EQ(Cell(2 * pair + 1, 0).trimmed(), "pounds");
        ExpectJustified(2 * pair + 1, 0);
        for (int row = 1; row <= 10; ++row, ++station) {
            EXPECT_EQ(Cell(2 * pair, row).trimmed().toStdString(), std::to_string(2 * station));
            EXPECT_EQ(Cell(2 * pair + 1, row).trimmed().toStdString(),
                      tarvex::FormatFloat(picture, values[static_cast<std::size_t>(station)]));
            ExpectJustified(2 * pair, row);
            ExpectJustified(2 * pair + 1, row);
        }
    }
    EXPECT_EQ(Cell(1, 1).trimmed(), "3.50");  // 1.5 * 11 - 20: the negative section has no sign
    EXPECT_EQ(Cell(3, 10).trimmed(), "0");

    // New results refill the cells at once; painting does not touch them.
    StationArray next = Sample();
    next[11] = 123.456;
    SetValues(next);
    EXPECT_EQ(Cell(1, 1).trimmed(), "123.46");
    const QString before = Cell(1, 1);
    grid->item(1, 1)->setText(QStringLiteral("x"));
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    table->repaint();
    EXPECT_EQ(Cell(1, 1), "x") << "a paint refilled the cells";
    SetValues(next);
    EXPECT_EQ(Cell(1, 1), before);
}

TEST_F(TableFormTest, AWideUnitsTextIsLeftAsItIs)
{
    const std::string units = "feet per second, all blades together";
    table->SetGraph("Vr", units, "#####0;#####0;0", Lift, 11);
    ASSERT_GE(TextWidth(QString::fromStdString(units)), ColumnWidth(1) - 10);
    EXPECT_EQ(Cell(1, 0).toStdString(), units);
    EXPECT_EQ(ColumnWidth(1), QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("123456.78")) + 10);
}

TEST_F(TableFormTest, DrawsAGreyEdgeBesideTheGrid)
{
    table->SetGraph("Lift", "pounds", "0", Lift, 11);
    const QImage picture = table->grab().toImage();
    const QColor grey = table->palette().color(QPalette::Disabled, QPalette::Text);
    for (const int y : {0, 50, grid->height() - 1})
        EXPECT_EQ(picture.pixelColor(1, y), grey) << y;
    EXPECT_NE(picture.pixelColor(1, grid->height()), grey);
    EXPECT_NE(picture.pixelColor(0, 50), grey);
}

TEST_F(TableFormTest, EveryWayOfClosingOnlyHidesIt)
{
    struct Case {
        const char* What;
        void (*Close)(TableFormTest&);
    };
    const std::array cases = {
        Case{"OK button",
             [](TableFormTest& t) { QTest::mouseClick(t.table->findChild<QPushButton*>("OKButton"), Qt::LeftButton); }},
        Case{"Enter",
             [](TableFormTest& t) { QTest::keyClick(t.table->findChild<QPushButton*>("OKButton"), Qt::Key_Return); }},
        Case{"Esc",
             [](TableFormTest& t) { QTest::keyClick(t.table->findChild<QPushButton*>("OKButton"), Qt::Key_Escape); }},
        Case{"Enter on the window", [](TableFormTest& t) { QTest::keyClick(t.table, Qt::Key_Enter); }},
        Case{"popup Close", [](TableFormTest& t) { t.table->findChild<QAction*>("mnClose")->trigger(); }},
        Case{"close box", [](TableFormTest& t) { t.table->close(); }},
    };
    table->SetGraph("Lift", "pounds", "0", Lift, 11);
    for (const Case& c : cases) {
        table->show();
        ASSERT_TRUE(table->isVisible()) << c.What;
        c.Close(*this);
        EXPECT_FALSE(table->isVisible()) << c.What;
    }
    EXPECT_EQ(table->TableCaption(), "Lift vs. Prop Radius");
}

TEST_F(TableFormTest, ARightClickOpensTheMenuAndLeavesTheMarkedStation)
{
    table->SetGraph("Lift", "pounds", "0", Lift, 30);
    table->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table));
    const std::vector<QPoint> marked = {{2, 10}, {3, 10}};
    ASSERT_EQ(Selection(), marked);
    const QPoint otherCell = grid->visualRect(grid->model()->index(3, 2)).center();
    auto* menu = table->findChild<QMenu*>(QStringLiteral("PopupMenu"));

    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, otherCell);
    QContextMenuEvent event(QContextMenuEvent::Mouse, otherCell, grid->viewport()->mapToGlobal(otherCell));
    QCoreApplication::sendEvent(grid->viewport(), &event);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    EXPECT_EQ(Selection(), marked);

    // The same click with the left button does reach the grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, otherCell);
    EXPECT_NE(Selection(), marked);
}

TEST_F(TableFormTest, FollowsANewCalculationWhileOpen)
{
    TGraphForm graph(session, tarvex::SettingsFilePath);
    ConnectTable(graph, *table);
    ASSERT_FALSE(session.Calculate("."));
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    auto* image = graph.findChild<QWidget*>(QStringLiteral("Image"));
    const QPoint onThrust(75 + 60, 190 - 10);
    graph.ImageMouseMove(onThrust.x(), onThrust.y());
    QTest::mouseClick(image, Qt::LeftButton, {}, onThrust);
    ASSERT_TRUE(table->isVisible());
    const QString caption = table->windowTitle();
    const QString header = Cell(1, 0);
    const QString before = Cell(3, 5);
    EXPECT_EQ(caption, "Thrust vs. Prop Radius");

    tarvex::DesignInputTexts texts = session.InputTexts();
    texts.CruisePower = "150";
    session.SetInputTexts(texts);
    ASSERT_FALSE(session.Calculate("."));
    ASSERT_EQ(session.Outcome(), tarvex::DesignOutcome::Success);
    EXPECT_NE(Cell(3, 5), before);
    EXPECT_EQ(Cell(3, 5).trimmed().toStdString(),
              tarvex::FormatFloat("####0.00;####0.00;0", session.Results().StationThrust[25]));
    EXPECT_EQ(table->windowTitle(), caption);
    EXPECT_EQ(Cell(1, 0), header);
    EXPECT_EQ(Selection(), (std::vector<QPoint>{{2, 5}, {3, 5}}));
    EXPECT_TRUE(recorder.Messages.empty());
}

}  // namespace
