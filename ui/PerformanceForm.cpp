#include "PerformanceForm.h"

#include "AirfoilData.h"
#include "AtomicFile.h"
#include "DesignSession.h"
#include "Exports.h"
#include "MessageSeam.h"
#include "NumberFormat.h"
#include "PropFiles.h"
#include "SettingsFile.h"
#include "Units.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

using namespace tarvex;
using namespace tarvex::analysis;

namespace {

/// Above this helical tip Mach number a propeller grows loud and loses efficiency.
constexpr double TipMachWarning = 0.85;
constexpr double Pi = 3.141592653589793;

// The settings this window keeps in the design, their ranges (a value outside falls back to the
// control's default) and the controls' defaults.
constexpr const char* KeyEngineModel = "engineModel";
constexpr const char* KeyEngineTable = "engineTable";
constexpr const char* KeyEngineTablePower = "engineTablePower";
constexpr const char* KeyRatedRpm = "ratedRPM";
constexpr const char* KeyGearRatio = "gearRatio";
constexpr const char* KeyClmax = "clMax";
constexpr const char* KeyRepitchTarget = "repitchTarget";
constexpr const char* EngineModels[] = {"torque", "power", "table"};
constexpr int TableEngine = 2;
constexpr int RpmLow = 500, RpmHigh = 10000;
constexpr double GearLow = 0.1, GearHigh = 10, DefaultGear = 1;
constexpr double ClmaxLow = 0.6, ClmaxHigh = 2.5;
constexpr int DefaultRatedRpm = 2700, DefaultRepitchRpm = 2300;
constexpr const char* RepitchKinds[] = {"", "static-rpm", "cruise-rpm"};
/// A power table is a few dozen lines; anything near this is not one.
constexpr qint64 TableFileLimit = 8 << 20;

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

QValueAxis* Axis(const QString& title, double low, double high)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    if (!(high > low))
        high = low + 1;
    axis->setRange(low, high);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%g"));
    return axis;
}

std::pair<double, double> Range(const std::vector<QPointF>& points)
{
    double low = 0, high = 0;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    return {low, high};
}

/// A number of the settings when it is one and lies in [low, high].
std::optional<double> NumberIn(const nlohmann::ordered_json& settings, const char* key, double low, double high)
{
    const auto found = settings.find(key);
    if (found == settings.end() || !found->is_number())
        return std::nullopt;
    const double v = found->get<double>();
    if (!(v >= low && v <= high))
        return std::nullopt;
    return v;
}

std::string TextOf(const nlohmann::ordered_json& settings, const char* key)
{
    const auto found = settings.find(key);
    return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
}

/// The shortest text that reads back as the same double, for the CSV file.
std::string Exact(double v)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

}  // namespace

