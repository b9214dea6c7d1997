// The design explorer's window: the search from its controls, the front in the plot and the
// table, refused texts through the message seam, Cancel, hovering, and a chosen design loaded
// into the main window and calculated there.

#include "ExploreForm.h"

#include "AirfoilData.h"
#include "Application.h"
#include "DesignCalculation.h"
#include "DesignSession.h"
#include "ExploreTableModel.h"
#include "GridText.h"
#include "MessageRecorder.h"
#include "NumberFormat.h"
#include "SearchSpace.h"
#include "SearchUnits.h"
#include "SettingsFile.h"
#include "StaticThrust.h"
#include "TestInputs.h"
#include "Units.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

using tarvex::explore::DesignPoint;

/// The program's windows over one session, the explorer shown from the main window's menu.
class ExploreFormTest : public ::testing::Test {
public:
    void SetUp() override
    {
        QFile::remove(QString::fromLatin1(tarvex::SettingsFilePath));
        forms.MainForm.show();
        QAction* explore = nullptr;
        for (QAction* action : forms.MainForm.findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Explore…"))
                explore = action;
        }
        ASSERT_NE(explore, nullptr);
        explore->trigger();
        ASSERT_TRUE(form.isVisible());
    }
    void TearDown() override { QFile::remove(QString::fromLatin1(tarvex::SettingsFilePath)); }

