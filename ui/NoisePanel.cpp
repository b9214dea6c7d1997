#include "NoisePanel.h"

#include "ChartAxis.h"
#include "InputRanges.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace tarvex;
using acoustics::NoiseSettings;
using analysis::ShownRange;
using analysis::TypedInRange;
using acoustics::NoiseStudyResult;
using acoustics::ToneOutcome;

namespace {

/// A length or airspeed in SI units as the user types it.
double Shown(Quantity q, double si, UnitSystem units) { return FromCoherentSI(q, si, units); }

/// A value a box shows, in SI units. A box holds its range (ShownRange): only the last bits of
/// the conversion can fall outside it.
double Typed(Quantity q, double shown, UnitSystem units, const analysis::ValueRange& range)
{
    return TypedInRange(q, shown, units, range).value_or(std::clamp(ToCoherentSI(q, shown, units), range.Low, range.High));
}

/// Every box shows one decimal: a tenth of a foot, metre, mph or km/h, a tenth of a degree.
constexpr int BoxDecimals = 1;

QDoubleSpinBox* NumberBox()
{
    auto* box = new QDoubleSpinBox;
    box->setDecimals(BoxDecimals);
    box->setKeyboardTracking(false);
    return box;
}

QWidget* WithUnit(QWidget* box, QLabel* unit)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(unit);
    layout->addStretch();
    return row;
}

}  // namespace

