#include "PerformanceForm.h"

#include "Strength.h"
#include "StrengthSettings.h"
#include "StudySettingsSection.h"
#include "StudySummary.h"

#include "AtomicFile.h"
#include "ChartAxis.h"
#include "DesignInputTexts.h"
#include "DesignSession.h"
#include "MessageSeam.h"
#include "InputRanges.h"
#include "NoisePanel.h"
#include "PerformanceCharts.h"
#include "NoiseStudy.h"
#include "PropFiles.h"
#include "SettingsFile.h"
#include "ToolWindowKeys.h"
#include "Units.h"
#include "WindowPlacement.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace tarvex;
using namespace tarvex::analysis;

namespace {

constexpr int TableEngine = 2;  ///< the item of EngineKind::Table in the engine box
constexpr int DefaultRatedRpm = 2700;

/// A box's range: the study's range of its value (the design file's and tarvex-analyze's too).
void SetRange(QDoubleSpinBox& box, const ValueRange& range, int decimals)
{
    const ValueRange shown = ShownRange(Quantity::None, range, UnitSystem::SI, decimals);
    box.setDecimals(decimals);
    box.setRange(shown.Low, shown.High);
}

void SetRange(QSpinBox& box, const ValueRange& range)
{
    const ValueRange shown = ShownRange(Quantity::None, range, UnitSystem::SI, 0);
    box.setRange(static_cast<int>(shown.Low), static_cast<int>(shown.High));
}

}  // namespace

TPerformanceForm::TPerformanceForm(DesignSession& session, std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), settingsPath_(std::move(settingsPath))
{
    setWindowTitle(QStringLiteral("Performance"));
    readPlace_ = ReadWindowPlace(settingsPath_, PerformanceWindow);
    // Any size a screen shows, the frame added to it staying within what a window system holds.
    readPlace_.Height = std::clamp(readPlace_.Height, 200, 4000);
    readPlace_.Width = std::clamp(readPlace_.Width, 300, 8000);
    const WindowPlace unset = PerformanceWindow.Default;
    const QPoint at =
        ReachablePlace(*this, {readPlace_.Left, readPlace_.Top}, readPlace_.Width, {unset.Left, unset.Top});
    readPlace_.Left = at.x();
    readPlace_.Top = at.y();
    move(readPlace_.Left, readPlace_.Top);
    resize(readPlace_.Width, readPlace_.Height);
    BuildControls();
    FitOnScreen(*this);
    connect(&session_, &DesignSession::resultsChanged, this, [this] {
        RunHandler([this] {
            // Unless the user or the design file set it, the rated RPM is the cruise RPM the
            // design was made for.
            if (!settings_.RatedRpm) {
                showingSettings_ = true;
                ratedRpmBox_->setValue(static_cast<int>(std::lround(session_.Inputs().CruiseRPM)));
                showingSettings_ = false;
            }
            Refresh();
        });
    });
    connect(&session_, &DesignSession::resultsCleared, this, [this] { RunHandler([this] { Refresh(); }); });
    connect(&session_, &DesignSession::unitsChanged, this, [this] { RunHandler([this] { Draw(); }); });
    connect(&session_, &DesignSession::designSettingsLoaded, this,
            [this] { RunHandler([this] { ShowDesignSettings(); }); });
    ShowDesignSettings();
}

TPerformanceForm::~TPerformanceForm() = default;

UnitSystem TPerformanceForm::Units() const { return session_.Units(); }

