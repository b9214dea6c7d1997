#include "ExploreForm.h"

#include "CandidateAnalysis.h"

#include "AirfoilData.h"
#include "ChartAxis.h"
#include "DesignInputTexts.h"
#include "DesignSession.h"
#include "ExploreTableModel.h"
#include "GridText.h"
#include "InputCaptions.h"
#include "InputValidation.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "SearchSpace.h"
#include "SearchUnits.h"
#include "SettingsFile.h"
#include "ToolWindowKeys.h"
#include "Units.h"
#include "WindowPlacement.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScatterSeries>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

using tarvex::explore::DesignGrid;
using tarvex::explore::DesignPoint;
using tarvex::explore::SearchRequest;
using tarvex::explore::SearchResult;

namespace {

/// Cells of the plot's thinning: enough to fill the plot without drawing a million points.
constexpr int ScatterColumns = 300;
constexpr int ScatterRows = 200;

std::string DecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

const QString HoverHint =
    QStringLiteral("Point at a design to see it; double-click it to load it into the main window.");

QString Count(std::uint64_t n) { return QLocale(QLocale::English).toString(static_cast<qulonglong>(n)); }

QLineEdit* AddEdit(QFormLayout* form, const QString& label, const char* text, const char* name, const QString& tip)
{
    auto* edit = new QLineEdit(QString::fromLatin1(text));
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(tip);
    form->addRow(label, edit);
    return edit;
}

}  // namespace

TExploreForm::TExploreForm(DesignSession& session, std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), settingsPath_(std::move(settingsPath))
{
    setWindowTitle(QStringLiteral("Explore Designs"));
    BuildControls();
    tarvex::WindowPlace place = tarvex::ReadWindowPlace(settingsPath_, tarvex::ExploreWindow);
    // Any size a screen shows, the frame added to it staying within what a window system holds.
    place.Height = std::clamp(place.Height, 300, 4000);
    place.Width = std::clamp(place.Width, 480, 8000);
    const tarvex::WindowPlace unset = tarvex::ExploreWindow.Default;
    move(ReachablePlace(*this, {place.Left, place.Top}, place.Width, {unset.Left, unset.Top}));
    resize(place.Width, place.Height);
    FitOnScreen(*this);
    connect(&session_, &DesignSession::inputsChanged, this, [this] { ShowFixedInputs(); });
    connect(&session_, &DesignSession::unitsChanged, this, [this] {
        ShowFixedInputs();
        ShowUnits();
    });
}

// The search's threads refer to this window: they are stopped and joined before it goes.
TExploreForm::~TExploreForm() { StopSearch(); }

