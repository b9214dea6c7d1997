#include "PerformanceForm.h"

#include "Strength.h"
#include "StrengthSettings.h"

#include "AtomicFile.h"
#include "ChartAxis.h"
#include "DesignInputTexts.h"
#include "DesignSession.h"
#include "MessageSeam.h"
#include "NoisePanel.h"
#include "NoiseSettingsSection.h"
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

#include <QCategoryAxis>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace tarvex;
using namespace tarvex::analysis;

namespace {

/// Above this helical tip Mach number a propeller grows loud and loses efficiency.
constexpr double TipMachWarning = 0.85;

// The controls' ranges are those a design file's values must lie in.
constexpr int TableEngine = 2;  ///< the item of EngineKind::Table in the engine box
constexpr int DefaultRatedRpm = 2700;

QString Number(double v, int decimals) { return QString::number(v, 'f', decimals); }

/// Decimals of a shown value: the SI ones keep the resolution of the US ones (0.1 lbf is 0.44 N).
int Decimals(Quantity q, UnitSystem units) { return q == Quantity::Force && units == UnitSystem::SI ? 0 : 1; }

/// One curve's values against airspeed or advance ratio, from a point in coherent SI units.
struct Curve {
    const char* Title;
    Quantity What;  ///< None: shown as it is, in FixedUnit
    const char* FixedUnit;
    double (*Value)(const PointResult&);
};

const Curve AirspeedCurves[] = {
    {"Thrust", Quantity::Force, "", [](const PointResult& p) { return p.Thrust; }},
    {"RPM", Quantity::None, "RPM", [](const PointResult& p) { return p.Rpm; }},
    {"Shaft power", Quantity::Power, "", [](const PointResult& p) { return p.Power; }},
    {"Efficiency", Quantity::None, "%", [](const PointResult& p) { return p.Efficiency * 100; }},
};

const Curve AdvanceCurves[] = {
    {"CT", Quantity::None, "", [](const PointResult& p) { return p.CT; }},
    {"CP", Quantity::None, "", [](const PointResult& p) { return p.CP; }},
    {"Efficiency", Quantity::None, "", [](const PointResult& p) { return p.Efficiency; }},
};

/// The four small charts' value axes: with more ticks Qt leaves out every other label, which
/// reads as uneven steps.
constexpr int SmallChartTicks = 4;

QCategoryAxis* Axis(const QString& title, double low, double high)
{
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    SetNiceRange(*axis, low, high, SmallChartTicks);
    return axis;
}

/// The span of x and of y over every point drawn, curves and markers alike, from zero: an axis
/// that left a marker out would hide it.
struct Span {
    double XLow = 0, XHigh = 0, YLow = 0, YHigh = 0;
    void Take(const QPointF& p)
    {
        XLow = std::min(XLow, p.x());
        XHigh = std::max(XHigh, p.x());
        YLow = std::min(YLow, p.y());
        YHigh = std::max(YHigh, p.y());
    }
};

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

QString TPerformanceForm::Symbol(Quantity quantity) const { return QString::fromUtf8(UnitSymbol(quantity, Units())); }

QString TPerformanceForm::Shown(Quantity quantity, double siValue) const
{
    return Number(FromCoherentSI(quantity, siValue, Units()), Decimals(quantity, Units())) + QLatin1Char(' ') +
           Symbol(quantity);
}

void TPerformanceForm::BuildControls()
{
    auto* layout = new QVBoxLayout(ScrolledContent(*this));
    auto* engineRow = new QHBoxLayout;
    engineBox_ = new QComboBox;
    engineBox_->addItems({QStringLiteral("Constant torque (piston)"), QStringLiteral("Constant power"),
                          QStringLiteral("Power table from a file...")});
    engineBox_->setToolTip(QStringLiteral("Full-throttle power against RPM"));
    tableButton_ = new QPushButton(QStringLiteral("Table File..."));
    tableButton_->setToolTip(QStringLiteral("Lines of engine RPM and full-throttle power"));
    tableButton_->setVisible(false);
    gearBox_ = new QDoubleSpinBox;
    gearBox_->setRange(SettingsGearLow, SettingsGearHigh);
    gearBox_->setDecimals(3);
    gearBox_->setSingleStep(0.05);
    gearBox_->setValue(PerformanceSettings{}.GearRatio);
    gearBox_->setToolTip(QStringLiteral("Engine RPM per propeller RPM"));
    ratedRpmBox_ = new QSpinBox;
    ratedRpmBox_->setRange(static_cast<int>(SettingsRpmLow), static_cast<int>(SettingsRpmHigh));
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
    layout->addLayout(engineRow);

    auto* bladeRow = new QHBoxLayout;
    clmaxBox_ = new QDoubleSpinBox;
    clmaxBox_->setRange(SettingsClMaxLow, SettingsClMaxHigh);
    clmaxBox_->setSingleStep(0.05);
    clmaxBox_->setValue(DefaultCLmax);
    repitchBox_ = new QComboBox;
    repitchBox_->addItems({QStringLiteral("No re-pitch"), QStringLiteral("Re-pitch for static RPM"),
                           QStringLiteral("Re-pitch for cruise RPM")});
    repitchBox_->setToolTip(QStringLiteral("One change of every blade angle that gives this engine RPM at full "
                                           "throttle, at brake release or at the cruise airspeed"));
    repitchRpmBox_ = new QSpinBox;
    repitchRpmBox_->setRange(static_cast<int>(SettingsRpmLow), static_cast<int>(SettingsRpmHigh));
    repitchRpmBox_->setSingleStep(50);
    repitchRpmBox_->setValue(static_cast<int>(PerformanceSettings{}.RepitchRpm));
    repitchRpmBox_->setEnabled(false);
    bladeRow->addWidget(new QLabel(QStringLiteral("CLmax")));
    bladeRow->addWidget(clmaxBox_);
    bladeRow->addSpacing(8);
    bladeRow->addWidget(repitchBox_);
    bladeRow->addWidget(repitchRpmBox_);
    bladeRow->addWidget(new QLabel(QStringLiteral("RPM")));
    bladeRow->addStretch();
    layout->addLayout(bladeRow);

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
            nlohmann::ordered_json section = session_.DesignSettings(PerformanceSettingsKey);
            WriteNoiseSettings(noise_->Settings(), section);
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
    layout->addWidget(tabs_, 1);

    readout_ = new QLabel(QStringLiteral(" "));
    numbersLabel_ = new QLabel;
    numbersLabel_->setWordWrap(true);
    layout->addWidget(readout_);
    layout->addWidget(numbersLabel_);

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
    layout->addLayout(buttons);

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

void TPerformanceForm::ShowDesignSettings()
{
    settings_ = ReadPerformanceSettings(session_.DesignSettings(PerformanceSettingsKey));
    tableRows_.clear();
    if (settings_.EngineModel == EngineKind::Table) {
        auto rows = ReadTableFile(settings_, QStringLiteral("The constant-torque engine is used instead."));
        if (rows) {
            tableRows_ = std::move(*rows);
        } else {
            settings_.EngineModel = EngineKind::ConstantTorque;
            settings_.EngineTable.clear();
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
    clmaxBox_->setValue(settings_.ClMax);
    repitchBox_->setCurrentIndex(static_cast<int>(settings_.Aim));
    repitchRpmBox_->setValue(static_cast<int>(std::lround(settings_.RepitchRpm)));
    repitchRpmBox_->setEnabled(settings_.Aim != RepitchAim::None);
    noise_->SetSettings(ReadNoiseSettings(session_.DesignSettings(PerformanceSettingsKey)), Units());
    showingSettings_ = false;
    Refresh();
}

void TPerformanceForm::ControlsChanged()
{
    // The boxes round what they are given: the settings take what they show.
    if (settings_.RatedRpm)
        settings_.RatedRpm = ratedRpmBox_->value();
    settings_.GearRatio = gearBox_->value();
    settings_.ClMax = clmaxBox_->value();
    settings_.Aim = static_cast<RepitchAim>(repitchBox_->currentIndex());
    settings_.RepitchRpm = repitchRpmBox_->value();
    nlohmann::ordered_json section = session_.DesignSettings(PerformanceSettingsKey);
    WritePerformanceSettings(settings_, section);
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
        settings_.EngineTable.clear();
        settings_.EngineTablePower.reset();
        tableRows_.clear();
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
    PerformanceSettings chosen = settings_;
    chosen.EngineModel = EngineKind::Table;
    chosen.EngineTable = path.toStdString();
    chosen.EngineTablePower = Units();
    auto rows = ReadTableFile(chosen, QStringLiteral("The engine stays as it was."));
    if (!rows)
        return false;
    tableRows_ = std::move(*rows);
    settings_.EngineTable = chosen.EngineTable;
    settings_.EngineTablePower = chosen.EngineTablePower;
    tableButton_->setToolTip(path);
    return true;
}

std::optional<std::vector<std::pair<double, double>>>
TPerformanceForm::ReadTableFile(const PerformanceSettings& settings, const QString& consequence)
{
    try {
        return EngineTableRows(settings, Units());
    } catch (const FileFormatError& e) {
        ShowMessage(this, QStringLiteral("Engine Power Table"),
                    QStringLiteral("%1: %2. %3")
                        .arg(QDir::toNativeSeparators(QString::fromStdString(settings.EngineTable)),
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
        StudySettings st;
        ApplyPerformanceSettings(settings_, tableRows_, st);
        try {
            study_ = StudyDesign(session_.Inputs(), session_.Results(), st);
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
    const Engine& engine = study_.Motor;
    QString text;
    if (engine.Kind == EngineKind::Table) {
        text = QStringLiteral("Engine: power table %1, rated %2 RPM")
                   .arg(QFileInfo(EngineTablePath()).fileName(), Number(engine.RatedRpm, 0));
    } else {
        text = QStringLiteral("Engine: %1 at %2 RPM, %3")
                   .arg(Shown(Quantity::Power, engine.RatedPower), Number(engine.RatedRpm, 0),
                        engine.Kind == EngineKind::ConstantPower ? QStringLiteral("constant power")
                                                                 : QStringLiteral("constant torque"));
    }
    if (engine.GearRatio != 1)
        text += QStringLiteral(", gear ratio %1").arg(Number(engine.GearRatio, 3));
    text += QStringLiteral(".\n");
    if (const auto& s = study_.StaticPoint) {
        const QString engineRpm =
            engine.GearRatio != 1 ? QStringLiteral(" (engine %1 RPM)").arg(Number(s->EngineRpm, 0)) : QString();
        text += QStringLiteral("Static: %1 at %2 RPM%3.   ")
                    .arg(Shown(Quantity::Force, s->Point.Thrust), Number(s->Point.Rpm, 0), engineRpm);
    } else {
        text += QStringLiteral("Static: no solution.   ");
    }
    if (const auto& top = study_.TopSpeedPoint) {
        const double mach = top->Point.TipMach;
        text +=
            QStringLiteral("Top speed: %1, helical tip Mach %2 (tip Mcrit %3)%4.")
                .arg(Shown(Quantity::Airspeed, study_.TopSpeed), Number(mach, 3), Number(top->Point.TipCriticalMach, 3),
                     mach > TipMachWarning ? QStringLiteral(" (above 0.85: noise, lost efficiency)") : QString());
    } else {
        text += QStringLiteral("Top speed: none found.");
    }
    if (study_.OverSpeed > 0)
        text += QStringLiteral("   Over-speed: %1 engine RPM beyond the rated RPM.").arg(Number(study_.OverSpeed, 0));
    if (study_.Aim != RepitchAim::None) {
        // Behind a gear the target is the engine's RPM, not the propeller's the curves show.
        QString what = study_.Aim == RepitchAim::StaticRpm ? QStringLiteral("static") : QStringLiteral("cruise");
        if (engine.GearRatio != 1)
            what += QStringLiteral(" engine");
        const bool found = study_.Repitched && study_.Repitched->Found;
        const double degrees = study_.DeltaBeta * 180 / std::numbers::pi;
        text += found ? QStringLiteral("\nRe-pitch for %1 RPM %2: every blade angle %3%4 deg.")
                            .arg(what, Number(study_.RepitchRpm, 0), degrees >= 0 ? QStringLiteral("+") : QString(),
                                 Number(degrees, 2))
                      : QStringLiteral("\nRe-pitch: no change within 15 degrees gives that %1 RPM.").arg(what);
    }
    if (study_.DesignPoint.Solved) {
        text += QStringLiteral("\nDesign point (%1, %2 RPM): the design gives %3 at %4; the analysis finds "
                               "%5 at %6.")
                    .arg(Shown(Quantity::Airspeed, study_.DesignSpeed), Number(study_.DesignRpm, 0),
                         Shown(Quantity::Force, study_.DesignThrust), Shown(Quantity::Power, study_.DesignPower),
                         Shown(Quantity::Force, study_.DesignPoint.Thrust),
                         Shown(Quantity::Power, study_.DesignPoint.Power));
        text += QStringLiteral("\nAs designed, %1.")
                    .arg(QString::fromUtf8(DesignPointMessage(study_.DesignCheck, Units()).c_str()));
    }
    return text;
}

QString TPerformanceForm::AirspeedReadout(double shownSpeed) const
{
    const auto shown = [this](const MatchedPoint& m) {
        return FromCoherentSI(Quantity::Airspeed, m.Point.Airspeed, Units());
    };
    const MatchedPoint* best = nullptr;
    for (const MatchedPoint& m : study_.Points) {
        if (m.Matched && (!best || std::fabs(shown(m) - shownSpeed) < std::fabs(shown(*best) - shownSpeed)))
            best = &m;
    }
    if (!best)
        return {};
    const PointResult& p = best->Point;
    return QStringLiteral("%1: thrust %2, %3 RPM, %4, torque %5, efficiency %6 %, tip Mach %7 (tip Mcrit %8)")
        .arg(Shown(Quantity::Airspeed, p.Airspeed), Shown(Quantity::Force, p.Thrust), Number(p.Rpm, 0),
             Shown(Quantity::Power, p.Power), Shown(Quantity::Torque, p.Torque), Number(p.Efficiency * 100, 1),
             Number(p.TipMach, 3), Number(p.TipCriticalMach, 3));
}

QString TPerformanceForm::AdvanceReadout(double j) const
{
    const PointResult* best = nullptr;
    for (const PointResult& p : AdvanceSweep()) {
        if (p.Solved && (!best || std::fabs(p.AdvanceRatio - j) < std::fabs(best->AdvanceRatio - j)))
            best = &p;
    }
    if (!best)
        return {};
    return QStringLiteral("J %1: CT %2, CP %3, efficiency %4")
        .arg(Number(best->AdvanceRatio, 3), Number(best->CT, 4), Number(best->CP, 4), Number(best->Efficiency, 3));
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
    const UnitSystem units = Units();
    const double designSpeed = FromCoherentSI(Quantity::Airspeed, study_.DesignSpeed, units);
    const auto value = [units](const Curve& c, const PointResult& p) {
        return c.What == Quantity::None ? c.Value(p) : FromCoherentSI(c.What, c.Value(p), units);
    };
    for (std::size_t c = 0; c < airspeedViews_.size(); ++c) {
        QChart* chart = airspeedViews_[c]->chart();
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis);  // hands the axis back to us
            delete axis;
        }
        chart->setTitle(c == 1 && ready_ && study_.Motor.GearRatio != 1 ? QStringLiteral("Propeller RPM")
                                                                        : QString::fromLatin1(AirspeedCurves[c].Title));
        chart->legend()->hide();
        if (!ready_)
            continue;
        std::vector<QPointF> points;
        for (const MatchedPoint& m : study_.Points) {
            if (m.Matched)
                points.emplace_back(FromCoherentSI(Quantity::Airspeed, m.Point.Airspeed, units),
                                    value(AirspeedCurves[c], m.Point));
        }
        auto* curve = new QLineSeries;
        for (const QPointF& p : points)
            curve->append(p);
        auto* marks = new QScatterSeries;
        marks->setMarkerSize(9);
        if (!points.empty())
            marks->append(points.front());  // static
        if (study_.DesignPoint.Solved)
            marks->append(designSpeed, value(AirspeedCurves[c], study_.DesignPoint));
        chart->addSeries(curve);
        chart->addSeries(marks);
        Span span;
        for (const QPointF& p : points)
            span.Take(p);
        for (const QPointF& p : marks->points())
            span.Take(p);
        const Curve& curveOf = AirspeedCurves[c];
        QCategoryAxis* x = Axis(QStringLiteral("Airspeed, %1").arg(Symbol(Quantity::Airspeed)), span.XLow, span.XHigh);
        QCategoryAxis* y =
            Axis(curveOf.What == Quantity::None ? QString::fromLatin1(curveOf.FixedUnit) : Symbol(curveOf.What),
                 span.YLow, span.YHigh);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(curve), static_cast<QAbstractSeries*>(marks)}) {
            s->attachAxis(x);
            s->attachAxis(y);
        }
    }
    advanceDrawn_ = false;
    if (tabs_->currentWidget() == advanceView_)
        DrawAdvance();
}

void TPerformanceForm::DrawAdvance()
{
    advanceDrawn_ = true;
    QChart* chart = advanceView_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(QStringLiteral("CT, CP and efficiency at the rated RPM (propeller %1 RPM); dots: the design point")
                        .arg(Number(study_.ReferencePropRpm(), 0)));
    if (!ready_)
        return;
    const std::vector<PointResult>& advance = AdvanceSweep();
    QCategoryAxis* x = new QCategoryAxis;
    x->setTitleText(QStringLiteral("Advance ratio J = V/(nD)"));
    QCategoryAxis* y = new QCategoryAxis;
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    Span span;
    for (const Curve& c : AdvanceCurves) {
        auto* s = new QLineSeries;
        s->setName(QString::fromLatin1(c.Title));
        for (const PointResult& p : advance) {
            if (p.Solved)
                s->append(p.AdvanceRatio, c.Value(p));
        }
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
        for (const QPointF& p : s->points())
            span.Take(p);
        if (!study_.DesignPoint.Solved)
            continue;
        // Each curve's design point in the curve's own colour; the line's legend entry names both.
        auto* mark = new QScatterSeries;
        mark->setMarkerSize(9);
        mark->setColor(s->color());
        mark->setBorderColor(s->color());
        mark->append(study_.DesignPoint.AdvanceRatio, c.Value(study_.DesignPoint));
        span.Take(mark->points().front());
        chart->addSeries(mark);
        mark->attachAxis(x);
        mark->attachAxis(y);
        for (QLegendMarker* entry : chart->legend()->markers(mark))
            entry->setVisible(false);
    }
    SetNiceRange(*x, span.XLow, span.XHigh);
    SetNiceRange(*y, span.YLow, std::max(0.1, span.YHigh));
    chart->legend()->show();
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
    const auto carved = study_.Designed
                            ? tarvex::structure::DesignInertia(
                                  study_.Inputs, study_.Results,
                                  tarvex::ReadMaterialSetting(session_.DesignSettings(BuildSheetSettingsKey)))
                            : std::nullopt;
    return WriteFile(path, StudyJsbsim(study_, nullptr, carved ? &*carved : nullptr));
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