TPerformanceForm::TPerformanceForm(DesignSession& session, std::string settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), settingsPath_(std::move(settingsPath))
{
    setWindowTitle(QStringLiteral("Performance"));
    readPlace_.Top = ReadSettingInt(settingsPath_, "Performance", "Top", readPlace_.Top);
    readPlace_.Left = ReadSettingInt(settingsPath_, "Performance", "Left", readPlace_.Left);
    readPlace_.Height = std::max(200, ReadSettingInt(settingsPath_, "Performance", "Height", readPlace_.Height));
    readPlace_.Width = std::max(300, ReadSettingInt(settingsPath_, "Performance", "Width", readPlace_.Width));
    move(readPlace_.Left, readPlace_.Top);
    resize(readPlace_.Width, readPlace_.Height);
    BuildControls();
    connect(&session_, &DesignSession::resultsChanged, this, [this] {
        RunHandler([this] {
            // Unless the user or the design file set it, the rated RPM is the cruise RPM the
            // design was made for.
            if (!ratedRpmSet_) {
                showingSettings_ = true;
                ratedRpmBox_->setValue(static_cast<int>(std::lround(session_.Inputs().CruiseRPM)));
                showingSettings_ = false;
            }
            Refresh();
        });
    });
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
    auto* layout = new QVBoxLayout(this);
    auto* engineRow = new QHBoxLayout;
    engineBox_ = new QComboBox;
    engineBox_->addItems({QStringLiteral("Constant torque (piston)"), QStringLiteral("Constant power"),
                          QStringLiteral("Power table from a file...")});
    engineBox_->setToolTip(QStringLiteral("Full-throttle power against RPM"));
    tableButton_ = new QPushButton(QStringLiteral("Table File..."));
    tableButton_->setToolTip(QStringLiteral("Lines of engine RPM and full-throttle power"));
    tableButton_->setVisible(false);
    gearBox_ = new QDoubleSpinBox;
    gearBox_->setRange(GearLow, GearHigh);
    gearBox_->setDecimals(3);
    gearBox_->setSingleStep(0.05);
    gearBox_->setValue(DefaultGear);
    gearBox_->setToolTip(QStringLiteral("Engine RPM per propeller RPM"));
    ratedRpmBox_ = new QSpinBox;
    ratedRpmBox_->setRange(RpmLow, RpmHigh);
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
    clmaxBox_->setRange(ClmaxLow, ClmaxHigh);
    clmaxBox_->setSingleStep(0.05);
    clmaxBox_->setValue(DefaultCLmax);
    repitchBox_ = new QComboBox;
    repitchBox_->addItems({QStringLiteral("No re-pitch"), QStringLiteral("Re-pitch for static RPM"),
                           QStringLiteral("Re-pitch for cruise RPM")});
    repitchBox_->setToolTip(QStringLiteral("One change of every blade angle that gives this engine RPM at full "
                                           "throttle, at brake release or at the cruise airspeed"));
    repitchRpmBox_ = new QSpinBox;
    repitchRpmBox_->setRange(RpmLow, RpmHigh);
    repitchRpmBox_->setSingleStep(50);
    repitchRpmBox_->setValue(DefaultRepitchRpm);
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
        view->setMinimumSize(160, 120);
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
        grid->addWidget(view, i / 2, i % 2);
        airspeedViews_.push_back(view);
    }
    tabs_->addTab(airspeedPage, QStringLiteral("Against airspeed"));
    advanceView_ = new QChartView(new QChart);
    advanceView_->setRenderHint(QPainter::Antialiasing);
    advanceView_->viewport()->setMouseTracking(true);
    advanceView_->viewport()->installEventFilter(this);
    tabs_->addTab(advanceView_, QStringLiteral("Against advance ratio"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (tabs_->currentWidget() == advanceView_ && !advanceDrawn_)
            RunHandler([this] { DrawAdvance(); });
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
    buttons->addStretch();
    buttons->addWidget(csv);
    buttons->addWidget(jsbsim);
    buttons->addWidget(qprop);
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
            ratedRpmSet_ = true;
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
        AskAndExport(QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv)"), &TPerformanceForm::ExportCsv);
    });
    connect(jsbsim, &QPushButton::clicked, this, [this] {
        AskAndExport(QStringLiteral("JSBSim Propeller File"), QStringLiteral("XML files (*.xml)"),
                     &TPerformanceForm::ExportJsbsim);
    });
    connect(qprop, &QPushButton::clicked, this, [this] {
        AskAndExport(QStringLiteral("QPROP Propeller File"), QStringLiteral("All files (*)"),
                     &TPerformanceForm::ExportQprop);
    });
}