    template <class T>
    T* Child(const char* name) const
    {
        T* child = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    /// Two airfoils, 2 and 3 blades, every planform: 2 x 2 x 6 x 7 x 9 = 1,512 designs.
    void NarrowTheSearch()
    {
        auto* airfoils = Child<QListWidget>("airfoils");
        for (int i = 0; i < airfoils->count(); ++i)
            airfoils->item(i)->setCheckState(i == 5 || i == 11 ? Qt::Checked : Qt::Unchecked);
        for (int blades : {4, 5, 6})
            Child<QCheckBox>(("blades" + std::to_string(blades)).c_str())->setChecked(false);
        Child<QLineEdit>("alphas")->setText(QStringLiteral("0:6:1"));
        Child<QLineEdit>("tipSpeeds")->setText(QStringLiteral("500:900:50"));
        Child<QLineEdit>("minHubChord")->setText(QStringLiteral("2"));
    }

    /// Clicks Search and waits for the search to end.
    bool Search()
    {
        QSignalSpy finished(&form, &TExploreForm::searchFinished);
        QTest::mouseClick(Child<QPushButton>("searchButton"), Qt::LeftButton);
        return form.Searching() && finished.wait(60000);
    }

    MessageRecorder recorder;
    DesignSession session;
    TForms forms{session, tarvex::SettingsFilePath};
    TExploreForm& form = forms.ExploreForm;
};

TEST_F(ExploreFormTest, SearchShowsItsFrontInThePlotAndTheTable)
{
    NarrowTheSearch();
    ASSERT_TRUE(Search());
    form.FrontChoice()->setCurrentIndex(0);  // the design method's front
    EXPECT_TRUE(recorder.Messages.empty());
    const tarvex::explore::SearchResult& result = form.Result();
    EXPECT_EQ(result.Total, 1512U);
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(Child<QProgressBar>("progress")->value(), Child<QProgressBar>("progress")->maximum());
    EXPECT_TRUE(Child<QPushButton>("searchButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("cancelButton")->isEnabled());

    // The window ran the core's search on what its controls say.
    tarvex::explore::SearchRequest request;
    request.Fixed = tarvex::testing::StartUpInputs();
    request.Space = {{5, 11},
                     {2, 3},
                     {tarvex::PlanformType::RectangularChord, tarvex::PlanformType::TaperedChord,
                      tarvex::PlanformType::EllipticalChord, tarvex::PlanformType::MinimumInducedLoss},
                     {0.25, 0.5, 0.75},
                     {0, 1, 2, 3, 4, 5, 6},
                     {500, 550, 600, 650, 700, 750, 800, 850, 900}};
    request.Constraints.MinHubChordInches = 2;
    const tarvex::explore::SearchResult expected = tarvex::explore::SearchDesigns(request);
    ASSERT_FALSE(expected.Front.empty());
    ASSERT_EQ(result.Front.size(), expected.Front.size());
    for (std::size_t i = 0; i < expected.Front.size(); ++i)
        EXPECT_EQ(result.Front[i].Index, expected.Front[i].Index);
    EXPECT_EQ(result.Feasible, expected.Feasible);

    EXPECT_EQ(form.FrontSeries()->count(), static_cast<int>(result.Front.size()));
    EXPECT_EQ(form.ScatterSeries()->count(), static_cast<int>(result.Scatter.size()));
    EXPECT_GT(result.Scatter.size(), result.Front.size());
    QTableView* table = form.FrontTable();
    ASSERT_EQ(table->model()->rowCount(), static_cast<int>(result.Front.size()));

    // Sorted by efficiency, best first, the top row is the widest design of the front.
    table->sortByColumn(ExploreTableModel::EfficiencyColumn, Qt::DescendingOrder);
    const DesignPoint& best = result.Front.back();
    const tarvex::DesignInputs bestInputs = form.Grid().Inputs(best.Index);
    EXPECT_EQ(table->model()->index(0, ExploreTableModel::AirfoilColumn).data().toString(),
              QString::fromLatin1(tarvex::AirfoilTable[static_cast<std::size_t>(bestInputs.Airfoil)].Name));
    EXPECT_EQ(table->model()->index(0, ExploreTableModel::EfficiencyColumn).data(Qt::UserRole).toDouble(),
              best.Efficiency * 100);
    // Its static thrust is the off-design analysis' run-up of that very design.
    tarvex::DesignResults bestResults;
    ASSERT_EQ(tarvex::ComputeDesign(bestInputs, bestResults), tarvex::DesignOutcome::Success);
    const double staticThrust = tarvex::analysis::DesignStaticThrustPounds(bestInputs, bestResults);
    ASSERT_GT(staticThrust, 0);
    EXPECT_EQ(table->model()->index(0, ExploreTableModel::StaticThrustColumn).data(Qt::UserRole).toDouble(),
              staticThrust);
    EXPECT_FALSE(table->model()->index(0, ExploreTableModel::StaticThrustColumn).data().toString().isEmpty());
}

TEST_F(ExploreFormTest, TextsThatDoNotReadAreRefusedThroughTheSeam)
{
    struct Case {
        const char* Edit;
        const char* Text;
        const char* Message;
    };
    const std::array<Case, 4> cases = {{
        {"alphas", "x", "Alpha (degrees): 'x' is not a valid floating point value"},
        {"alphas", "0:9:1", "9 is not a valid value of Alpha (degrees)"},
        {"tipSpeeds", "900:500:50", "Max tip speed (ft/s): '900:500:50' is not a range"},
        {"maxTipMach", "-1", "maximum tip Mach number must be"},
    }};
    for (const Case& c : cases) {
        auto* edit = Child<QLineEdit>(c.Edit);
        const QString before = edit->text();
        edit->setText(QString::fromLatin1(c.Text));
        recorder.Messages.clear();
        QTest::mouseClick(Child<QPushButton>("searchButton"), Qt::LeftButton);
        EXPECT_FALSE(form.Searching()) << c.Edit;
        ASSERT_EQ(recorder.Messages.size(), 1U) << c.Edit;
        EXPECT_EQ(recorder.Messages[0].Caption, QStringLiteral("Invalid Input"));
        EXPECT_TRUE(recorder.Messages[0].Text.contains(QString::fromLatin1(c.Message))) << recorder.Messages[0];
        edit->setText(before);
    }
    auto* airfoils = Child<QListWidget>("airfoils");
    for (int i = 0; i < airfoils->count(); ++i)
        airfoils->item(i)->setCheckState(Qt::Unchecked);
    recorder.Messages.clear();
    QTest::mouseClick(Child<QPushButton>("searchButton"), Qt::LeftButton);
    ASSERT_EQ(recorder.Messages.size(), 1U);
    EXPECT_TRUE(recorder.Messages[0].Text.contains(QStringLiteral("at least one value of the airfoil")))
        << recorder.Messages[0];
}

/// Cancel ends the default search of a million designs early; the window then searches again.
TEST_F(ExploreFormTest, CancelEndsTheSearchAndLeavesTheWindowUsable)
{
    QSignalSpy finished(&form, &TExploreForm::searchFinished);
    QTest::mouseClick(Child<QPushButton>("searchButton"), Qt::LeftButton);
    ASSERT_TRUE(form.Searching());
    EXPECT_FALSE(Child<QPushButton>("searchButton")->isEnabled());
    auto* progress = Child<QProgressBar>("progress");
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() >= 20; }, 60000));
    QTest::mouseClick(Child<QPushButton>("cancelButton"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(form.Result().Cancelled);
    EXPECT_LT(form.Result().Done, form.Result().Total);
    EXPECT_TRUE(Child<QPushButton>("searchButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("cancelButton")->isEnabled());
    EXPECT_TRUE(Child<QLabel>("status")->text().startsWith(QStringLiteral("Cancelled after ")));
    // The analysis never began: the table lists the front the search reached, not an empty one.
    ASSERT_FALSE(form.Result().Front.empty());
    EXPECT_TRUE(form.Result().AnalysedFront.empty());
    EXPECT_EQ(form.FrontChoice()->currentIndex(), 0);
    EXPECT_EQ(form.FrontTable()->model()->rowCount(), static_cast<int>(form.Result().Front.size()));

    NarrowTheSearch();
    ASSERT_TRUE(Search());
    EXPECT_FALSE(form.Result().Cancelled);
    EXPECT_FALSE(form.Result().Front.empty());
}

/// A plotted point names its design; a double-click on a point or a table row loads that
/// design into the main window, which calculates it: the very design of the search.
TEST_F(ExploreFormTest, HoverShowsADesignAndDoubleClickLoadsIt)
{
    NarrowTheSearch();
    ASSERT_TRUE(Search());
    form.FrontChoice()->setCurrentIndex(0);  // the design method's front
    const DesignPoint& narrowest = form.Result().Front.front();
    const tarvex::DesignInputs in = form.Grid().Inputs(narrowest.Index);
    const QPointF point = form.FrontSeries()->at(0);
    const QString text = form.DescribePoint(point);
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(tarvex::AirfoilTable[static_cast<std::size_t>(in.Airfoil)].Name)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("%1 blades").arg(in.NumberBlades))) << text.toStdString();
    EXPECT_TRUE(form.DescribePoint(QPointF(-5, -5)).isEmpty());

    // A double-click near the point (within its reach) on the plot.
    const QPoint at = form.ViewportPosition(point) + QPoint(2, -2);
    QTest::mouseDClick(form.PlotViewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(session.HasResults());
    EXPECT_EQ(session.Inputs().Airfoil, in.Airfoil);
    EXPECT_EQ(session.Inputs().MaxTipSpeed, in.MaxTipSpeed);
    EXPECT_EQ(session.Results().Efficiency, narrowest.Efficiency);  // bit for bit

    // The widest design, by a double-click on its row; the main window shows its inputs.
    QTableView* table = form.FrontTable();
    table->sortByColumn(ExploreTableModel::DiameterColumn, Qt::DescendingOrder);
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    // A double-click is a press, a release and the double-click event, as a real mouse sends.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    const DesignPoint& widest = form.Result().Front.back();
    const tarvex::DesignInputs wide = form.Grid().Inputs(widest.Index);
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(session.Inputs().NumberBlades, wide.NumberBlades);
    EXPECT_EQ(session.Inputs().Planform, wide.Planform);
    EXPECT_EQ(session.Inputs().TipHubChordRatio, wide.TipHubChordRatio);
    EXPECT_EQ(session.Inputs().Alpha, wide.Alpha);
    EXPECT_EQ(session.Results().Efficiency, widest.Efficiency);
    EXPECT_EQ(session.Results().Diameter, widest.Diameter);
    EXPECT_EQ(forms.MainForm.ControlTexts().MaxTipSpeed, tarvex::FloatToStr(wide.MaxTipSpeed));
}

/// The window keeps still under the pointer: a search, its summary and the long description of
/// a hovered design move neither the buttons nor the plot and bring no scroll bar. The line
/// under the plot names the design nearest the pointer, the one a double-click there loads, and
/// the hint again off every point; the loaded design is seen in the main window, in front, where
/// Enter calculates rather than opening the ReadMe.
TEST_F(ExploreFormTest, KeepsStillUnderThePointerAndLoadsTheDesignItNames)
{
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("contentScroll"));
    ASSERT_NE(scroll, nullptr);
    const auto layout = [&] {
        std::vector<QPoint> places;
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 Child<QPushButton>("searchButton"), Child<QPushButton>("cancelButton"), Child<QProgressBar>("progress"),
                 Child<QLabel>("status"), form.PlotViewport(), form.FrontTable()})
            places.push_back(w->mapTo(&form, QPoint(0, 0)));
        places.emplace_back(scroll->horizontalScrollBar()->isVisible(), scroll->verticalScrollBar()->isVisible());
        return places;
    };
    QTest::qWait(50);  // the window laid out at its size
    const std::vector<QPoint> still = layout();
    NarrowTheSearch();
    ASSERT_TRUE(Search());
    QTest::qWait(50);
    EXPECT_EQ(layout(), still) << "after the search";