void TPerformanceForm::BuildControls()
{
    auto* layout = new QVBoxLayout(ScrolledContent(*this));
    BuildSettingRows(*layout);
    BuildTabs(*layout);
    readout_ = new QLabel(QStringLiteral(" "));
    numbersLabel_ = new QLabel;
    numbersLabel_->setWordWrap(true);
    numbersLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    numbersLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The study's summary, a line a figure, scrolls within a box of a few lines: stacked whole
    // under the charts it made the window taller than a screen scaled to 200 % holds.
    auto* numbersBox = new QScrollArea;
    numbersBox->setObjectName(QStringLiteral("numbersBox"));
    numbersBox->setWidget(numbersLabel_);
    numbersBox->setWidgetResizable(true);
    numbersBox->setFrameShape(QFrame::NoFrame);
    numbersBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    numbersBox->setFixedHeight(5 * numbersLabel_->fontMetrics().lineSpacing() + 4);
    layout->addWidget(readout_);
    layout->addWidget(numbersBox);
    BuildExportRow(*layout);
    ConnectSettings();
}

void TPerformanceForm::BuildSettingRows(QVBoxLayout& layout)
{
    auto* engineRow = new QHBoxLayout;
    engineBox_ = new QComboBox;
    engineBox_->addItems({QStringLiteral("Constant torque (piston)"), QStringLiteral("Constant power"),
                          QStringLiteral("Power table from a file...")});
    engineBox_->setToolTip(QStringLiteral("Full-throttle power against RPM"));
    tableButton_ = new QPushButton(QStringLiteral("Table File..."));
    tableButton_->setToolTip(QStringLiteral("Lines of engine RPM and full-throttle power"));
    tableButton_->setVisible(false);
    gearBox_ = new QDoubleSpinBox;
    SetRange(*gearBox_, GearRatioRange, 3);
    gearBox_->setSingleStep(0.05);
    gearBox_->setValue(StudySettings{}.GearRatio);
    gearBox_->setToolTip(QStringLiteral("Engine RPM per propeller RPM"));
    ratedRpmBox_ = new QSpinBox;
    SetRange(*ratedRpmBox_, RunningRpmRange);
    ratedRpmBox_->setSingleStep(50);
    ratedRpmBox_->setValue(DefaultRatedRpm);
    ratedRpmBox_->setToolTip(QStringLiteral("Engine RPM at the rated power; the design's cruise RPM unless set"));
    engineRow->addWidget(new QLabel(QStringLiteral("Engine")));
    engineRow->addWidget(engineBox_);
    engineRow->addWidget(tableButton_);
    engineRow->addSpacing(8);
    engineRow->addWidget(new QLabel(QStringLiteral("Rated RPM")));
    engineRow->addWidget(ratedRpmBox_);
    engineRow->addSpacing(8);
    engineRow->addWidget(new QLabel(QStringLiteral("Gear ratio")));
    engineRow->addWidget(gearBox_);
    engineRow->addStretch();
    layout.addLayout(engineRow);

    auto* bladeRow = new QHBoxLayout;
    clmaxBox_ = new QDoubleSpinBox;
    SetRange(*clmaxBox_, CLmaxRange, 2);
    clmaxBox_->setSingleStep(0.05);
    clmaxBox_->setValue(DefaultCLmax);
    repitchBox_ = new QComboBox;
    repitchBox_->addItems({QStringLiteral("No re-pitch"), QStringLiteral("Re-pitch for static RPM"),
                           QStringLiteral("Re-pitch for cruise RPM")});
    repitchBox_->setToolTip(QStringLiteral("One change of every blade angle that gives this engine RPM at full "
                                           "throttle, at brake release or at the cruise airspeed"));
    repitchRpmBox_ = new QSpinBox;
    SetRange(*repitchRpmBox_, RunningRpmRange);
    repitchRpmBox_->setSingleStep(50);
    repitchRpmBox_->setValue(static_cast<int>(StudySettings{}.RepitchRpm));
    repitchRpmBox_->setEnabled(false);
    bladeRow->addWidget(new QLabel(QStringLiteral("CLmax")));
    bladeRow->addWidget(clmaxBox_);
    bladeRow->addSpacing(8);
    bladeRow->addWidget(repitchBox_);
    bladeRow->addWidget(repitchRpmBox_);
    bladeRow->addWidget(new QLabel(QStringLiteral("RPM")));
    bladeRow->addStretch();
    layout.addLayout(bladeRow);
}