void TPerformanceForm::ShowDesignSettings()
{
    nlohmann::ordered_json settings = session_.DesignSettings(PerformanceSettingsKey);
    if (!settings.is_object())
        settings = nlohmann::ordered_json::object();

    // Every key on its own: what is missing, of the wrong kind or out of range takes the default.
    int engine = 0;
    const std::string model = TextOf(settings, KeyEngineModel);
    for (int i = 0; i < 3; ++i) {
        if (model == EngineModels[i])
            engine = i;
    }
    tablePath_.clear();
    tableRows_.clear();
    if (engine == TableEngine) {
        // A table's power is in the unit it was chosen in; without one, as tarvex-analyze reads
        // it in the design's units.
        std::string unit = TextOf(settings, KeyEngineTablePower);
        if (unit != "hp" && unit != "W")
            unit = Units() == UnitSystem::US ? "hp" : "W";
        const QString path = QString::fromStdString(TextOf(settings, KeyEngineTable));
        std::optional<std::vector<std::pair<double, double>>> rows;
        if (!path.isEmpty())
            rows = ReadTableFile(path, unit == "hp" ? CoherentSIPerUS(Quantity::Power) : 1,
                                 QStringLiteral("The constant-torque engine is used instead."));
        if (rows) {
            tableRows_ = std::move(*rows);
            tablePath_ = path;
            tablePowerUnit_ = unit;
        } else {
            engine = 0;
        }
    }
    const std::optional<double> rated = NumberIn(settings, KeyRatedRpm, RpmLow, RpmHigh);
    const double gear = NumberIn(settings, KeyGearRatio, GearLow, GearHigh).value_or(DefaultGear);
    const double clmax = NumberIn(settings, KeyClmax, ClmaxLow, ClmaxHigh).value_or(DefaultCLmax);
    int aim = 0;
    int repitchRpm = DefaultRepitchRpm;
    const std::string target = TextOf(settings, KeyRepitchTarget);
    const std::size_t eq = target.find('=');
    for (int i = 1; i < 3 && eq != std::string::npos; ++i) {
        if (target.compare(0, eq, RepitchKinds[i]) != 0)
            continue;
        try {
            const double rpm = StrToFloat(std::string_view(target).substr(eq + 1), ".");
            if (rpm >= RpmLow && rpm <= RpmHigh) {
                aim = i;
                repitchRpm = static_cast<int>(std::lround(rpm));
            }
        } catch (const ConvertError&) {
        }
    }

    showingSettings_ = true;
    engineIndex_ = engine;
    engineBox_->setCurrentIndex(engine);
    tableButton_->setVisible(engine == TableEngine);
    tableButton_->setToolTip(tablePath_);
    ratedRpmSet_ = rated.has_value();
    const double cruiseRpm = session_.HasResults() ? session_.Inputs().CruiseRPM : DefaultRatedRpm;
    ratedRpmBox_->setValue(static_cast<int>(std::lround(rated.value_or(cruiseRpm))));
    gearBox_->setValue(gear);
    clmaxBox_->setValue(clmax);
    repitchBox_->setCurrentIndex(aim);
    repitchRpmBox_->setValue(repitchRpm);
    repitchRpmBox_->setEnabled(aim != 0);
    showingSettings_ = false;
    Refresh();
}

void TPerformanceForm::ControlsChanged()
{
    nlohmann::ordered_json settings = session_.DesignSettings(PerformanceSettingsKey);
    if (!settings.is_object())
        settings = nlohmann::ordered_json::object();
    settings[KeyEngineModel] = EngineModels[engineIndex_];
    if (engineIndex_ == TableEngine) {
        settings[KeyEngineTable] = tablePath_.toStdString();
        settings[KeyEngineTablePower] = tablePowerUnit_;
    } else {
        settings.erase(KeyEngineTable);
        settings.erase(KeyEngineTablePower);
    }
    if (ratedRpmSet_)
        settings[KeyRatedRpm] = ratedRpmBox_->value();
    else
        settings.erase(KeyRatedRpm);
    settings[KeyGearRatio] = gearBox_->value();
    settings[KeyClmax] = clmaxBox_->value();
    const int aim = repitchBox_->currentIndex();
    if (aim > 0)
        settings[KeyRepitchTarget] = std::string(RepitchKinds[aim]) + "=" + std::to_string(repitchRpmBox_->value());
    else
        settings.erase(KeyRepitchTarget);
    session_.SetDesignSettings(PerformanceSettingsKey, settings);
    Refresh();
}

void TPerformanceForm::EngineChosen(int index)
{
    if (index == TableEngine && !ChooseEngineTable()) {
        showingSettings_ = true;
        engineBox_->setCurrentIndex(engineIndex_);
        showingSettings_ = false;
        return;
    }
    engineIndex_ = index;
    tableButton_->setVisible(index == TableEngine);
    if (index != TableEngine) {
        tablePath_.clear();
        tableRows_.clear();
    }
    ControlsChanged();
}