    form.FrontChoice()->setCurrentIndex(0);
    const tarvex::explore::SearchResult& result = form.Result();
    const QPointF point = form.FrontSeries()->at(static_cast<qsizetype>(result.Front.size() / 2));
    const QPoint at = form.ViewportPosition(point);
    auto* hover = Child<QLabel>("hoverLabel");
    QTest::mouseMove(form.PlotViewport(), at);
    ASSERT_EQ(hover->text(), form.DescribePoint(point));
    EXPECT_GT(hover->fontMetrics().horizontalAdvance(hover->text()), form.PlotViewport()->width() / 2);
    QTest::qWait(50);
    EXPECT_EQ(layout(), still) << "with a design described under the plot";
    QTest::mouseMove(form.PlotViewport(), QPoint(2, 2));
    EXPECT_TRUE(hover->text().startsWith(QStringLiteral("Point at a design"))) << hover->text().toStdString();

    auto* graph = forms.MainForm.findChild<QPushButton*>(QStringLiteral("GraphButton"));
    forms.MainForm.CalculateButtonClick();
    graph->setFocus();
    QTest::mouseMove(form.PlotViewport(), at);
    QTest::mouseDClick(form.PlotViewport(), Qt::LeftButton, {}, at);
    const DesignPoint& chosen = result.Front[result.Front.size() / 2];
    const tarvex::DesignInputs in = form.Grid().Inputs(chosen.Index);
    ASSERT_TRUE(session.HasResults());
    EXPECT_EQ(session.Inputs().Airfoil, in.Airfoil);
    EXPECT_EQ(session.Inputs().Planform, in.Planform);
    EXPECT_EQ(session.Results().Efficiency, chosen.Efficiency);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&forms.MainForm));
    EXPECT_NE(forms.MainForm.focusWidget(), forms.MainForm.findChild<QWidget*>(QStringLiteral("ReadMeButton")));
    const QSignalSpy readMe(&forms.MainForm, &TMainForm::readMeWindowRequested);
    QTest::keyClick(forms.MainForm.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(readMe.count(), 0);
    EXPECT_TRUE(session.HasResults());
    EXPECT_TRUE(recorder.Messages.empty());
}