void TPerformanceForm::BuildTabs(QVBoxLayout& layout)
{
    tabs_ = new QTabWidget;
    auto* airspeedPage = new QWidget;
    auto* grid = new QGridLayout(airspeedPage);
    for (int i = 0; i < 4; ++i) {
        auto* view = new QChartView(new QChart);
        view->setRenderHint(QPainter::Antialiasing);
        // Small enough that the four fit, with the numbers below, on a screen scaled to 200 %.
        view->setMinimumSize(160, 100);
        // Read with the pointer; the numbers below give the key points to the keyboard.
        view->setFocusPolicy(Qt::NoFocus);
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
        grid->addWidget(view, i / 2, i % 2);
        airspeedViews_.push_back(view);
    }
    tabs_->addTab(airspeedPage, QStringLiteral("Against airspeed"));
    advanceView_ = new QChartView(new QChart);
    advanceView_->setRenderHint(QPainter::Antialiasing);
    advanceView_->setFocusPolicy(Qt::NoFocus);
    advanceView_->viewport()->setMouseTracking(true);
    advanceView_->viewport()->installEventFilter(this);
    tabs_->addTab(advanceView_, QStringLiteral("Against advance ratio"));
    noise_ = new TNoisePanel;
    tabs_->addTab(noise_, QStringLiteral("Noise"));
    connect(noise_, &TNoisePanel::settingsChanged, this, [this] {
        RunHandler([this] {
            // Kept in the design file beside the other settings of this window.
            settings_.Noise = noise_->Settings();
            nlohmann::ordered_json section = session_.DesignSettings(PerformanceSettingsKey);
            WriteNoiseSettings(settings_.Noise, section);
            session_.SetDesignSettings(PerformanceSettingsKey, section);
            DrawNoise();
        });
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        // The read-out named a point of the other tab's curves.
        readout_->setText(QStringLiteral(" "));
        if (tabs_->currentWidget() == advanceView_ && !advanceDrawn_)
            RunHandler([this] { DrawAdvance(); });
        if (tabs_->currentWidget() == noise_ && noiseStale_)
            RunHandler([this] { DrawNoise(); });
    });
    layout.addWidget(tabs_, 1);
}

void TPerformanceForm::BuildExportRow(QVBoxLayout& layout)
{
    auto* buttons = new QHBoxLayout;
    auto* csv = new QPushButton(QStringLiteral("Export CSV..."));
    auto* jsbsim = new QPushButton(QStringLiteral("JSBSim File..."));
    auto* qprop = new QPushButton(QStringLiteral("QPROP File..."));
    exportButtons_ = {csv, jsbsim, qprop};
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("exportStatus"));
    buttons->addWidget(status_, 1);
    buttons->addWidget(csv);
    buttons->addWidget(jsbsim);
    buttons->addWidget(qprop);
    AddCloseKeys(*this, *buttons);
    layout.addLayout(buttons);
    connect(csv, &QPushButton::clicked, this, [this] {
        AskAndExport(QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv)"),
                     QStringLiteral("-performance.csv"), &TPerformanceForm::ExportCsv);
    });
    connect(jsbsim, &QPushButton::clicked, this, [this] {
        AskAndExport(QStringLiteral("JSBSim Propeller File"), QStringLiteral("XML files (*.xml)"),
                     QStringLiteral("-jsbsim.xml"), &TPerformanceForm::ExportJsbsim);
    });
    connect(qprop, &QPushButton::clicked, this, [this] {
        AskAndExport(QStringLiteral("QPROP Propeller File"), QStringLiteral("All files (*)"),
                     QStringLiteral("-qprop.txt"), &TPerformanceForm::ExportQprop);
    });
}

