#include "PerformanceCharts.h"

#include "ChartAxis.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>

#include <algorithm>

using namespace tarvex;
using namespace tarvex::analysis;

namespace {

/// One curve's values against airspeed or advance ratio, from a point in coherent SI units.
struct Curve {
    const char* Title;
    Quantity What;  ///< None: shown as it is, in FixedUnit
    const char* FixedUnit;
    double (*Value)(const PointResult&);
};

const Curve AirspeedCurves[AirspeedChartCount] = {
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

void Clear(QChart& chart)
{
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);  // hands the axis back to us
        delete axis;
    }
}

QString Symbol(Quantity q, UnitSystem units) { return QString::fromUtf8(UnitSymbol(q, units)); }

}  // namespace

void DrawAirspeedChart(QChart& chart, int index, const PerformanceStudy* study, UnitSystem units)
{
    Clear(chart);
    const Curve& c = AirspeedCurves[index];
    chart.setTitle(index == 1 && study && study->Motor.GearRatio != 1 ? QStringLiteral("Propeller RPM")
                                                                      : QString::fromLatin1(c.Title));
    chart.legend()->hide();
    if (!study)
        return;
    const auto value = [&](const PointResult& p) {
        return c.What == Quantity::None ? c.Value(p) : FromCoherentSI(c.What, c.Value(p), units);
    };
    std::vector<QPointF> points;
    for (const MatchedPoint& m : study->Points) {
        if (m.Matched)
            points.emplace_back(FromCoherentSI(Quantity::Airspeed, m.Point.Airspeed, units), value(m.Point));
    }
    auto* curve = new QLineSeries;
    for (const QPointF& p : points)
        curve->append(p);
    auto* marks = new QScatterSeries;
    marks->setMarkerSize(9);
    if (!points.empty())
        marks->append(points.front());  // static
    if (study->DesignPoint.Solved)
        marks->append(FromCoherentSI(Quantity::Airspeed, study->DesignSpeed, units), value(study->DesignPoint));
    chart.addSeries(curve);
    chart.addSeries(marks);
    Span span;
    for (const QPointF& p : points)
        span.Take(p);
    for (const QPointF& p : marks->points())
        span.Take(p);
    QCategoryAxis* x =
        Axis(QStringLiteral("Airspeed, %1").arg(Symbol(Quantity::Airspeed, units)), span.XLow, span.XHigh);
    QCategoryAxis* y = Axis(c.What == Quantity::None ? QString::fromLatin1(c.FixedUnit) : Symbol(c.What, units),
                            span.YLow, span.YHigh);
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(curve), static_cast<QAbstractSeries*>(marks)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

void DrawAdvanceChart(QChart& chart, const PerformanceStudy* study, const std::vector<PointResult>& advance)
{
    Clear(chart);
    const double propRpm = study ? study->ReferencePropRpm() : 0;
    chart.setTitle(QStringLiteral("CT, CP and efficiency at the rated RPM (propeller %1 RPM); dots: the design point")
                       .arg(QString::number(propRpm, 'f', 0)));
    if (!study)
        return;
    QCategoryAxis* x = new QCategoryAxis;
    x->setTitleText(QStringLiteral("Advance ratio J = V/(nD)"));
    QCategoryAxis* y = new QCategoryAxis;
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    Span span;
    for (const Curve& c : AdvanceCurves) {
        auto* s = new QLineSeries;
        s->setName(QString::fromLatin1(c.Title));
        for (const PointResult& p : advance) {
            if (p.Solved)
                s->append(p.AdvanceRatio, c.Value(p));
        }
        chart.addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
        for (const QPointF& p : s->points())
            span.Take(p);
        if (!study->DesignPoint.Solved)
            continue;
        // Each curve's design point in the curve's own colour; the line's legend entry names both.
        auto* mark = new QScatterSeries;
        mark->setMarkerSize(9);
        mark->setColor(s->color());
        mark->setBorderColor(s->color());
        mark->append(study->DesignPoint.AdvanceRatio, c.Value(study->DesignPoint));
        span.Take(mark->points().front());
        chart.addSeries(mark);
        mark->attachAxis(x);
        mark->attachAxis(y);
        for (QLegendMarker* entry : chart.legend()->markers(mark))
            entry->setVisible(false);
    }
    SetNiceRange(*x, span.XLow, span.XHigh);
    SetNiceRange(*y, span.YLow, std::max(0.1, span.YHigh));
    chart.legend()->show();
}