/// The summary names the cruise the search was started with, whatever the main window is given
/// meanwhile, and the front shown is of those inputs.
TEST_F(ExploreFormTest, SummaryKeepsTheSearchedCruise)
{
    NarrowTheSearch();
    auto* summary = Child<QLabel>("fixedLabel");
    auto* box = Child<QGroupBox>("fixedBox");
    auto* power = forms.MainForm.findChild<QLineEdit*>(QStringLiteral("CruisePowerMaskEdit"));
    ASSERT_NE(power, nullptr);
    ASSERT_TRUE(summary->text().contains(QStringLiteral("120 HP"))) << summary->text().toStdString();

    QSignalSpy finished(&form, &TExploreForm::searchFinished);
    QTest::mouseClick(Child<QPushButton>("searchButton"), Qt::LeftButton);
    ASSERT_TRUE(form.Searching());
    power->setText(QStringLiteral("150"));
    ASSERT_EQ(session.InputTexts().CruisePower, "150");
    EXPECT_TRUE(summary->text().contains(QStringLiteral("120 HP"))) << summary->text().toStdString();
    EXPECT_TRUE(box->title().contains(QStringLiteral("as searched")));
    ASSERT_TRUE(finished.wait(60000));

    // After it, the summary still reads 120 HP, and so do the designs of the front.
    EXPECT_TRUE(summary->text().contains(QStringLiteral("120 HP"))) << summary->text().toStdString();
    ASSERT_FALSE(form.Result().Front.empty());
    const DesignPoint& p = form.Result().Front.front();
    tarvex::DesignInputs in = form.Grid().Inputs(p.Index);
    EXPECT_EQ(in.CruisePower, 120);
    tarvex::DesignResults results;
    ASSERT_EQ(tarvex::ComputeDesign(in, results), tarvex::DesignOutcome::Success);
    EXPECT_EQ(results.Efficiency, p.Efficiency);
    // In SI the searched power is converted (120 HP = 89.484 kW), not the main window's 150 HP.
    session.SetUnits(tarvex::UnitSystem::SI, ".");
    EXPECT_TRUE(summary->text().contains(QStringLiteral("89.484 kW"))) << summary->text().toStdString();
}