bool TPerformanceForm::ChooseEngineTable()
{
    const QString path = AskFileName(this, FileDialogKind::Open, QStringLiteral("Engine Power Table"), tablePath_,
                                     QStringLiteral("Engine power tables (*.txt *.dat);;All files (*)"));
    if (path.isEmpty())
        return false;
    // The power column in the units the user works in, as tarvex-analyze --units reads it.
    const bool hp = Units() == UnitSystem::US;
    auto rows =
        ReadTableFile(path, hp ? CoherentSIPerUS(Quantity::Power) : 1, QStringLiteral("The engine stays as it was."));
    if (!rows)
        return false;
    tableRows_ = std::move(*rows);
    tablePath_ = path;
    tablePowerUnit_ = hp ? "hp" : "W";
    tableButton_->setToolTip(tablePath_);
    return true;
}

std::optional<std::vector<std::pair<double, double>>>
TPerformanceForm::ReadTableFile(const QString& path, double wattsPerUnit, const QString& consequence)
{
    QString problem;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
    } else if (file.size() > TableFileLimit) {
        problem = QStringLiteral("is larger than 8 MB");
    } else {
        try {
            return ReadEngineTable(file.readAll().toStdString(), wattsPerUnit);
        } catch (const FileFormatError& e) {
            problem = QString::fromUtf8(e.what());
        }
    }
    ShowMessage(this, QStringLiteral("Engine Power Table"),
                QStringLiteral("%1: %2. %3").arg(QDir::toNativeSeparators(path), problem, consequence),
                MessageIcon::Error);
    return std::nullopt;
}

void TPerformanceForm::Refresh()
{
    ready_ = session_.HasResults();
    if (!ready_) {
        sweep_.clear();
        advance_.clear();
        advanceStale_ = false;
        Draw();
        return;
    }
    Compute();
    Draw();
}

void TPerformanceForm::Compute()
{
    const DesignInputs& in = session_.Inputs();
    const DesignResults& r = session_.Results();
    air_ = DesignAir(in.CruiseAltitude);
    blade_ = BladeFromDesign(in, r, DefaultCLmin, clmaxBox_->value(), air_.Density, air_.Viscosity);
    engine_ = Engine{};
    engine_.Kind = engineIndex_ == 1             ? EngineKind::ConstantPower
                   : engineIndex_ == TableEngine ? EngineKind::Table
                                                 : EngineKind::ConstantTorque;
    if (engine_.Kind == EngineKind::Table)
        engine_.Table = tableRows_;
    engine_.RatedPower = in.CruisePower * CoherentSIPerUS(Quantity::Power);
    engine_.RatedRpm = ratedRpmBox_->value();
    engine_.GearRatio = gearBox_->value();
    designSpeed_ = 1.466 * in.CruiseAirspeed * unit_definitions::MetresPerFoot;  // the design's own factor

    numbers_ = {};
    deltaBeta_ = 0;
    const auto aim = static_cast<RepitchAim>(repitchBox_->currentIndex());
    if (aim != RepitchAim::None) {
        // The target is an engine RPM; the blade sees the propeller's.
        const RepitchResult re = Repitch(blade_, air_, {}, engine_, aim == RepitchAim::CruiseRpm ? designSpeed_ : 0,
                                         repitchRpmBox_->value() / engine_.GearRatio);
        numbers_.RepitchFound = re.Found;
        deltaBeta_ = re.Found ? re.DeltaBetaRad : 0;
    }
    numbers_.DeltaBetaDegrees = deltaBeta_ * 180 / Pi;
    const double top = SweepTopSpeed(blade_, air_, {}, engine_, 400, deltaBeta_);
    sweep_ = FullThrottleSweep(blade_, air_, {}, engine_, Spaced(0, top > 0 ? top : designSpeed_, 41), deltaBeta_);
    designPoint_ = AnalyzePoint(blade_, air_, {}, designSpeed_, in.CruiseRPM, deltaBeta_);

    // The curves against advance ratio are worked out when they are first wanted: most
    // changes are made looking at the airspeed tab.
    advance_.clear();
    advanceStale_ = true;

    if (!sweep_.empty() && sweep_.front().Matched) {
        numbers_.StaticThrust = sweep_.front().Point.Thrust;
        numbers_.StaticRpm = sweep_.front().Point.Rpm;
    }
    if (!sweep_.empty() && sweep_.back().Matched) {
        numbers_.TopSpeed = sweep_.back().Point.Airspeed;
        numbers_.TopTipMach = sweep_.back().Point.TipMach;
    }
    for (const MatchedPoint& m : sweep_) {
        if (m.Matched)
            numbers_.OverSpeed = std::max(numbers_.OverSpeed, m.EngineRpm - engine_.RatedRpm);
    }
}

