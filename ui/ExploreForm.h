#pragma once

#include "DesignInputTexts.h"
#include "DesignSearch.h"
#include "Units.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

class DesignSession;
class ExploreTableModel;
class QCheckBox;
class QChart;
class QComboBox;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScatterSeries;
class QSortFilterProxyModel;
class QTableView;

/// The design explorer: every design over ranges of the open inputs for the session's
/// airplane and engine (cruise airspeed, altitude, power, RPM and tip loss as the main window
/// holds them), searched on threads of its own while the window stays responsive; the designs
/// that meet the constraints plotted as efficiency against diameter, the Pareto front as a line
/// and as a table, or in the table the front with static thrust. Choosing a design loads its
/// inputs into the session and has it calculated. Everything is shown and typed in the
/// session's units; the search itself runs in US units.
class TExploreForm : public QWidget {
    Q_OBJECT
public:
    /// Takes its place from the settings file at `settingsPath` and writes it there as it closes.
    TExploreForm(DesignSession& session, std::string settingsPath, QWidget* parent = nullptr);
    ~TExploreForm() override;

    /// Reads the controls and starts the search; a control that does not read is reported
    /// through the message seam and nothing starts.
    void SearchButtonClick();
    /// Asks a running search to stop; it ends with the designs done so far.
    void CancelButtonClick();
    bool Searching() const { return searching_; }

    /// The last search's result and the grid its indices number.
    const tarvex::explore::SearchResult& Result() const { return result_; }
    const tarvex::explore::DesignGrid& Grid() const { return *grid_; }

    /// What hovering a plotted point at `point` (diameter in inches or millimetres, efficiency in
    /// percent) shows; empty when no design is there.
    QString DescribePoint(const QPointF& point) const;
    /// The design of that index as the analysis stage left it, or nothing if it was not analysed.
    const tarvex::explore::DesignPoint* AnalysedDesign(std::uint64_t index) const;
    /// Loads the design plotted at `point` into the session and asks for its calculation, as a
    /// double-click on the point does.
    void ChoosePoint(const QPointF& point);
    /// The same for table row `row` as sorted on screen, as a double-click on the row does.
    void ChooseRow(int row);
    /// Where the plotted point `point` lies in the plot's viewport.
    QPoint ViewportPosition(const QPointF& point) const;
    QWidget* PlotViewport() const;

    QTableView* FrontTable() const { return table_; }
    /// Which front the table lists: 0 efficiency and diameter, 1 with static thrust too.
    QComboBox* FrontChoice() const { return frontChoice_; }
    QScatterSeries* ScatterSeries() const { return scatter_; }
    QLineSeries* FrontSeries() const { return frontLine_; }
    QLineSeries* AnalysedFrontSeries() const { return analysedLine_; }

signals:
    /// A search ended, whole or cancelled; Result() holds it.
    void searchFinished();
    /// A design chosen here was loaded into the session: the main window shows it.
    void designLoaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    /// The session's cruise texts in the box at the top.
    void ShowFixedInputs();
    /// The labels, the texts of the edits with a unit and the shown result in the session's units.
    void ShowUnits();
    void ShowTable();
    QPointF PlotPoint(double diameterFeet, double efficiency) const;
    /// The tip speed of design `index` of the shown result, in the session's units.
    double ShownTipSpeed(std::uint64_t index) const;
    void LoadDesign(std::uint64_t index);
    tarvex::explore::SearchRequest ReadRequest() const;
    void ShowProgress(std::uint64_t done, std::uint64_t total);
    /// Keeps the fields from changing under a search under way.
    void LockInputs(bool locked);
    void SearchFinished(tarvex::explore::SearchResult result);
    void ShowResult();
    void StopSearch();
    /// The plotted point nearest `viewportPosition`, if one is within a few pixels.
    std::optional<QPointF> PointNear(const QPointF& viewportPosition) const;
    /// The index of the design plotted at `point`, or nothing.
    std::optional<std::uint64_t> DesignAt(const QPointF& point) const;

    DesignSession& session_;
    const std::string settingsPath_;
    bool shown_ = false;
    QGroupBox* fixedBox_ = nullptr;
    QLabel* fixedLabel_ = nullptr;
    QListWidget* airfoils_ = nullptr;
    std::array<QCheckBox*, 5> blades_{};
    std::array<QCheckBox*, 4> planforms_{};
    QLineEdit* ratios_ = nullptr;
    QLineEdit* alphas_ = nullptr;
    QLineEdit* tipSpeeds_ = nullptr;
    QLabel* tipSpeedsLabel_ = nullptr;
    QLabel* maxDiameterLabel_ = nullptr;
    QLabel* minHubChordLabel_ = nullptr;
    QComboBox* frontChoice_ = nullptr;
    QLineEdit* maxDiameter_ = nullptr;
    QLineEdit* minHubChord_ = nullptr;
    QLineEdit* maxTipMach_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* hover_ = nullptr;
    QChart* chart_ = nullptr;
    QChartView* chartView_ = nullptr;
    QScatterSeries* scatter_ = nullptr;
    QLineSeries* frontLine_ = nullptr;
    QLineSeries* analysedLine_ = nullptr;  ///< the front by the analysis, at its cruise efficiency
    QLineEdit* maxChordFraction_ = nullptr;
    QLineEdit* minSafetyFactor_ = nullptr;
    QLineEdit* maxOverflightDba_ = nullptr;
    QTableView* table_ = nullptr;
    ExploreTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;

    /// The grid of the shown result, and that of the search under way.
    std::unique_ptr<tarvex::explore::DesignGrid> grid_;
    std::unique_ptr<tarvex::explore::DesignGrid> searchGrid_;
    tarvex::explore::SearchResult result_;
    /// The units the edits' texts are in.
    tarvex::UnitSystem editUnits_ = tarvex::UnitSystem::US;
    /// What the shown result (and the search under way) was asked in: the units, the cruise
    /// texts and the tip speeds as typed, so a design loaded in the same units reads back to
    /// the very values the search took.
    struct AskedIn {
        tarvex::UnitSystem Units = tarvex::UnitSystem::US;
        tarvex::DesignInputTexts Texts;
        std::vector<double> TipSpeeds;
    };
    AskedIn shownAsked_;
    AskedIn searchAsked_;
    bool searching_ = false;
    std::stop_source stop_;
    std::jthread worker_;
};