/// The table's second choice lists the front with static thrust, the analysis' run-up of each
/// design; the first front stays the plot's line.
TEST_F(ExploreFormTest, TableListsEitherFront)
{
    NarrowTheSearch();
    ASSERT_TRUE(Search());
    form.FrontChoice()->setCurrentIndex(0);  // the design method's front
    const tarvex::explore::SearchResult& result = form.Result();
    ASSERT_GT(result.StaticThrustFront.size(), result.Front.size());
    QTableView* table = form.FrontTable();
    EXPECT_EQ(table->model()->rowCount(), static_cast<int>(result.Front.size()));
    form.FrontChoice()->setCurrentIndex(1);
    ASSERT_EQ(table->model()->rowCount(), static_cast<int>(result.StaticThrustFront.size()));
    EXPECT_EQ(form.FrontSeries()->count(), static_cast<int>(result.Front.size()));
    EXPECT_TRUE(Child<QLabel>("status")->text().contains(
        QStringLiteral("on their front with static thrust: %1.").arg(result.StaticThrustFront.size())));

    // The row with the most static thrust is that design's own run-up.
    table->sortByColumn(ExploreTableModel::StaticThrustColumn, Qt::DescendingOrder);
    const auto most =
        std::max_element(result.StaticThrustFront.begin(), result.StaticThrustFront.end(),
                         [](const DesignPoint& a, const DesignPoint& b) { return a.StaticThrust < b.StaticThrust; });
    const tarvex::DesignInputs in = form.Grid().Inputs(most->Index);
    tarvex::DesignResults r;
    ASSERT_EQ(tarvex::ComputeDesign(in, r), tarvex::DesignOutcome::Success);
    EXPECT_EQ(table->model()->index(0, ExploreTableModel::StaticThrustColumn).data(Qt::UserRole).toDouble(),
              tarvex::analysis::DesignStaticThrustPounds(in, r));
    // A row of it loads as any other.
    form.ChooseRow(0);
    EXPECT_EQ(session.Results().Efficiency, most->Efficiency);
}