const std::vector<PointResult>& TPerformanceForm::AdvanceSweep() const
{
    if (!advanceStale_)
        return advance_;
    advanceStale_ = false;
    const double rpm = engine_.RatedRpm / engine_.GearRatio;  // the propeller's at the rated point
    const double jZero = ZeroThrustAdvanceRatio(blade_, air_, {}, rpm, 5, deltaBeta_);
    const double nD = rpm / 60 * 2 * blade_.TipRadius;
    advance_.clear();
    const PointResult* previous = nullptr;
    for (double j : Spaced(0, 1.05 * (jZero > 0 ? jZero : 1.5), 41)) {
        advance_.push_back(AnalyzePoint(blade_, air_, {}, j * nD, rpm, deltaBeta_, previous));
        previous = advance_.back().Solved ? &advance_.back() : nullptr;
    }
    return advance_;
}

QString TPerformanceForm::NumbersText() const
{
    if (!ready_)
        return QStringLiteral("Calculate a design first.");
    QString text;
    if (engine_.Kind == EngineKind::Table) {
        text = QStringLiteral("Engine: power table %1, rated %2 RPM")
                   .arg(QFileInfo(tablePath_).fileName(), Number(engine_.RatedRpm, 0));
    } else {
        text = QStringLiteral("Engine: %1 at %2 RPM, %3")
                   .arg(Shown(Quantity::Power, engine_.RatedPower), Number(engine_.RatedRpm, 0),
                        engine_.Kind == EngineKind::ConstantPower ? QStringLiteral("constant power")
                                                                  : QStringLiteral("constant torque"));
    }
    if (engine_.GearRatio != 1)
        text += QStringLiteral(", gear ratio %1").arg(Number(engine_.GearRatio, 3));
    text += QStringLiteral(".\n");
    const QString engineRpm =
        engine_.GearRatio != 1
            ? QStringLiteral(" (engine %1 RPM)").arg(Number(numbers_.StaticRpm * engine_.GearRatio, 0))
            : QString();
    text += QStringLiteral("Static: %1 at %2 RPM%3.   Top speed: %4, helical tip Mach %5%6.")
                .arg(Shown(Quantity::Force, numbers_.StaticThrust), Number(numbers_.StaticRpm, 0), engineRpm,
                     Shown(Quantity::Airspeed, numbers_.TopSpeed), Number(numbers_.TopTipMach, 3),
                     numbers_.TopTipMach > TipMachWarning ? QStringLiteral(" (above 0.85: noise, lost efficiency)")
                                                          : QString());
    if (numbers_.OverSpeed > 0)
        text += QStringLiteral("   Over-speed: %1 RPM beyond the rated RPM.").arg(Number(numbers_.OverSpeed, 0));
    const auto aim = static_cast<RepitchAim>(repitchBox_->currentIndex());
    if (aim != RepitchAim::None) {
        // Behind a gear the target is the engine's RPM, not the propeller's the curves show.
        QString what = aim == RepitchAim::StaticRpm ? QStringLiteral("static") : QStringLiteral("cruise");
        if (engine_.GearRatio != 1)
            what += QStringLiteral(" engine");
        text += numbers_.RepitchFound
                    ? QStringLiteral("\nRe-pitch for %1 RPM %2: every blade angle %3%4 deg.")
                          .arg(what, QString::number(repitchRpmBox_->value()),
                               numbers_.DeltaBetaDegrees >= 0 ? QStringLiteral("+") : QString(),
                               Number(numbers_.DeltaBetaDegrees, 2))
                    : QStringLiteral("\nRe-pitch: no change within 15 degrees gives that %1 RPM.").arg(what);
    }
    if (designPoint_.Solved) {
        const DesignInputs& in = session_.Inputs();
        const auto us = [](Quantity q, double v) { return v * CoherentSIPerUS(q); };
        text += QStringLiteral("\nDesign point (%1, %2 RPM): the design gives %3 at %4; the analysis finds "
                               "%5 at %6.")
                    .arg(Shown(Quantity::Airspeed, us(Quantity::Airspeed, in.CruiseAirspeed)), Number(in.CruiseRPM, 0),
                         Shown(Quantity::Force, us(Quantity::Force, session_.Results().ThrustTotal)),
                         Shown(Quantity::Power, us(Quantity::Power, in.CruisePower)),
                         Shown(Quantity::Force, designPoint_.Thrust), Shown(Quantity::Power, designPoint_.Power));
    }
    return text;
}

