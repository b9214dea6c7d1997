#include "PerformanceForm.h"

#include "AirfoilData.h"
#include "AtomicFile.h"
#include "DesignSession.h"
#include "Exports.h"
#include "MessageSeam.h"
#include "PropFiles.h"
#include "SettingsFile.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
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
#include <cmath>
#include <cstdio>
#include <sstream>

using namespace tarvex;
using namespace tarvex::analysis;

namespace {

constexpr double MetresPerSecondPerMph = 0.44704;
constexpr double NewtonsPerPound = 4.4482216152605;
constexpr double WattsPerHp = 745.69987158227022;
/// Above this helical tip Mach number a propeller grows loud and loses efficiency.
constexpr double TipMachWarning = 0.85;

QString Number(double v, int decimals) { return QString::number(v, 'f', decimals); }

/// One curve's values against airspeed (mph) or advance ratio.
struct Curve {
    const char* Title;
    const char* Unit;
    double (*Value)(const PointResult&);
};

const Curve AirspeedCurves[] = {
    {"Thrust", "lb", [](const PointResult& p) { return p.Thrust / NewtonsPerPound; }},
    {"RPM", "RPM", [](const PointResult& p) { return p.Rpm; }},
    {"Shaft power", "hp", [](const PointResult& p) { return p.Power / WattsPerHp; }},
    {"Efficiency", "%", [](const PointResult& p) { return p.Efficiency * 100; }},
};

const Curve AdvanceCurves[] = {
    {"CT", "", [](const PointResult& p) { return p.CT; }},
    {"CP", "", [](const PointResult& p) { return p.CP; }},
    {"Efficiency", "", [](const PointResult& p) { return p.Efficiency; }},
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
            // A new design brings its own rated RPM: the cruise RPM it was designed for.
            const QSignalBlocker block(ratedRpmBox_);
            ratedRpmBox_->setValue(static_cast<int>(std::lround(session_.Inputs().CruiseRPM)));
            Refresh();
        });
    });
    if (session_.HasResults())
        Refresh();
}

TPerformanceForm::~TPerformanceForm() = default;