void TPerformanceForm::ConnectSettings()
{
    const auto changed = [this] {
        if (!showingSettings_)
            RunHandler([this] { ControlsChanged(); });
    };
    connect(engineBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showingSettings_)
            RunHandler([this, index] { EngineChosen(index); });
    });
    connect(tableButton_, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (ChooseEngineTable())
                ControlsChanged();
        });
    });
    connect(ratedRpmBox_, &QSpinBox::valueChanged, this, [this, changed] {
        if (!showingSettings_)
            settings_.RatedRpm = ratedRpmBox_->value();
        changed();
    });
    connect(gearBox_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(clmaxBox_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(repitchRpmBox_, &QSpinBox::valueChanged, this, changed);
    connect(repitchBox_, &QComboBox::currentIndexChanged, this, [this, changed](int index) {
        repitchRpmBox_->setEnabled(index != 0);
        changed();
    });
}

void TPerformanceForm::ShowDesignSettings()
{
    settings_ = ReadStudySettings(session_.DesignSettings(PerformanceSettingsKey));
    if (settings_.EngineModel == EngineKind::Table) {
        auto rows = ReadTableFile(settings_, QStringLiteral("The constant-torque engine is used instead."));
        if (rows) {
            settings_.EngineTable = std::move(*rows);
        } else {
            settings_.EngineModel = EngineKind::ConstantTorque;
            settings_.EngineTableFile.clear();
        }
    }

    showingSettings_ = true;
    const int engine = static_cast<int>(settings_.EngineModel);
    engineBox_->setCurrentIndex(engine);
    tableButton_->setVisible(engine == TableEngine);
    tableButton_->setToolTip(EngineTablePath());
    const double cruiseRpm = session_.HasResults() ? session_.Inputs().CruiseRPM : DefaultRatedRpm;
    ratedRpmBox_->setValue(static_cast<int>(std::lround(settings_.RatedRpm.value_or(cruiseRpm))));
    gearBox_->setValue(settings_.GearRatio);
    clmaxBox_->setValue(settings_.CLmax);
    repitchBox_->setCurrentIndex(static_cast<int>(settings_.Aim));
    repitchRpmBox_->setValue(static_cast<int>(std::lround(settings_.RepitchRpm)));
    repitchRpmBox_->setEnabled(settings_.Aim != RepitchAim::None);
    noise_->SetSettings(settings_.Noise, Units());
    showingSettings_ = false;
    Refresh();
}

void TPerformanceForm::ControlsChanged()
{
    // The boxes round what they are given: the settings take what they show.
    if (settings_.RatedRpm)
        settings_.RatedRpm = ratedRpmBox_->value();
    settings_.GearRatio = gearBox_->value();
    settings_.CLmax = clmaxBox_->value();
    settings_.Aim = static_cast<RepitchAim>(repitchBox_->currentIndex());
    settings_.RepitchRpm = repitchRpmBox_->value();
    nlohmann::ordered_json section = session_.DesignSettings(PerformanceSettingsKey);
    WriteStudySettings(settings_, section);
    session_.SetDesignSettings(PerformanceSettingsKey, section);
    Refresh();
}

void TPerformanceForm::EngineChosen(int index)
{
    if (index == TableEngine && !ChooseEngineTable()) {
        showingSettings_ = true;
        engineBox_->setCurrentIndex(static_cast<int>(settings_.EngineModel));
        showingSettings_ = false;
        return;
    }
    settings_.EngineModel = static_cast<EngineKind>(index);
    tableButton_->setVisible(index == TableEngine);
    if (index != TableEngine) {
        settings_.EngineTableFile.clear();
        settings_.EngineTablePower.reset();
        settings_.EngineTable.clear();
    }
    ControlsChanged();
}

bool TPerformanceForm::ChooseEngineTable()
{
    const QString path =
        AskFileName(this, FileDialogKind::Open, QStringLiteral("Engine Power Table"), EngineTablePath(),
                    QStringLiteral("Engine power tables (*.txt *.dat);;All files (*)"));
    if (path.isEmpty())
        return false;
    // The power column in the units the user works in, as tarvex-analyze --units reads it.
    StudySettings chosen = settings_;
    chosen.EngineModel = EngineKind::Table;
    chosen.EngineTableFile = path.toStdString();
    chosen.EngineTablePower = Units();
    auto rows = ReadTableFile(chosen, QStringLiteral("The engine stays as it was."));
    if (!rows)
        return false;
    settings_.EngineTable = std::move(*rows);
    settings_.EngineTableFile = chosen.EngineTableFile;
    settings_.EngineTablePower = chosen.EngineTablePower;
    tableButton_->setToolTip(path);
    return true;
}

std::optional<std::vector<std::pair<double, double>>>
TPerformanceForm::ReadTableFile(const StudySettings& settings, const QString& consequence)
{
    try {
        return EngineTableRows(settings, Units());
    } catch (const FileFormatError& e) {
        ShowMessage(this, QStringLiteral("Engine Power Table"),
                    QStringLiteral("%1: %2. %3")
                        .arg(QDir::toNativeSeparators(QString::fromStdString(settings.EngineTableFile)),
                             QString::fromUtf8(e.what()), consequence),
                    MessageIcon::Error);
        return std::nullopt;
    }
}

void TPerformanceForm::Refresh()
{
    // The file last written holds the curves being replaced.
    status_->clear();
    ready_ = session_.HasResults();
    advance_.clear();
    advanceStale_ = ready_;
    study_ = {};
    if (ready_) {
        try {
            study_ = StudyDesign(session_.Inputs(), session_.Results(), settings_);
        } catch (const StudyError&) {
            ready_ = false;  // a design always has air, a blade and a rated engine
        }
    }
    Draw();
}

const std::vector<PointResult>& TPerformanceForm::AdvanceSweep() const
{
    // The curves against advance ratio are worked out when they are first wanted: most
    // changes are made looking at the airspeed tab.
    if (advanceStale_) {
        advanceStale_ = false;
        advance_ = AdvanceRatioSweep(study_);
    }
    return advance_;
}

QString TPerformanceForm::NumbersText() const
{
    if (!ready_)
        return QStringLiteral("Calculate a design first.");
    QStringList lines;
    for (const LabelledLine& line : StudySummary(study_, Units()))
        lines << QString::fromStdString(line.Label + ": " + line.Value + ".");
    return lines.join(QLatin1Char('\n'));
}

QString TPerformanceForm::AirspeedReadout(double shownSpeed) const
{
    return QString::fromStdString(analysis::AirspeedReadout(study_, shownSpeed, Units()));
}

QString TPerformanceForm::AdvanceReadout(double j) const
{
    return QString::fromStdString(analysis::AdvanceReadout(AdvanceSweep(), j));
}

QStringList TPerformanceForm::AxisTitles() const
{
    QStringList titles;
    for (QChartView* view : airspeedViews_) {
        for (QAbstractAxis* axis : view->chart()->axes())
            titles << axis->titleText();
    }
    for (QAbstractAxis* axis : advanceView_->chart()->axes())
        titles << axis->titleText();
    return titles;
}

void TPerformanceForm::DrawNoise()
{
    noiseStale_ = false;
    noise_->SetUnits(Units());
    if (!ready_) {
        noise_->ShowNothing(QStringLiteral("Calculate a design first."));
        return;
    }
    // The design point with the window's model, heard by the observer; the overflight at full
    // throttle at the design's cruise airspeed, the level flight the design was made for.
    const acoustics::NoiseBlade blade =
        acoustics::NoiseBladeOf(study_.Analysed, acoustics::AirfoilThicknessRatio(study_.Inputs.Airfoil));
    noise_->ShowResult(acoustics::RunNoiseStudy(study_.Analysed, blade, study_.Atmosphere, study_.Options,
                                                study_.DesignPoint, noise_->Settings(), &study_.Motor,
                                                study_.DesignSpeed, study_.DeltaBeta));
}

void TPerformanceForm::Draw()
{
    for (QPushButton* button : exportButtons_)
        button->setEnabled(ready_);
    // The read-out named a point of the curves being replaced; the pointer's next move reads anew.
    readout_->setText(QStringLiteral(" "));
    noiseStale_ = true;
    if (tabs_->currentWidget() == noise_)
        DrawNoise();
    numbersLabel_->setText(NumbersText());
    for (std::size_t c = 0; c < airspeedViews_.size(); ++c)
        DrawAirspeedChart(*airspeedViews_[c]->chart(), static_cast<int>(c), ready_ ? &study_ : nullptr, Units());
    advanceDrawn_ = false;
    if (tabs_->currentWidget() == advanceView_)
        DrawAdvance();
}

void TPerformanceForm::DrawAdvance()
{
    advanceDrawn_ = true;
    static const std::vector<PointResult> none;
    DrawAdvanceChart(*advanceView_->chart(), ready_ ? &study_ : nullptr, ready_ ? AdvanceSweep() : none);
}

bool TPerformanceForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && ready_) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const auto readAt = [&](QChartView* view) {
            QChart* chart = view->chart();
            const QPointF value = chart->mapToValue(chart->mapFromScene(view->mapToScene(move->position().toPoint())));
            return value.x();
        };
        for (QChartView* view : airspeedViews_) {
            if (watched == view->viewport())
                readout_->setText(AirspeedReadout(readAt(view)));
        }
        if (watched == advanceView_->viewport())
            readout_->setText(AdvanceReadout(readAt(advanceView_)));
    }
    return QWidget::eventFilter(watched, event);
}