QString TPerformanceForm::AirspeedReadout(double shownSpeed) const
{
    const auto shown = [this](const MatchedPoint& m) {
        return FromCoherentSI(Quantity::Airspeed, m.Point.Airspeed, Units());
    };
    const MatchedPoint* best = nullptr;
    for (const MatchedPoint& m : sweep_) {
        if (m.Matched && (!best || std::fabs(shown(m) - shownSpeed) < std::fabs(shown(*best) - shownSpeed)))
            best = &m;
    }
    if (!best)
        return {};
    const PointResult& p = best->Point;
    return QStringLiteral("%1: thrust %2, %3 RPM, %4, torque %5, efficiency %6 %")
        .arg(Shown(Quantity::Airspeed, p.Airspeed), Shown(Quantity::Force, p.Thrust), Number(p.Rpm, 0),
             Shown(Quantity::Power, p.Power), Shown(Quantity::Torque, p.Torque), Number(p.Efficiency * 100, 1));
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

void TPerformanceForm::Draw()
{
    numbersLabel_->setText(NumbersText());
    const UnitSystem units = Units();
    const double designSpeed = ready_ ? FromUS(Quantity::Airspeed, session_.Inputs().CruiseAirspeed, units) : 0;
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
        chart->setTitle(c == 1 && ready_ && engine_.GearRatio != 1 ? QStringLiteral("Propeller RPM")
                                                                   : QString::fromLatin1(AirspeedCurves[c].Title));
        chart->legend()->hide();
        if (!ready_)
            continue;
        std::vector<QPointF> points;
        for (const MatchedPoint& m : sweep_) {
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
        if (designPoint_.Solved)
            marks->append(designSpeed, value(AirspeedCurves[c], designPoint_));
        chart->addSeries(curve);
        chart->addSeries(marks);
        const auto [low, high] = Range(points);
        const Curve& curveOf = AirspeedCurves[c];
        QValueAxis* x = Axis(QStringLiteral("Airspeed, %1").arg(Symbol(Quantity::Airspeed)), 0,
                             points.empty() ? 1 : points.back().x());
        QValueAxis* y =
            Axis(curveOf.What == Quantity::None ? QString::fromLatin1(curveOf.FixedUnit) : Symbol(curveOf.What), low,
                 high * 1.05);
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
    chart->setTitle(QStringLiteral("CT, CP and efficiency at the rated RPM (propeller %1 RPM)")
                        .arg(Number(engine_.RatedRpm / engine_.GearRatio, 0)));
    if (!ready_)
        return;
    const std::vector<PointResult>& advance = AdvanceSweep();
    QValueAxis* x =
        Axis(QStringLiteral("Advance ratio J = V/(nD)"), 0, advance.empty() ? 1 : advance.back().AdvanceRatio);
    QValueAxis* y = Axis(QString(), 0, 1);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double high = 0;
    for (const Curve& c : AdvanceCurves) {
        auto* s = new QLineSeries;
        s->setName(QString::fromLatin1(c.Title));
        for (const PointResult& p : advance) {
            if (p.Solved) {
                s->append(p.AdvanceRatio, c.Value(p));
                high = std::max(high, c.Value(p));
            }
        }
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    y->setRange(0, std::max(0.1, high * 1.05));
    y->applyNiceNumbers();
    if (designPoint_.Solved) {
        auto* marks = new QScatterSeries;
        marks->setName(QStringLiteral("Design point"));
        marks->setMarkerSize(9);
        for (const Curve& c : AdvanceCurves)
            marks->append(designPoint_.AdvanceRatio, c.Value(designPoint_));
        chart->addSeries(marks);
        marks->attachAxis(x);
        marks->attachAxis(y);
    }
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

PerformanceWindowPlace TPerformanceForm::SavedPlace() const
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

bool TPerformanceForm::ExportCsv(const QString& path)
{
    if (!ready_)
        return false;
    const UnitSystem units = Units();
    // Column names carry their units as tarvex-analyze's do, one word each ("Torque_N_m").
    const auto name = [units](const char* column, Quantity q) {
        std::string text = std::string(column) + "_" + UnitSymbol(q, units);
        for (const std::string_view dot : {"\u00b7", " "}) {
            for (std::size_t at; (at = text.find(dot)) != std::string::npos;)
                text.replace(at, dot.size(), "_");
        }
        return text;
    };
    std::ostringstream out;
    out << name("Airspeed", Quantity::Airspeed) << ",RPM,EngineRPM," << name("Thrust", Quantity::Force) << ','
        << name("Torque", Quantity::Torque) << ',' << name("Power", Quantity::Power)
        << ",Efficiency,AdvanceRatio,CT,CP,TipMach\n";
    for (const MatchedPoint& m : sweep_) {
        const PointResult& p = m.Point;
        if (!m.Matched)
            continue;
        out << Exact(FromCoherentSI(Quantity::Airspeed, p.Airspeed, units)) << ',' << Exact(p.Rpm) << ','
            << Exact(m.EngineRpm) << ',' << Exact(FromCoherentSI(Quantity::Force, p.Thrust, units)) << ','
            << Exact(FromCoherentSI(Quantity::Torque, p.Torque, units)) << ','
            << Exact(FromCoherentSI(Quantity::Power, p.Power, units)) << ',' << Exact(p.Efficiency) << ','
            << Exact(p.AdvanceRatio) << ',' << Exact(p.CT) << ',' << Exact(p.CP) << ',' << Exact(p.TipMach) << '\n';
    }
    return WriteFile(path, out.str());
}

bool TPerformanceForm::ExportJsbsim(const QString& path)
{
    if (!ready_)
        return false;
    bool complete = true;
    const std::string airfoil = AirfoilTable[static_cast<std::size_t>(session_.Inputs().Airfoil)].Name;
    const JsbsimPropeller j = JsbsimTables(blade_, air_, {}, engine_.RatedRpm / engine_.GearRatio,
                                           SectionThicknessRatio(airfoil), engine_.GearRatio, deltaBeta_, complete);
    return WriteFile(path, WriteJsbsimPropeller(j));
}

bool TPerformanceForm::ExportQprop(const QString& path)
{
    if (!ready_)
        return false;
    std::vector<std::string> comment = {"Written by Tarvex.", DesignQpropComment(session_.Inputs())};
    const QpropPropeller q =
        DesignAsQprop(session_.Inputs(), session_.Results(), air_, DefaultCLmin, clmaxBox_->value(), deltaBeta_);
    return WriteFile(path, WriteQpropPropeller(q, true, comment));
}

void TPerformanceForm::AskAndExport(const QString& caption, const QString& filter,
                                    bool (TPerformanceForm::*write)(const QString&))
{
    RunHandler([&] {
        QFileDialog dialog(this, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        RunModalWindow(dialog);
        if (dialog.result() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            (this->*write)(dialog.selectedFiles().front());
    });
}