// The table's headers follow the units before any search, and the table gives the chord at 3/4
// of the radius and the tip Mach number as tarvex-explore does; while a search runs its fields
// stay as they are, and after a design is loaded the main window is in front.
TEST_F(ExploreFormTest, TableHeadersColumnsAndFieldsDuringASearch)
{
    NarrowTheSearch();  // typed in US units, converted with the switch
    session.SetUnits(tarvex::UnitSystem::SI, ".");
    QAbstractItemModel* model = form.FrontTable()->model();
    EXPECT_EQ(model->headerData(ExploreTableModel::DiameterColumn, Qt::Horizontal).toString(),
              QStringLiteral("Diameter (mm)"));
    EXPECT_EQ(model->headerData(ExploreTableModel::Chord34Column, Qt::Horizontal).toString(),
              QStringLiteral("3/4 chord (mm)"));
    EXPECT_EQ(model->headerData(ExploreTableModel::TipMachColumn, Qt::Horizontal).toString(),
              QStringLiteral("Tip Mach"));

    QSignalSpy finished(&form, &TExploreForm::searchFinished);
    QTest::mouseClick(Child<QPushButton>("searchButton"), Qt::LeftButton);
    ASSERT_TRUE(form.Searching()) << recorder.Messages.size();
    for (const char* field : {"alphas", "maxChordFraction", "minSafetyFactor", "maxOverflightDba"})
        EXPECT_TRUE(Child<QLineEdit>(field)->isReadOnly()) << field;
    EXPECT_FALSE(Child<QListWidget>("airfoils")->isEnabled());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_FALSE(Child<QLineEdit>("alphas")->isReadOnly());
    EXPECT_EQ(Child<QProgressBar>("progress")->value(), Child<QProgressBar>("progress")->maximum());

    ASSERT_GT(model->rowCount(), 0);
    const tarvex::explore::DesignPoint& p =
        static_cast<const ExploreTableModel*>(static_cast<QSortFilterProxyModel*>(model)->sourceModel())
            ->Point(static_cast<QSortFilterProxyModel*>(model)->mapToSource(model->index(0, 0)).row());
    EXPECT_EQ(model->index(0, ExploreTableModel::TipMachColumn).data(Qt::UserRole).toDouble(), p.TipMach);
    EXPECT_DOUBLE_EQ(model->index(0, ExploreTableModel::Chord34Column).data(Qt::UserRole).toDouble(),
                     p.Chord34 * 25.4);  // inches to millimetres

    QSignalSpy loaded(&form, &TExploreForm::designLoaded);
    form.ChooseRow(0);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(recorder.Messages.empty());
}