void TExploreForm::BuildControls()
{
    auto* controls = new QVBoxLayout;

    fixedBox_ = new QGroupBox(QStringLiteral("Airplane and engine (from the main window)"));
    fixedBox_->setObjectName(QStringLiteral("fixedBox"));
    fixedLabel_ = new QLabel;
    fixedLabel_->setObjectName(QStringLiteral("fixedLabel"));
    (new QVBoxLayout(fixedBox_))->addWidget(fixedLabel_);
    controls->addWidget(fixedBox_);

    // What is searched and what a design must meet, on three pages: one above the other they
    // made the window taller than a screen scaled to 200 % holds, its own controls scrolled.
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("searchPages"));
    airfoils_ = new QListWidget;
    airfoils_->setObjectName(QStringLiteral("airfoils"));
    for (const tarvex::AirfoilRow& row : tarvex::AirfoilTable) {
        auto* item = new QListWidgetItem(QString::fromLatin1(row.Name), airfoils_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    airfoils_->setMinimumHeight(airfoils_->sizeHintForRow(0) * 5);
    pages->addTab(airfoils_, QStringLiteral("Airfoils"));

    auto* shapePage = new QWidget;
    auto* shape = new QFormLayout(shapePage);
    auto* bladeRow = new QHBoxLayout;
    for (std::size_t i = 0; i < blades_.size(); ++i) {
        blades_[i] = new QCheckBox(QString::number(i + 2));
        blades_[i]->setObjectName(QStringLiteral("blades%1").arg(i + 2));
        blades_[i]->setChecked(true);
        bladeRow->addWidget(blades_[i]);
    }
    shape->addRow(QStringLiteral("Blades"), bladeRow);
    const char* const planformNames[] = {"Rectangular", "Tapered", "Elliptical", "Minimum induced loss"};
    auto* planformRows = new QGridLayout;
    for (std::size_t i = 0; i < planforms_.size(); ++i) {
        planforms_[i] = new QCheckBox(QString::fromLatin1(planformNames[i]));
        planforms_[i]->setObjectName(QStringLiteral("planform%1").arg(i));
        planforms_[i]->setChecked(true);
        planformRows->addWidget(planforms_[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    shape->addRow(QStringLiteral("Planforms"), planformRows);
    const QString gridTip =
        QStringLiteral("A value, a list (0.25,0.5) or a range first:last:step (-2:8:0.25), or a list of these");
    ratios_ = AddEdit(shape, QStringLiteral("Tapered ratios"), tarvex::explore::DefaultRatiosText, "ratios", gridTip);
    QFormLayout* grid = shape;
    alphas_ = AddEdit(grid, QStringLiteral("Alpha (degrees)"), tarvex::explore::DefaultAlphasText, "alphas", gridTip);
    tipSpeeds_ =
        AddEdit(grid, QStringLiteral("Max tip speed (ft/s)"), tarvex::explore::DefaultTipSpeedsText, "tipSpeeds", gridTip);
    tipSpeedsLabel_ = qobject_cast<QLabel*>(grid->labelForField(tipSpeeds_));
    pages->addTab(shapePage, QStringLiteral("Blades and grids"));

    auto* limitPage = new QWidget;
    auto* limits = new QFormLayout(limitPage);
    maxDiameter_ = AddEdit(limits, QStringLiteral("Max diameter (in)"), "none", "maxDiameter",
                           QStringLiteral("Ground and fuselage clearance; none for no limit"));
    minHubChord_ = AddEdit(limits, QStringLiteral("Min hub chord (in)"), "0", "minHubChord", QString());
    maxDiameterLabel_ = qobject_cast<QLabel*>(limits->labelForField(maxDiameter_));
    minHubChordLabel_ = qobject_cast<QLabel*>(limits->labelForField(minHubChord_));
    maxTipMach_ = AddEdit(limits, QStringLiteral("Max helical tip Mach"), "0.85", "maxTipMach",
                          QStringLiteral("Tip speed and airspeed combined, over the speed of sound of the standard "
                                         "atmosphere at the cruise altitude; none for no limit"));
    maxChordFraction_ =
        AddEdit(limits, QStringLiteral("Max chord / radius"),
                tarvex::FloatToStr(tarvex::explore::DefaultMaxChordFraction).c_str(), "maxChordFraction",
                QStringLiteral("Widest chord from the hub end to the tip over the tip radius; a quarter is half again "
                               "the widest measured blades; none for no limit"));
    minSafetyFactor_ = AddEdit(
        limits, QStringLiteral("Min safety factor (birch)"),
        tarvex::FloatToStr(tarvex::explore::DefaultMinSafetyFactor).c_str(), "minSafetyFactor",
        QStringLiteral("Smallest safety factor of the carved blade at brake release and the highest RPM, checked on "
                       "the front by the analysis; none or 0 for no check"));
    maxOverflightDba_ = AddEdit(limits, QStringLiteral("Max overflight (dB(A))"), "none", "maxOverflightDba",
                                QStringLiteral("Loudest A-weighted level under a level overflight at 150 m at full "
                                               "throttle at the cruise airspeed; none for no limit"));
    pages->addTab(limitPage, QStringLiteral("Constraints"));
    controls->addWidget(pages, 1);

    auto* buttons = new QHBoxLayout;
    searchButton_ = new QPushButton(QStringLiteral("&Search"));
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setEnabled(false);
    buttons->addWidget(searchButton_);
    buttons->addWidget(cancelButton_);
    AddCloseKeys(*this, *buttons);
    controls->addLayout(buttons);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    controls->addWidget(progress_);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The summary scrolls in a room of its own: grown to its lines, it pushed the controls
    // above out of view.
    auto* statusBox = new QScrollArea;
    statusBox->setWidget(status_);
    statusBox->setWidgetResizable(true);
    statusBox->setFrameShape(QFrame::NoFrame);
    statusBox->setFocusPolicy(Qt::NoFocus);
    statusBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statusBox->setFixedHeight(status_->fontMetrics().lineSpacing() * 6 + 4);
    controls->addWidget(statusBox);

    auto* controlPanel = new QWidget;
    controlPanel->setLayout(controls);
    // A fixed width, so the summary appearing below the buttons never moves the plot.
    controlPanel->setFixedWidth(controlPanel->sizeHint().width() + 10);

    chart_ = new QChart;
    chart_->setTitle(QStringLiteral("Designs meeting the constraints"));
    scatter_ = new QScatterSeries;
    scatter_->setName(QStringLiteral("Designs (thinned)"));
    scatter_->setMarkerSize(4);
    scatter_->setBorderColor(Qt::transparent);
    scatter_->setColor(QColor(120, 150, 200));
    frontLine_ = new QLineSeries;
    frontLine_->setName(QStringLiteral("Pareto front"));
    frontLine_->setColor(QColor(200, 40, 30));
    frontLine_->setPointsVisible(true);
    analysedLine_ = new QLineSeries;
    analysedLine_->setName(QStringLiteral("Front by the analysis (cruise at full throttle)"));
    analysedLine_->setColor(QColor(30, 140, 60));
    analysedLine_->setPointsVisible(true);
    chart_->addSeries(scatter_);
    chart_->addSeries(frontLine_);
    chart_->addSeries(analysedLine_);
    auto* xAxis = new QCategoryAxis;
    xAxis->setTitleText(QStringLiteral("Diameter (inches)"));
    SetNiceRange(*xAxis, 0, 100);
    auto* yAxis = new QCategoryAxis;
    yAxis->setTitleText(QStringLiteral("Efficiency (percent)"));
    SetNiceRange(*yAxis, 0, 100);
    chart_->addAxis(xAxis, Qt::AlignBottom);
    chart_->addAxis(yAxis, Qt::AlignLeft);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(scatter_), static_cast<QAbstractSeries*>(frontLine_),
                               static_cast<QAbstractSeries*>(analysedLine_)}) {
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    }
    chartView_ = new QChartView(chart_);
    // The plot is read with the mouse; the table below lists the same front for the keyboard.
    chartView_->setFocusPolicy(Qt::NoFocus);
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumHeight(200);

    model_ = new ExploreTableModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(Qt::UserRole);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("frontTable"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(ExploreTableModel::DiameterColumn, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MakeOneTabStop(*table_);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setToolTip(QStringLiteral("Double-click a design to load it into the main window"));

    hover_ = new QLabel(HoverHint);
    hover_->setObjectName(QStringLiteral("hoverLabel"));
    // The description of a design is long: it wraps within the plot's width in a room of its
    // own, so it can neither widen the window nor move the plot under the pointer.
    hover_->setWordWrap(true);
    hover_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hover_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hover_->setFixedHeight(3 * hover_->fontMetrics().lineSpacing() + 2 * hover_->margin());

    frontChoice_ = new QComboBox;
    frontChoice_->setObjectName(QStringLiteral("frontChoice"));
    frontChoice_->addItem(QStringLiteral("Pareto front of efficiency and diameter"));
    frontChoice_->addItem(QStringLiteral("Pareto front of efficiency, diameter and static thrust"));
    frontChoice_->addItem(QStringLiteral("Front by the analysis: cruise thrust, diameter and static thrust"));
    frontChoice_->setCurrentIndex(2);
    // Its longest entry would set the least width of the window.
    frontChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    frontChoice_->setMinimumContentsLength(16);
    const tarvex::explore::CandidateRule rule;
    frontChoice_->setToolTip(
        QStringLiteral("The designs within %1 efficiency points of the first front at their diameter (the nearest "
                       "%2 at most, among those whose rough root stress allows the safety factor) are analysed at "
                       "full throttle at the cruise airspeed and on the run-up; the second and third fronts are "
                       "theirs alone, the third of those that pass the constraints")
            .arg(QString::fromStdString(tarvex::FloatToStr(rule.Margin * 100)), Count(rule.MaxCount)));

    auto* results = new QSplitter(Qt::Vertical);
    auto* plot = new QWidget;
    auto* plotLayout = new QVBoxLayout(plot);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->addWidget(chartView_, 1);
    plotLayout->addWidget(hover_);
    results->addWidget(plot);
    auto* tablePane = new QWidget;
    auto* tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    auto* choiceRow = new QHBoxLayout;
    auto* choiceLabel = new QLabel(QStringLiteral("&Table:"));
    choiceLabel->setBuddy(frontChoice_);
    choiceRow->addWidget(choiceLabel);
    choiceRow->addWidget(frontChoice_, 1);
    tableLayout->addLayout(choiceRow);
    tableLayout->addWidget(table_, 1);
    results->addWidget(tablePane);
    results->setStretchFactor(0, 3);
    results->setStretchFactor(1, 2);

    auto* layout = new QHBoxLayout(ScrolledContent(*this));
    layout->addWidget(controlPanel);
    layout->addWidget(results, 1);

    connect(searchButton_, &QPushButton::clicked, this, &TExploreForm::SearchButtonClick);
    // Enter in any field searches, as Enter in the main window's fields calculates.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::returnPressed, this, &TExploreForm::SearchButtonClick);
    connect(cancelButton_, &QPushButton::clicked, this, &TExploreForm::CancelButtonClick);
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { ChooseRow(index.row()); });
    connect(frontChoice_, &QComboBox::currentIndexChanged, this, [this] { ShowTable(); });
    // The line under the plot names the design nearest the pointer within reach, the very one a
    // double-click there loads: the series' own hover wants the pointer exactly on a four-pixel
    // marker, and left the line naming the last design touched.
    chartView_->viewport()->setMouseTracking(true);
    chartView_->viewport()->installEventFilter(this);
    ShowFixedInputs();
    ShowUnits();
}

void TExploreForm::ShowUnits()
{
    const tarvex::UnitSystem units = session_.Units();
    const bool si = units == tarvex::UnitSystem::SI;
    // A grid or bound typed in the other units says the same speeds and lengths in these.
    tipSpeeds_->setText(QString::fromStdString(tarvex::explore::ConvertGridText(
        tipSpeeds_->text().trimmed().toStdString(), tarvex::Quantity::Speed, editUnits_, units)));
    for (QLineEdit* edit : {maxDiameter_, minHubChord_}) {
        edit->setText(QString::fromStdString(tarvex::explore::ConvertGridText(
            edit->text().trimmed().toStdString(), tarvex::Quantity::ShortLength, editUnits_, units)));
    }
    editUnits_ = units;
    tipSpeedsLabel_->setText(si ? QStringLiteral("Max tip speed (m/s)") : QStringLiteral("Max tip speed (ft/s)"));
    maxDiameterLabel_->setText(si ? QStringLiteral("Max diameter (mm)") : QStringLiteral("Max diameter (in)"));
    minHubChordLabel_->setText(si ? QStringLiteral("Min hub chord (mm)") : QStringLiteral("Min hub chord (in)"));
    chart_->axes(Qt::Horizontal)
        .first()
        ->setTitleText(si ? QStringLiteral("Diameter (mm)") : QStringLiteral("Diameter (inches)"));
    if (grid_)
        ShowResult();
    else
        ShowTable();
}

QPointF TExploreForm::PlotPoint(double diameterFeet, double efficiency) const
{
    return {tarvex::FromUS(tarvex::Quantity::ShortLength, diameterFeet * 12, session_.Units()), efficiency * 100};
}

double TExploreForm::ShownTipSpeed(std::uint64_t index) const
{
    if (session_.Units() == shownAsked_.Units)
        return shownAsked_.TipSpeeds.at(grid_->TipSpeedPosition(index));
    return tarvex::FromUS(tarvex::Quantity::Speed, grid_->Inputs(index).MaxTipSpeed, session_.Units());
}

void TExploreForm::ShowTable()
{
    if (!grid_) {
        model_->SetRows({}, session_.Units());  // the headers in the units of the session
        return;
    }
    const int choice = frontChoice_->currentIndex();
    std::vector<ExploreTableModel::Row> rows;
    for (const DesignPoint& p : choice == 2   ? result_.AnalysedFront
                                : choice == 1 ? result_.StaticThrustFront
                                              : result_.Front)
        rows.push_back({grid_->Inputs(p.Index), p, ShownTipSpeed(p.Index)});
    model_->SetRows(std::move(rows), session_.Units());
}

void TExploreForm::ShowFixedInputs()
{
    // While a search runs, and while its result is shown, the box names the cruise it was
    // searched at: the plot and the table are of those inputs, whatever the main window has
    // been given since. Before the first search it follows the main window.
    const AskedIn* asked = searching_ ? &searchAsked_ : grid_ ? &shownAsked_ : nullptr;
    tarvex::DesignInputTexts t = asked ? asked->Texts : session_.InputTexts();
    if (asked && asked->Units != session_.Units())
        t = tarvex::ConvertInputTexts(t, asked->Units, session_.Units(), DecimalSeparator());
    fixedBox_->setTitle(asked ? QStringLiteral("Airplane and engine (as searched)")
                              : QStringLiteral("Airplane and engine (from the main window)"));
    const auto symbol = [this](tarvex::Quantity q) {
        return QString::fromLatin1(tarvex::UnitSymbol(q, session_.Units()));
    };
    fixedLabel_->setText(QStringLiteral("%1 %2 at %3 %4\n%5 %6 at %7 RPM\ntip loss %8")
                             .arg(QString::fromStdString(t.CruiseAirspeed), symbol(tarvex::Quantity::Airspeed),
                                  QString::fromStdString(t.CruiseAltitude), symbol(tarvex::Quantity::Altitude),
                                  QString::fromStdString(t.CruisePower), symbol(tarvex::Quantity::Power),
                                  QString::fromStdString(t.CruiseRPM),
                                  t.AllowTipLoss ? QStringLiteral("allowed") : QStringLiteral("not allowed")));
}

SearchRequest TExploreForm::ReadRequest() const
{
    SearchRequest request;
    // The cruise texts read as the main window reads them, in its units; the search works in
    // the calculation's own (US) units. The open inputs are set per design.
    const tarvex::UnitSystem units = session_.Units();
    tarvex::ReadDesignInputs(session_.InputTexts(), request.Fixed, DecimalSeparator());
    request.Fixed = tarvex::InputsToUS(request.Fixed, units);
    tarvex::explore::SearchSpace& s = request.Space;
    for (int i = 0; i < airfoils_->count(); ++i) {
        if (airfoils_->item(i)->checkState() == Qt::Checked)
            s.Airfoils.push_back(i);
    }
    for (std::size_t i = 0; i < blades_.size(); ++i) {
        if (blades_[i]->isChecked())
            s.Blades.push_back(static_cast<int>(i) + 2);
    }
    for (std::size_t i = 0; i < planforms_.size(); ++i) {
        if (planforms_[i]->isChecked())
            s.Planforms.push_back(static_cast<tarvex::PlanformType>(i));
    }
    // Each edit's message names it, as the main window's messages name theirs.
    const auto read = [](const QLineEdit* edit, const QString& label, auto parse) {
        try {
            return parse(edit->text().trimmed().toStdString());
        } catch (const tarvex::ConvertError& e) {
            throw tarvex::ConvertError(label.toStdString() + ": " + e.what());
        }
    };
    // "none": no maximum, and no minimum (0: no chord is below it).
    const auto limit = [&](const QLineEdit* edit, const QString& label, double none) {
        return read(edit, label,
                    [none](const std::string& text) { return tarvex::explore::ParseBoundText(text, none); });
    };
    if (planforms_[1]->isChecked())
        s.TaperRatios = read(ratios_, QStringLiteral("Tapered ratios"), tarvex::explore::ParseGridText);
    s.Alphas = read(alphas_, QStringLiteral("Alpha (degrees)"), tarvex::explore::ParseGridText);
    s.TipSpeeds = tarvex::explore::ValuesToUS(
        tarvex::Quantity::Speed, read(tipSpeeds_, tipSpeedsLabel_->text(), tarvex::explore::ParseGridText), units);
    // Bounds that keep exactly the designs whose values, converted as the table shows them,
    // the typed bounds keep.
    request.Constraints.MaxDiameterInches = tarvex::explore::UpperBoundToUS(
        tarvex::Quantity::ShortLength, limit(maxDiameter_, maxDiameterLabel_->text(), HUGE_VAL), units);
    request.Constraints.MinHubChordInches = tarvex::explore::LowerBoundToUS(
        tarvex::Quantity::ShortLength, limit(minHubChord_, minHubChordLabel_->text(), 0), units);
    request.Constraints.MaxTipMach = limit(maxTipMach_, QStringLiteral("Max helical tip Mach"), HUGE_VAL);
    request.Constraints.MaxChordFraction = limit(maxChordFraction_, QStringLiteral("Max chord / radius"), HUGE_VAL);
    request.Constraints.MinSafetyFactor = limit(minSafetyFactor_, QStringLiteral("Min safety factor (birch)"), 0);
    request.Constraints.MaxOverflightDba = limit(maxOverflightDba_, QStringLiteral("Max overflight (dB(A))"), HUGE_VAL);
    return request;
}

void TExploreForm::SearchButtonClick()
{
    RunHandler([this] {
        if (searching_)
            return;
        SearchRequest request;
        try {
            request = ReadRequest();
        } catch (const tarvex::ConvertError& e) {
            ShowMessage(this, QString::fromLatin1(tarvex::InvalidInputCaption), QString::fromStdString(e.what()),
                        MessageIcon::Error);
            return;
        }
        if (const auto problem = tarvex::explore::ValidateSearch(request, session_.Units())) {
            ShowMessage(this, QString::fromLatin1(tarvex::InvalidInputCaption),
                        QString::fromStdString(*problem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                        MessageIcon::Error);
            return;
        }
        StopSearch();
        // The shown result keeps its own grid until the new search ends: hovering or choosing
        // a point meanwhile still names the design it plots.
        searchGrid_ = std::make_unique<DesignGrid>(request.Fixed, request.Space);
        searchAsked_ = {session_.Units(), session_.InputTexts(),
                        tarvex::explore::ParseGridText(tipSpeeds_->text().trimmed().toStdString())};
        searching_ = true;
        ShowFixedInputs();
        LockInputs(true);
        progress_->setRange(0, 1000);
        searchButton_->setEnabled(false);
        cancelButton_->setEnabled(true);
        progress_->setValue(0);
        status_->setText(QStringLiteral("Searching %1 designs...").arg(Count(searchGrid_->Count())));

        tarvex::explore::SearchOptions options;
        options.ScatterColumns = ScatterColumns;
        options.ScatterRows = ScatterRows;
        options.ProgressInterval = std::chrono::milliseconds(50);
        // The candidates near the front are analysed off their design point: run-up, cruise at
        // full throttle, and strength and noise on the front by the analysis.
        tarvex::explore::UseAnalysisStage(options, request.Constraints);
        // Called on the search's thread: only posted to the window, never touching it there.
        options.Progress = [this](std::uint64_t done, std::uint64_t total) {
            QMetaObject::invokeMethod(
                this, [this, done, total] { ShowProgress(done, total); }, Qt::QueuedConnection);
        };
        stop_ = std::stop_source();
        worker_ = std::jthread([this, request, options, token = stop_.get_token()] {
            // A search that fails (memory running out, threads that cannot start) ends as a
            // stopped one, with the reason shown: nothing may leave this thread.
            auto result = std::make_shared<SearchResult>();
            QString failure;
            try {
                *result = tarvex::explore::SearchDesigns(request, options, token);
            } catch (const std::exception& e) {
                result = std::make_shared<SearchResult>();
                result->Cancelled = true;
                failure = QString::fromStdString(e.what());
            }
            QMetaObject::invokeMethod(
                this,
                [this, result, failure] {
                    if (!failure.isEmpty())
                        ShowMessage(this, QStringLiteral("Explore"),
                                    QStringLiteral("The search failed: %1").arg(failure), MessageIcon::Error);
                    SearchFinished(std::move(*result));
                },
                Qt::QueuedConnection);
        });
    });
}

void TExploreForm::CancelButtonClick()
{
    if (searching_)
        stop_.request_stop();
}

void TExploreForm::StopSearch()
{
    stop_.request_stop();
    if (worker_.joinable())
        worker_.join();
}

void TExploreForm::ShowProgress(std::uint64_t done, std::uint64_t total)
{
    if (!searching_ || total == 0)
        return;
    // Every design done: the static thrust of those near the front follows, with no count of
    // its own, so the bar says "busy" rather than sit full while the search goes on.
    if (done >= total && progress_->maximum() != 0) {
        progress_->setRange(0, 0);
        status_->setText(QStringLiteral("Static thrust of the designs near the front..."));
        return;
    }
    if (done < total)
        progress_->setValue(static_cast<int>(1000 * done / total));
}

void TExploreForm::LockInputs(bool locked)
{
    // The result shown is that of the inputs in the fields: they stay as they are while it is
    // being made.
    airfoils_->setEnabled(!locked);
    for (QCheckBox* box : blades_)
        box->setEnabled(!locked);
    for (QCheckBox* box : planforms_)
        box->setEnabled(!locked);
    for (QLineEdit* edit : {ratios_, alphas_, tipSpeeds_, maxDiameter_, minHubChord_, maxTipMach_, maxChordFraction_,
                            minSafetyFactor_, maxOverflightDba_})
        edit->setReadOnly(locked);
}

void TExploreForm::SearchFinished(SearchResult result)
{
    result_ = std::move(result);
    grid_ = std::move(searchGrid_);
    shownAsked_ = std::move(searchAsked_);
    searching_ = false;
    ShowFixedInputs();
    LockInputs(false);
    searchButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    const int reached = progress_->maximum() == 0 ? 1000 : progress_->value();
    progress_->setRange(0, 1000);
    progress_->setValue(result_.Cancelled ? reached : 1000);
    // A search cancelled before the analysis has no front by it: the table shows the richest
    // front the search reached rather than an empty one.
    {
        const std::array<std::size_t, 3> sizes = {result_.Front.size(), result_.StaticThrustFront.size(),
                                                  result_.AnalysedFront.size()};
        int choice = frontChoice_->currentIndex();
        while (choice > 0 && sizes[static_cast<std::size_t>(choice)] == 0)
            --choice;
        const QSignalBlocker block(frontChoice_);
        frontChoice_->setCurrentIndex(choice);
    }
    ShowResult();
    emit searchFinished();
}

void TExploreForm::ShowResult()
{
    const SearchResult& r = result_;
    const auto outcome = [&](tarvex::DesignOutcome o) { return Count(r.Outcomes[static_cast<std::size_t>(o)]); };
    QString text = !r.Cancelled ? QStringLiteral("%1 designs.").arg(Count(r.Total))
                   : r.Done < r.Total
                       ? QStringLiteral("Cancelled after %1 of %2 designs.").arg(Count(r.Done), Count(r.Total))
                       : QStringLiteral("%1 designs; cancelled during the static thrust.").arg(Count(r.Total));
    text += QStringLiteral(" Successful %1; tip speed too low %2, no lift %3, no thrust %4, no convergence %5.")
                .arg(outcome(tarvex::DesignOutcome::Success), outcome(tarvex::DesignOutcome::TipSpeedTooLow),
                     outcome(tarvex::DesignOutcome::NoLift), outcome(tarvex::DesignOutcome::NoThrust),
                     outcome(tarvex::DesignOutcome::NoConvergence));
    text += QStringLiteral(" Too wide %1, hub chord too small %2, tip Mach too high %3, chord too wide %4. Meeting "
                           "every constraint: %5; on the Pareto front: %6.")
                .arg(Count(r.TooWide), Count(r.HubChordTooSmall), Count(r.TipMachTooHigh), Count(r.ChordTooWide),
                     Count(r.Feasible), Count(r.Front.size()));
    if (!r.StaticThrustCandidates.empty()) {
        text += QStringLiteral(" Static thrust of %1 designs near it; on their front with static thrust: %2.")
                    .arg(Count(r.StaticThrustCandidates.size()), Count(r.StaticThrustFront.size()));
    }
    if (r.Analysis.Candidates > 0) {
        const tarvex::explore::AnalysisCounts& a = r.Analysis;
        text += QStringLiteral(" Analysed at cruise: %1; removed: no RPM at cruise %2, cruise efficiency too low %3;"
                               " checked on the front %4, of them too weak %5, too loud %6; on the front by the "
                               "analysis: %7.")
                    .arg(Count(a.Candidates), Count(a.NoCruiseBalance), Count(a.LowCruiseEfficiency), Count(a.Checked),
                         Count(a.LowSafetyFactor), Count(a.LoudOverflight), Count(r.AnalysedFront.size()));
    }
    status_->setText(text);
    // The line under the plot described a point of the result or units being replaced.
    hover_->setText(HoverHint);

    ShowTable();
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(r.Scatter.size()));
    for (const tarvex::explore::ScatterPoint& p : r.Scatter)
        points.append(PlotPoint(p.Diameter, p.Efficiency));
    scatter_->replace(points);
    QList<QPointF> front;
    for (const DesignPoint& p : r.Front)
        front.append(PlotPoint(p.Diameter, p.Efficiency));
    frontLine_->replace(front);
    QList<QPointF> analysed;
    for (const DesignPoint& p : r.AnalysedFront)
        analysed.append(PlotPoint(p.Diameter, p.CruiseEfficiency));
    analysedLine_->replace(analysed);

    // The axis spans the designs shown, not the grid: a tip Mach limit cuts the wide end off.
    QList<QPointF> shown = points + front + analysed;
    if (!shown.isEmpty()) {
        const auto [low, high] = std::minmax_element(shown.begin(), shown.end(),
                                                     [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        auto* xAxis = static_cast<QCategoryAxis*>(chart_->axes(Qt::Horizontal).first());
        SetNiceRange(*xAxis, low->x(), high->x());
    }
}

std::optional<std::uint64_t> TExploreForm::DesignAt(const QPointF& point) const
{
    // The series hand back the very points they were given, so the match is exact; the front
    // comes first, as its points are drawn over the others.
    const auto near = [&](double diameter, double efficiency) {
        const QPointF p = PlotPoint(diameter, efficiency);
        return std::abs(p.x() - point.x()) < 1e-9 && std::abs(p.y() - point.y()) < 1e-9;
    };
    for (const DesignPoint& p : result_.AnalysedFront) {
        if (near(p.Diameter, p.CruiseEfficiency))
            return p.Index;
    }
    for (const DesignPoint& p : result_.Front) {
        if (near(p.Diameter, p.Efficiency))
            return p.Index;
    }
    for (const tarvex::explore::ScatterPoint& p : result_.Scatter) {
        if (near(p.Diameter, p.Efficiency))
            return p.Index;
    }
    return std::nullopt;
}

QString TExploreForm::DescribePoint(const QPointF& point) const
{
    const std::optional<std::uint64_t> index = DesignAt(point);
    if (!index || !grid_)
        return {};
    const tarvex::DesignInputs in = grid_->Inputs(*index);
    QString planform = QString::fromStdString(tarvex::PlanformItems[static_cast<std::size_t>(in.Planform)]);
    if (in.Planform == tarvex::PlanformType::TaperedChord)
        planform += QStringLiteral(" %1").arg(QString::fromStdString(tarvex::FloatToStr(in.TipHubChordRatio)));
    const tarvex::UnitSystem units = session_.Units();
    const bool si = units == tarvex::UnitSystem::SI;
    const DesignPoint* p = AnalysedDesign(*index);
    const auto shown = [](const char* picture, double v) {
        return QString::fromStdString(tarvex::FormatFloat(picture, v));
    };
    const QString force = QString::fromLatin1(tarvex::UnitSymbol(tarvex::Quantity::Force, units));
    const auto inForce = [&](double pounds) {
        return shown("0", tarvex::FromUS(tarvex::Quantity::Force, pounds, units));
    };
    QString text = QStringLiteral("%1, %2 blades, %3, alpha %4 deg, tip speed %5 %6: diameter %7 %8")
                       .arg(QString::fromLatin1(tarvex::AirfoilTable[static_cast<std::size_t>(in.Airfoil)].Name))
                       .arg(in.NumberBlades)
                       .arg(planform, QString::fromStdString(tarvex::FloatToStr(in.Alpha)),
                            QString::fromStdString(tarvex::FloatToStr(ShownTipSpeed(*index))),
                            QString::fromLatin1(tarvex::UnitSymbol(tarvex::Quantity::Speed, units)),
                            shown(si ? "0" : "0.0", point.x()),
                            QString::fromLatin1(tarvex::UnitSymbol(tarvex::Quantity::ShortLength, units)));
    text += QStringLiteral(", efficiency %1 %").arg(shown("0.0", point.y()));
    if (!p || std::isnan(p->CruiseThrust))
        return text;
    // Both sets of figures: the design method's at the design RPM, the analysis' at the RPM
    // the engine reaches.
    text += QStringLiteral("; design method: %1 RPM, thrust %2 %3, efficiency %4 %; analysis: %5 RPM, thrust %6 %3, "
                           "efficiency %7 %")
                .arg(shown("0", grid_->Inputs(*index).CruiseRPM), inForce(p->ThrustTotal), force,
                     shown("0.0", p->Efficiency * 100), shown("0", p->CruiseRpm), inForce(p->CruiseThrust),
                     shown("0.0", p->CruiseEfficiency * 100));
    if (std::isfinite(p->SafetyFactor))
        text += QStringLiteral(", safety factor %1").arg(shown("0.00", p->SafetyFactor));
    if (std::isfinite(p->OverflightDba))
        text += QStringLiteral(", overflight %1 dB(A)").arg(shown("0.0", p->OverflightDba));
    return text;
}

const DesignPoint* TExploreForm::AnalysedDesign(std::uint64_t index) const
{
    // The front by the analysis carries the checked figures; the candidates the rest.
    for (const DesignPoint& p : result_.AnalysedFront) {
        if (p.Index == index)
            return &p;
    }
    const auto& c = result_.StaticThrustCandidates;
    const auto at =
        std::lower_bound(c.begin(), c.end(), index, [](const DesignPoint& a, std::uint64_t i) { return a.Index < i; });
    return at != c.end() && at->Index == index ? &*at : nullptr;
}

bool TExploreForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == chartView_->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (const std::optional<QPointF> point = PointNear(static_cast<QMouseEvent*>(event)->position()))
                ChoosePoint(*point);
            return true;
        case QEvent::MouseMove: {
            const std::optional<QPointF> point = PointNear(static_cast<QMouseEvent*>(event)->position());
            const QString text = point ? DescribePoint(*point) : QString();
            hover_->setText(text.isEmpty() ? HoverHint : text);
            break;
        }
        case QEvent::Leave: hover_->setText(HoverHint); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<QPointF> TExploreForm::PointNear(const QPointF& viewportPosition) const
{
    constexpr double ReachPixels = 6;
    const QPointF scene = chartView_->mapToScene(viewportPosition.toPoint());
    // Both axes are linear and shared by every series: two points give the mapping, so the
    // pointer's every move need not map each of thousands of points through the chart.
    const QPointF origin = chart_->mapToPosition(QPointF(0, 0), scatter_);
    const QPointF perUnit = chart_->mapToPosition(QPointF(1, 1), scatter_) - origin;
    std::optional<QPointF> nearest;
    double best = ReachPixels * ReachPixels;
    for (const QXYSeries* series :
         {static_cast<const QXYSeries*>(analysedLine_), static_cast<const QXYSeries*>(frontLine_),
          static_cast<const QXYSeries*>(scatter_)}) {
        for (const QPointF& p : series->points()) {
            const double dx = origin.x() + p.x() * perUnit.x() - scene.x();
            const double dy = origin.y() + p.y() * perUnit.y() - scene.y();
            const double squared = dx * dx + dy * dy;
            if (squared < best) {
                best = squared;
                nearest = p;
            }
        }
    }
    return nearest;
}

QWidget* TExploreForm::PlotViewport() const { return chartView_->viewport(); }

QPoint TExploreForm::ViewportPosition(const QPointF& point) const
{
    return chartView_->mapFromScene(chart_->mapToPosition(point, frontLine_));
}

void TExploreForm::ChoosePoint(const QPointF& point)
{
    if (const std::optional<std::uint64_t> index = DesignAt(point))
        LoadDesign(*index);
}

void TExploreForm::ChooseRow(int row)
{
    const QModelIndex source = sorted_->mapToSource(sorted_->index(row, 0));
    if (source.isValid())
        LoadDesign(model_->Point(source.row()).Index);
}

void TExploreForm::LoadDesign(std::uint64_t index)
{
    RunHandler([&] {
        // Every input as text, the cruise ones included: the main window may have changed since
        // the search, and the design loaded must be the one chosen. In the units the search was
        // asked in, the texts are those it read (the cruise texts as they were, the tip speed as
        // typed; grid values read back exactly from their texts, see GridValues), so the
        // calculation repeats the search's design. Since a change of units the values are
        // converted, which can move the last digit.
        const tarvex::UnitSystem units = session_.Units();
        const tarvex::DesignInputs in = tarvex::InputsFromUS(grid_->Inputs(index), units);
        const std::string sep = DecimalSeparator();
        tarvex::DesignInputTexts texts = session_.InputTexts();
        texts.NumberBlades = std::to_string(in.NumberBlades);
        texts.Airfoil = in.Airfoil;
        texts.Planform = in.Planform;
        if (in.Planform == tarvex::PlanformType::TaperedChord)
            texts.TipHubChordRatio = tarvex::FloatToStr(in.TipHubChordRatio, sep);
        texts.Alpha = tarvex::FloatToStr(in.Alpha, sep);
        texts.MaxTipSpeed = tarvex::FloatToStr(ShownTipSpeed(index), sep);
        texts.AllowTipLoss = in.AllowTipLoss;
        if (units == shownAsked_.Units) {
            texts.CruiseAirspeed = shownAsked_.Texts.CruiseAirspeed;
            texts.CruiseAltitude = shownAsked_.Texts.CruiseAltitude;
            texts.CruisePower = shownAsked_.Texts.CruisePower;
            texts.CruiseRPM = shownAsked_.Texts.CruiseRPM;
        } else {
            texts.CruiseAirspeed = tarvex::FloatToStr(in.CruiseAirspeed, sep);
            texts.CruiseAltitude = tarvex::FloatToStr(in.CruiseAltitude, sep);
            texts.CruisePower = tarvex::FloatToStr(in.CruisePower, sep);
            texts.CruiseRPM = tarvex::FloatToStr(in.CruiseRPM, sep);
        }
        session_.SetInputTexts(texts);
        session_.RequestCalculation();
        emit designLoaded();
    });
}

void TExploreForm::showEvent(QShowEvent* event)
{
    shown_ = true;
    ShowFixedInputs();
    QWidget::showEvent(event);
}

void TExploreForm::closeEvent(QCloseEvent* event)
{
    // A closed window has no one to show its result to.
    if (searching_)
        stop_.request_stop();
    // Its place for the next run; a refused write is shown and the window closes all the same.
    if (shown_)
        RunHandler([this] {
            tarvex::WriteWindowPlace(settingsPath_, tarvex::ExploreWindow, {pos().y(), pos().x(), height(), width()});
        });
    QWidget::closeEvent(event);
}