void TPerformanceForm::showEvent(QShowEvent* event)
{
    everShown_ = true;
    QWidget::showEvent(event);
}

WindowPlace TPerformanceForm::SavedPlace() const
{
    if (!everShown_)
        return readPlace_;
    return {frameGeometry().top(), frameGeometry().left(), height(), width()};
}

bool TPerformanceForm::WriteFile(const QString& path, const std::string& data)
{
    const std::string problem = WriteFileAtomically(path.toStdString(), data);
    if (problem.empty())
        return true;
    ShowMessage(this, QStringLiteral("Export"),
                QStringLiteral("Unable to write %1: %2").arg(path, QString::fromStdString(problem)),
                MessageIcon::Error);
    return false;
}

bool TPerformanceForm::ExportCsv(const QString& path) { return ready_ && WriteFile(path, StudyCsv(study_, Units())); }

bool TPerformanceForm::ExportJsbsim(const QString& path)
{
    if (!ready_)
        return false;
    // A designed propeller's inertia from its carved sections, in the Build Sheet window's wood.
    settings_.Wood = InertiaWoodSetting(session_.DesignSettings(BuildSheetSettingsKey));
    return WriteFile(path, structure::StudyJsbsimFile(study_, settings_.Wood));
}

bool TPerformanceForm::ExportQprop(const QString& path)
{
    return ready_ && WriteFile(path, StudyQprop(study_, Units()));
}

void TPerformanceForm::AskAndExport(const QString& caption, const QString& filter, const QString& suffix,
                                    bool (TPerformanceForm::*write)(const QString&))
{
    RunHandler([&] {
        // In the folder of the last export, named after the design.
        const std::optional<std::string> folder = ReadSettingString(settingsPath_, PerformanceWindow.Name, "Folder");
        const QString start = folder && !folder->empty() && QFileInfo(QString::fromStdString(*folder)).isDir()
                                  ? QString::fromStdString(*folder)
                                  : QDir::homePath();
        const QString name = QString::fromStdString(FileStemOf(session_.Inputs().AircraftName)) + suffix;
        const QString path = AskFileName(this, FileDialogKind::Save, caption, QDir(start).filePath(name), filter);
        if (path.isEmpty() || !(this->*write)(path))
            return;
        status_->setText(QStringLiteral("Wrote %1").arg(QDir::toNativeSeparators(path)));
        try {
            WriteSettingString(settingsPath_, PerformanceWindow.Name, "Folder",
                               QFileInfo(path).absolutePath().toStdString());
        } catch (const std::exception&) {
            // The folder only saves the user a few clicks next time; the file itself is written.
        }
    });
}