void TPerformanceForm::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* settings = new QHBoxLayout;
    engineBox_ = new QComboBox;
    engineBox_->addItems({QStringLiteral("Constant torque (piston)"), QStringLiteral("Constant power")});
    engineBox_->setToolTip(QStringLiteral("Full-throttle power against RPM"));
    ratedRpmBox_ = new QSpinBox;
    ratedRpmBox_->setRange(500, 10000);
    ratedRpmBox_->setSingleStep(50);
    ratedRpmBox_->setValue(2700);
    clmaxBox_ = new QDoubleSpinBox;
    clmaxBox_->setRange(0.6, 2.5);
    clmaxBox_->setSingleStep(0.05);
    clmaxBox_->setValue(DefaultCLmax);
    repitchCheck_ = new QCheckBox(QStringLiteral("Re-pitch for static RPM"));
    repitchRpmBox_ = new QSpinBox;
    repitchRpmBox_->setRange(500, 10000);
    repitchRpmBox_->setSingleStep(50);
    repitchRpmBox_->setValue(2300);
    repitchRpmBox_->setEnabled(false);
    settings->addWidget(new QLabel(QStringLiteral("Engine")));
    settings->addWidget(engineBox_);
    settings->addWidget(new QLabel(QStringLiteral("Rated RPM")));
    settings->addWidget(ratedRpmBox_);
    settings->addWidget(new QLabel(QStringLiteral("CLmax")));
    settings->addWidget(clmaxBox_);
    settings->addWidget(repitchCheck_);
    settings->addWidget(repitchRpmBox_);
    settings->addStretch();
    layout->addLayout(settings);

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

    const auto refresh = [this] { RunHandler([this] { Refresh(); }); };
    connect(engineBox_, &QComboBox::currentIndexChanged, this, refresh);
    connect(ratedRpmBox_, &QSpinBox::valueChanged, this, refresh);
    connect(clmaxBox_, &QDoubleSpinBox::valueChanged, this, refresh);
    connect(repitchRpmBox_, &QSpinBox::valueChanged, this, refresh);
    connect(repitchCheck_, &QCheckBox::toggled, this, [this, refresh](bool on) {
        repitchRpmBox_->setEnabled(on);
        refresh();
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

void TPerformanceForm::Refresh()
{
    ready_ = session_.HasResults();
    if (!ready_) {
        sweep_.clear();
        advance_.clear();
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
    engine_.Kind = engineBox_->currentIndex() == 1 ? EngineKind::ConstantPower : EngineKind::ConstantTorque;
    engine_.RatedPower = in.CruisePower * WattsPerHp;
    engine_.RatedRpm = ratedRpmBox_->value();
    designSpeed_ = 1.466 * in.CruiseAirspeed * 0.3048;  // the design's own factor

    numbers_ = {};
    deltaBeta_ = 0;
    if (repitchCheck_->isChecked()) {
        const RepitchResult re = Repitch(blade_, air_, {}, engine_, 0, repitchRpmBox_->value());
        numbers_.RepitchFound = re.Found;
        deltaBeta_ = re.Found ? re.DeltaBetaRad : 0;
    }
    numbers_.DeltaBetaDegrees = deltaBeta_ * 180 / 3.141592653589793;
    const double top = SweepTopSpeed(blade_, air_, {}, engine_, 400, deltaBeta_);
    sweep_ = FullThrottleSweep(blade_, air_, {}, engine_, Spaced(0, top > 0 ? top : designSpeed_, 41), deltaBeta_);
    designPoint_ = AnalyzePoint(blade_, air_, {}, designSpeed_, in.CruiseRPM, deltaBeta_);

    const double rpm = engine_.RatedRpm;
    const double jZero = ZeroThrustAdvanceRatio(blade_, air_, {}, rpm, 5, deltaBeta_);
    const double nD = rpm / 60 * 2 * blade_.TipRadius;
    advance_.clear();
    const PointResult* previous = nullptr;
    for (double j : Spaced(0, 1.05 * (jZero > 0 ? jZero : 1.5), 41)) {
        advance_.push_back(AnalyzePoint(blade_, air_, {}, j * nD, rpm, deltaBeta_, previous));
        previous = advance_.back().Solved ? &advance_.back() : nullptr;
    }

    if (!sweep_.empty() && sweep_.front().Matched) {
        numbers_.StaticThrust = sweep_.front().Point.Thrust / NewtonsPerPound;
        numbers_.StaticRpm = sweep_.front().Point.Rpm;
    }
    if (!sweep_.empty() && sweep_.back().Matched) {
        numbers_.TopSpeed = sweep_.back().Point.Airspeed / MetresPerSecondPerMph;
        numbers_.TopTipMach = sweep_.back().Point.TipMach;
    }
    for (const MatchedPoint& m : sweep_) {
        if (m.Matched)
            numbers_.OverSpeed = std::max(numbers_.OverSpeed, m.Point.Rpm - engine_.RatedRpm);
    }
}

QString TPerformanceForm::NumbersText() const
{
    if (!ready_)
        return QStringLiteral("Calculate a design first.");
    QString text =
        QStringLiteral("Static: %1 lb at %2 RPM.   Top speed: %3 mph, helical tip Mach %4%5.")
            .arg(Number(numbers_.StaticThrust, 1), Number(numbers_.StaticRpm, 0), Number(numbers_.TopSpeed, 1),
                 Number(numbers_.TopTipMach, 3),
                 numbers_.TopTipMach > TipMachWarning ? QStringLiteral(" (above 0.85: noise, lost efficiency)")
                                                      : QString());
    if (numbers_.OverSpeed > 0)
        text += QStringLiteral("   Over-speed: %1 RPM beyond the rated RPM.").arg(Number(numbers_.OverSpeed, 0));
    if (repitchCheck_->isChecked()) {
        text += numbers_.RepitchFound
                    ? QStringLiteral("   Re-pitch: every blade angle %1%2 deg.")
                          .arg(numbers_.DeltaBetaDegrees >= 0 ? QStringLiteral("+") : QString(),
                               Number(numbers_.DeltaBetaDegrees, 2))
                    : QStringLiteral("   Re-pitch: no change within 15 degrees gives that static RPM.");
    }
    if (designPoint_.Solved) {
        text += QStringLiteral("\nDesign point (%1 mph, %2 RPM): the design gives %3 lb at %4 hp; the analysis finds "
                               "%5 lb at %6 hp.")
                    .arg(Number(session_.Inputs().CruiseAirspeed, 0), Number(session_.Inputs().CruiseRPM, 0),
                         Number(session_.Results().ThrustTotal, 1), Number(session_.Inputs().CruisePower, 1),
                         Number(designPoint_.Thrust / NewtonsPerPound, 1), Number(designPoint_.Power / WattsPerHp, 1));
    }
    return text;
}

QString TPerformanceForm::AirspeedReadout(double mph) const
{
    const MatchedPoint* best = nullptr;
    for (const MatchedPoint& m : sweep_) {
        if (m.Matched && (!best || std::fabs(m.Point.Airspeed / MetresPerSecondPerMph - mph) <
                                       std::fabs(best->Point.Airspeed / MetresPerSecondPerMph - mph)))
            best = &m;
    }
    if (!best)
        return {};
    const PointResult& p = best->Point;
    return QStringLiteral("%1 mph: thrust %2 lb, %3 RPM, %4 hp, efficiency %5 %")
        .arg(Number(p.Airspeed / MetresPerSecondPerMph, 1), Number(p.Thrust / NewtonsPerPound, 1), Number(p.Rpm, 0),
             Number(p.Power / WattsPerHp, 1), Number(p.Efficiency * 100, 1));
}

QString TPerformanceForm::AdvanceReadout(double j) const
{
    const PointResult* best = nullptr;
    for (const PointResult& p : advance_) {
        if (p.Solved && (!best || std::fabs(p.AdvanceRatio - j) < std::fabs(best->AdvanceRatio - j)))
            best = &p;
    }
    if (!best)
        return {};
    return QStringLiteral("J %1: CT %2, CP %3, efficiency %4")
        .arg(Number(best->AdvanceRatio, 3), Number(best->CT, 4), Number(best->CP, 4), Number(best->Efficiency, 3));
}

void TPerformanceForm::Draw()
{
    numbersLabel_->setText(NumbersText());
    const double designMph = ready_ ? session_.Inputs().CruiseAirspeed : 0;
    for (std::size_t c = 0; c < airspeedViews_.size(); ++c) {
        QChart* chart = airspeedViews_[c]->chart();
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis);  // hands the axis back to us
            delete axis;
        }
        chart->setTitle(QString::fromLatin1(AirspeedCurves[c].Title));
        chart->legend()->hide();
        if (!ready_)
            continue;
        std::vector<QPointF> points;
        for (const MatchedPoint& m : sweep_) {
            if (m.Matched)
                points.emplace_back(m.Point.Airspeed / MetresPerSecondPerMph, AirspeedCurves[c].Value(m.Point));
        }
        auto* curve = new QLineSeries;
        for (const QPointF& p : points)
            curve->append(p);
        auto* marks = new QScatterSeries;
        marks->setMarkerSize(9);
        if (!points.empty())
            marks->append(points.front());  // static
        if (designPoint_.Solved)
            marks->append(designMph, AirspeedCurves[c].Value(designPoint_));
        chart->addSeries(curve);
        chart->addSeries(marks);
        const auto [low, high] = Range(points);
        QValueAxis* x = Axis(QStringLiteral("Airspeed, mph"), 0, points.empty() ? 1 : points.back().x());
        QValueAxis* y = Axis(QString::fromLatin1(AirspeedCurves[c].Unit), low, high * 1.05);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(curve), static_cast<QAbstractSeries*>(marks)}) {
            s->attachAxis(x);
            s->attachAxis(y);
        }
    }
    QChart* chart = advanceView_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(QStringLiteral("CT, CP and efficiency at the rated RPM"));
    if (!ready_)
        return;
    QValueAxis* x =
        Axis(QStringLiteral("Advance ratio J = V/(nD)"), 0, advance_.empty() ? 1 : advance_.back().AdvanceRatio);
    QValueAxis* y = Axis(QString(), 0, 1);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double high = 0;
    for (const Curve& c : AdvanceCurves) {
        auto* s = new QLineSeries;
        s->setName(QString::fromLatin1(c.Title));
        for (const PointResult& p : advance_) {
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
    std::ostringstream out;
    out << "Airspeed_mph,RPM,Thrust_lb,Torque_ft_lb,Power_hp,Efficiency,AdvanceRatio,CT,CP,TipMach\n";
    for (const MatchedPoint& m : sweep_) {
        const PointResult& p = m.Point;
        if (!m.Matched)
            continue;
        char row[256];
        std::snprintf(row, sizeof row, "%.6g,%.6g,%.6g,%.6g,%.6g,%.6g,%.6g,%.6g,%.6g,%.6g\n",
                      p.Airspeed / MetresPerSecondPerMph, p.Rpm, p.Thrust / NewtonsPerPound,
                      p.Torque / 1.3558179483314004, p.Power / WattsPerHp, p.Efficiency, p.AdvanceRatio, p.CT, p.CP,
                      p.TipMach);
        out << row;
    }
    return WriteFile(path, out.str());
}

bool TPerformanceForm::ExportJsbsim(const QString& path)
{
    if (!ready_)
        return false;
    bool complete = true;
    const std::string airfoil = AirfoilTable[static_cast<std::size_t>(session_.Inputs().Airfoil)].Name;
    const JsbsimPropeller j =
        JsbsimTables(blade_, air_, {}, engine_.RatedRpm, SectionThicknessRatio(airfoil), 1, deltaBeta_, complete);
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