/// The table's third choice, shown first, and the plot's third line: the front by the
/// analysis. Hovering one of its points shows both sets of figures; a double-click on its row
/// loads its design into the main window.
TEST_F(ExploreFormTest, AnalysedFrontInThePlotTheTableAndTheHover)
{
    NarrowTheSearch();
    Child<QLineEdit>("maxOverflightDba")->setText(QStringLiteral("200"));
    ASSERT_TRUE(Search());
    const tarvex::explore::SearchResult& result = form.Result();
    ASSERT_FALSE(result.AnalysedFront.empty());
    EXPECT_EQ(form.FrontChoice()->currentIndex(), 2);
    QTableView* table = form.FrontTable();
    ASSERT_EQ(table->model()->rowCount(), static_cast<int>(result.AnalysedFront.size()));
    EXPECT_EQ(form.AnalysedFrontSeries()->count(), static_cast<int>(result.AnalysedFront.size()));
    EXPECT_TRUE(Child<QLabel>("status")->text().contains(
        QStringLiteral("on the front by the analysis: %1.").arg(result.AnalysedFront.size())));

    const DesignPoint best =
        *std::max_element(result.AnalysedFront.begin(), result.AnalysedFront.end(),
                          [](const DesignPoint& a, const DesignPoint& b) { return a.CruiseThrust < b.CruiseThrust; });
    const QString hover = form.DescribePoint(QPointF(best.Diameter * 12, best.CruiseEfficiency * 100));
    for (const QString& part :
         {QStringLiteral("design method: 2700 RPM, thrust %1 lb")
              .arg(tarvex::FormatFloat("0", best.ThrustTotal).c_str()),
          QStringLiteral("analysis: %1 RPM, thrust %2 lb")
              .arg(tarvex::FormatFloat("0", best.CruiseRpm).c_str(),
                   tarvex::FormatFloat("0", best.CruiseThrust).c_str()),
          QStringLiteral("safety factor %1").arg(tarvex::FormatFloat("0.00", best.SafetyFactor).c_str()),
          QStringLiteral(" dB(A)")})
        EXPECT_TRUE(hover.contains(part)) << hover.toStdString() << " lacks " << part.toStdString();

    table->sortByColumn(ExploreTableModel::CruiseThrustColumn, Qt::DescendingOrder);
    EXPECT_EQ(table->model()->index(0, ExploreTableModel::CruiseRpmColumn).data(Qt::UserRole).toDouble(),
              best.CruiseRpm);
    EXPECT_EQ(table->model()->index(0, ExploreTableModel::SafetyFactorColumn).data(Qt::UserRole).toDouble(),
              best.SafetyFactor);
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(recorder.Messages.empty());
    ASSERT_TRUE(session.HasResults());
    EXPECT_EQ(session.Results().Efficiency, best.Efficiency);  // bit for bit
    EXPECT_EQ(session.Results().Diameter, best.Diameter);
}