TNoisePanel::TNoisePanel(QWidget* parent) : QWidget(parent)
{
    distance_ = NumberBox();
    angle_ = NumberBox();
    overflight_ = new QCheckBox(QStringLiteral("Overflight at full throttle"));
    height_ = NumberBox();
    overflightSpeed_ = NumberBox();
    overflightSpeed_->setSpecialValueText(QStringLiteral("level flight"));
    overflightSpeed_->setToolTip(QStringLiteral("0: the airspeed of level flight at full throttle"));
    angle_->setToolTip(QStringLiteral("Angle between the direction of flight and the line from the hub to the observer"));
    harmonics_ = new QSpinBox;
    harmonics_->setRange(static_cast<int>(analysis::HarmonicsRange.Low), static_cast<int>(analysis::HarmonicsRange.High));
    harmonics_->setKeyboardTracking(false);
    distanceUnit_ = new QLabel;
    heightUnit_ = new QLabel;
    speedUnit_ = new QLabel;

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Observer distance"), WithUnit(distance_, distanceUnit_));
    form->addRow(QStringLiteral("Angle from ahead"),
                 WithUnit(angle_, new QLabel(QStringLiteral("deg"))));
    form->addRow(QStringLiteral("Harmonics"), harmonics_);
    form->addRow(overflight_);
    form->addRow(QStringLiteral("Overflight height"), WithUnit(height_, heightUnit_));
    form->addRow(QStringLiteral("Overflight airspeed"), WithUnit(overflightSpeed_, speedUnit_));

    summary_ = new QLabel;
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setWordWrap(true);
    overflightLevel_ = new QLabel;
    overflightLevel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    overflightLevel_->setWordWrap(true);
    chart_ = new QChartView(new QChart);
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(300, 180);
    chart_->setFocusPolicy(Qt::NoFocus);  // a picture of the numbers printed above it

    // The settings and the levels beside the chart, not above it: stacked, they made the
    // Performance window taller than a screen scaled to 200 % holds.
    auto* numbers = new QVBoxLayout;
    numbers->addLayout(form);
    numbers->addWidget(summary_);
    numbers->addWidget(overflightLevel_);
    numbers->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(numbers);
    layout->addWidget(chart_, 1);

    SetSettings(NoiseSettings{}, UnitSystem::US);
    for (QDoubleSpinBox* box : {distance_, angle_, height_, overflightSpeed_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TNoisePanel::settingsChanged);
    connect(harmonics_, &QSpinBox::valueChanged, this, &TNoisePanel::settingsChanged);
    connect(overflight_, &QCheckBox::toggled, this, [this](bool on) {
        height_->setEnabled(on);
        overflightSpeed_->setEnabled(on);
        emit settingsChanged();
    });
    ShowNothing(QString());
}

NoiseSettings TNoisePanel::Settings() const
{
    NoiseSettings s;
    s.ObserverDistance = Typed(Quantity::Length, distance_->value(), units_, analysis::ObserverDistanceRange);
    s.ObserverAngleDeg = angle_->value();
    s.Overflight = overflight_->isChecked();
    s.OverflightHeight = Typed(Quantity::Length, height_->value(), units_, analysis::OverflightHeightRange);
    s.OverflightAirspeed = Typed(Quantity::Airspeed, overflightSpeed_->value(), units_, analysis::AirspeedRange);
    s.Harmonics = harmonics_->value();
    return s;
}

void TNoisePanel::SetSettings(const NoiseSettings& s, UnitSystem units)
{
    const QSignalBlocker b1(distance_), b2(angle_), b3(overflight_), b4(height_), b5(overflightSpeed_), b6(harmonics_);
    units_ = units;
    ShowUnits();
    distance_->setValue(Shown(Quantity::Length, s.ObserverDistance, units));
    angle_->setValue(s.ObserverAngleDeg);
    overflight_->setChecked(s.Overflight);
    height_->setEnabled(s.Overflight);
    overflightSpeed_->setEnabled(s.Overflight);
    height_->setValue(Shown(Quantity::Length, s.OverflightHeight, units));
    overflightSpeed_->setValue(Shown(Quantity::Airspeed, s.OverflightAirspeed, units));
    harmonics_->setValue(s.Harmonics);
}

void TNoisePanel::SetUnits(UnitSystem units)
{
    if (units != units_)
        SetSettings(Settings(), units);
}

void TNoisePanel::ShowUnits()
{
    // The ranges the design file keeps each value in, in the units shown.
    const auto range = [this](QDoubleSpinBox* box, Quantity q, const analysis::ValueRange& r) {
        const analysis::ValueRange shown = ShownRange(q, r, units_, BoxDecimals);
        box->setRange(shown.Low, shown.High);
    };
    range(distance_, Quantity::Length, analysis::ObserverDistanceRange);
    range(angle_, Quantity::None, analysis::ObserverAngleRange);
    range(height_, Quantity::Length, analysis::OverflightHeightRange);
    range(overflightSpeed_, Quantity::Airspeed, analysis::AirspeedRange);
    distanceUnit_->setText(QString::fromUtf8(UnitSymbol(Quantity::Length, units_)));
    heightUnit_->setText(QString::fromUtf8(UnitSymbol(Quantity::Length, units_)));
    speedUnit_->setText(QString::fromUtf8(UnitSymbol(Quantity::Airspeed, units_)));
}

void TNoisePanel::ShowResult(const NoiseStudyResult& r)
{
    const acoustics::ToneResult& t = r.AtObserver;
    if (t.Outcome != ToneOutcome::Success) {
        ShowNothing(QString::fromUtf8(acoustics::ToneOutcomeMessage(t.Outcome)));
        return;
    }
    summary_->setText(QStringLiteral("Overall %1 dB, A-weighted %2 dB(A); helical tip Mach number %3")
                          .arg(t.Level, 0, 'f', 1)
                          .arg(t.LevelA, 0, 'f', 1)
                          .arg(t.HelicalTipMach, 0, 'f', 3));
    if (!r.HaveOverflight)
        overflightLevel_->setText(QStringLiteral("Overflight: not worked out"));
    else if (r.Overflight.Outcome != ToneOutcome::Success)
        overflightLevel_->setText(QStringLiteral("Overflight: ") +
                                  QString::fromUtf8(acoustics::ToneOutcomeMessage(r.Overflight.Outcome)));
    else
        overflightLevel_->setText(
            QStringLiteral("Overflight %1 %2 high at %3 %4, full throttle (%5 RPM): loudest %6 dB(A) on the ground")
                .arg(Shown(Quantity::Length, Settings().OverflightHeight, units_), 0, 'f',
                     units_ == UnitSystem::US ? 0 : 1)
                .arg(QString::fromUtf8(UnitSymbol(Quantity::Length, units_)))
                .arg(Shown(Quantity::Airspeed, r.OverflightAirspeed, units_), 0, 'f', 1)
                .arg(QString::fromUtf8(UnitSymbol(Quantity::Airspeed, units_)))
                .arg(r.OverflightPoint.Point.Rpm, 0, 'f', 0)
                .arg(r.Overflight.LevelA, 0, 'f', 1));

    QChart* chart = chart_->chart();
    chart->removeAllSeries();
    // A removed axis is handed back to the caller, which owns it from then on.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* level = new QBarSet(QStringLiteral("Level, dB"));
    auto* weighted = new QBarSet(QStringLiteral("A-weighted, dB(A)"));
    QStringList categories;
    double top = 0, bottom = 1e9;
    for (const acoustics::ToneHarmonic& h : t.Harmonics) {
        *level << h.Level;
        *weighted << h.LevelA;
        categories << QString::number(h.Number);
        top = std::max({top, h.Level, h.LevelA});
        bottom = std::min({bottom, h.Level, h.LevelA});
    }
    auto* series = new QBarSeries;
    series->append(level);
    series->append(weighted);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    // Short, to fit along the axis of the chart at its smallest, beside the settings.
    x->setTitleText(QStringLiteral("Harmonic (blade passage %1 Hz)")
                        .arg(t.Harmonics.front().FrequencyHz, 0, 'f', 1));
    auto* y = new QCategoryAxis;
    // Bars from a round level below the quietest tone shown, so that their heights compare.
    const double low = std::floor(std::max(bottom, top - 80) / 10) * 10, high = std::ceil((top + 1) / 10) * 10;
    SetNiceRange(*y, low, high, 9);
    // A title along the axis is cut to the plot's height, which is small in a short window or at
    // a large scale: the axis says "dB", the chart's title what they are relative to.
    y->setTitleText(QStringLiteral("dB"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->setTitle(QStringLiteral("Tones %1 %2 from the hub, %3 deg from ahead, dB re 20 µPa")
                        .arg(distance_->value(), 0, 'f', distance_->decimals())
                        .arg(distanceUnit_->text())
                        .arg(angle_->value(), 0, 'f', 1));
}

void TNoisePanel::ShowNothing(const QString& reason)
{
    summary_->setText(reason);
    overflightLevel_->clear();
    QChart* chart = chart_->chart();
    chart->removeAllSeries();
    // A removed axis is handed back to the caller, which owns it from then on.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(QString());
}

QString TNoisePanel::SummaryText() const { return summary_->text(); }
QString TNoisePanel::OverflightText() const { return overflightLevel_->text(); }