/// In SI the controls, the plot, the table and the hover text speak SI; the search is the same
/// search as in US units; a bound typed as a design's own millimetres keeps it and the next
/// double below does not; a design loaded into the main window carries the texts the search
/// read and is calculated to the very design explored.
TEST_F(ExploreFormTest, SIShowsAndTakesMetricUnits)
{
    NarrowTheSearch();
    ASSERT_TRUE(Search());
    form.FrontChoice()->setCurrentIndex(0);  // the design method's front
    const tarvex::explore::SearchResult us = form.Result();

    session.SetUnits(tarvex::UnitSystem::SI, ".");
    // The edits say the same speeds and lengths in SI.
    EXPECT_EQ(Child<QLineEdit>("tipSpeeds")->text(), QStringLiteral("152.4:274.32:15.24"));
    EXPECT_EQ(Child<QLineEdit>("minHubChord")->text(), QStringLiteral("50.8"));
    EXPECT_EQ(Child<QLineEdit>("maxDiameter")->text(), QStringLiteral("none"));
    for (const char* label : {"Max tip speed (m/s)", "Max diameter (mm)", "Min hub chord (mm)"}) {
        const auto labels = form.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) {
            return l->text() == QString::fromLatin1(label);
        })) << label;
    }
    EXPECT_TRUE(Child<QLabel>("fixedLabel")->text().startsWith(QStringLiteral("321.87 km/h at 2286 m")))
        << Child<QLabel>("fixedLabel")->text().toStdString();

    ASSERT_TRUE(Search());
    EXPECT_TRUE(recorder.Messages.empty());
    const tarvex::explore::SearchResult& si = form.Result();
    ASSERT_EQ(si.Front.size(), us.Front.size());
    EXPECT_EQ(si.Feasible, us.Feasible);
    // The SI cruise texts are the US ones to their digits and two more (89.484 kW for 120 HP, a
    // part in five million less): the same designs, efficiencies equal to far below a shown digit.
    for (std::size_t i = 0; i < us.Front.size(); ++i) {
        EXPECT_EQ(si.Front[i].Index, us.Front[i].Index);
        EXPECT_NEAR(si.Front[i].Efficiency, us.Front[i].Efficiency, 1e-6);
    }

    const DesignPoint widest = si.Front.back();  // a copy: the next search replaces the result
    const double widestMm = tarvex::FromUS(tarvex::Quantity::ShortLength, widest.Diameter * 12, tarvex::UnitSystem::SI);
    QTableView* table = form.FrontTable();
    EXPECT_EQ(table->model()->headerData(ExploreTableModel::DiameterColumn, Qt::Horizontal).toString(),
              QStringLiteral("Diameter (mm)"));
    EXPECT_EQ(table->model()->headerData(ExploreTableModel::StaticThrustColumn, Qt::Horizontal).toString(),
              QStringLiteral("Static thrust (N)"));
    table->sortByColumn(ExploreTableModel::DiameterColumn, Qt::DescendingOrder);
    EXPECT_EQ(table->model()->index(0, ExploreTableModel::DiameterColumn).data(Qt::UserRole).toDouble(), widestMm);
    EXPECT_EQ(table->model()->index(0, ExploreTableModel::ThrustColumn).data(Qt::UserRole).toDouble(),
              tarvex::FromUS(tarvex::Quantity::Force, widest.ThrustTotal, tarvex::UnitSystem::SI));
    const QPointF point = form.FrontSeries()->at(form.FrontSeries()->count() - 1);
    EXPECT_EQ(point.x(), widestMm);
    const QString hover = form.DescribePoint(point);
    EXPECT_TRUE(hover.contains(QStringLiteral(" m/s: diameter "))) << hover.toStdString();
    EXPECT_TRUE(hover.contains(QStringLiteral(" mm, efficiency "))) << hover.toStdString();

    // Double-clicking the row loads the design in SI: the tip speed as typed in the grid.
    const tarvex::DesignInputs in = form.Grid().Inputs(widest.Index);
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(recorder.Messages.empty());
    const std::vector<double> typed = tarvex::explore::GridValues(152.4, 274.32, 15.24);
    EXPECT_EQ(session.InputTexts().MaxTipSpeed,
              tarvex::FloatToStr(typed.at(form.Grid().TipSpeedPosition(widest.Index))));
    EXPECT_EQ(session.InputTexts().CruiseAirspeed, "321.87");
    EXPECT_EQ(session.Inputs().MaxTipSpeed, in.MaxTipSpeed);
    EXPECT_EQ(session.Results().Efficiency, widest.Efficiency);  // bit for bit
    EXPECT_EQ(session.Results().Diameter, widest.Diameter);

    // The bound at the widest design's own millimetres, typed as the shortest text that reads
    // back to them, keeps it; the double below does not.
    const auto shortest = [](double v) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, v).ptr;
        return QString::fromLatin1(text, static_cast<int>(end - text));
    };
    Child<QLineEdit>("maxDiameter")->setText(shortest(widestMm));
    ASSERT_TRUE(Search());
    EXPECT_EQ(form.Result().Front.back().Index, widest.Index);
    Child<QLineEdit>("maxDiameter")->setText(shortest(std::nextafter(widestMm, 0.0)));
    ASSERT_TRUE(Search());
    ASSERT_FALSE(form.Result().Front.empty());
    EXPECT_LT(form.Result().Front.back().Diameter, widest.Diameter);
    EXPECT_GT(form.Result().TooWide, us.TooWide);
}

/// The explorer's place is kept when the program ends with it open, beside the main window's keys.
TEST_F(ExploreFormTest, PlaceIsKeptForTheNextRun)
{
    form.resize(1234, 812);
    const QSize size = form.size();
    ASSERT_NE(size.width(), tarvex::ExploreWindow.Default.Width);
    forms.MainForm.close();
    const tarvex::WindowPlace place = tarvex::ReadWindowPlace(tarvex::SettingsFilePath, tarvex::ExploreWindow);
    EXPECT_EQ(place.Width, size.width());
    EXPECT_EQ(place.Height, size.height());
    EXPECT_EQ(place.Left, form.pos().x());
    EXPECT_EQ(tarvex::ReadWindowPlace(tarvex::SettingsFilePath, tarvex::MainWindow).Top, forms.MainForm.pos().y());
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
