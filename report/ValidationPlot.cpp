#include "ValidationPlot.h"
#include "Fonts.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tarvex::report {

namespace {

constexpr int Width = 800, Height = 900;
constexpr int Right = 30;

struct Axes {
    QRectF Box;
    NiceScale X, Y;
    QPointF At(double x, double y) const
    {
        return {Box.left() + (x - X.Low) / (X.High - X.Low) * Box.width(),
                Box.bottom() - (y - Y.Low) / (Y.High - Y.Low) * Box.height()};
    }
};

void DrawAxes(QPainter& p, const Axes& a, const QString& yLabel)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(a.Box);
    const QFontMetrics fm(p.font());
    for (int k = 0; k < a.X.Ticks; ++k) {
        const QPointF at = a.At(TickValue(a.X, k), a.Y.Low);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(at, QPointF(at.x(), a.Box.top()));
        p.setPen(Qt::black);
        const QString t = QString::fromStdString(TickText(a.X, k));
        p.drawText(QPointF(at.x() - fm.horizontalAdvance(t) / 2.0, at.y() + fm.height()), t);
    }
    for (int k = 0; k < a.Y.Ticks; ++k) {
        const QPointF at = a.At(a.X.Low, TickValue(a.Y, k));
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(at, QPointF(a.Box.right(), at.y()));
        p.setPen(Qt::black);
        const QString t = QString::fromStdString(TickText(a.Y, k));
        p.drawText(QPointF(at.x() - fm.horizontalAdvance(t) - 6, at.y() + fm.ascent() / 2.0), t);
    }
    p.drawText(QPointF(a.Box.right() - fm.horizontalAdvance("J"), a.Box.bottom() + 2 * fm.height()), "J");
    p.drawText(QPointF(a.Box.left(), a.Box.top() - 6), yLabel);
}

void DrawCurve(QPainter& p, const Axes& a, const std::vector<double>& x, const std::vector<double>& y, QColor colour)
{
    p.setPen(QPen(colour, 2));
    QPainterPath path;
    bool open = false;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (!std::isfinite(y[i])) {
            open = false;
            continue;
        }
        const QPointF at = a.At(x[i], std::clamp(y[i], a.Y.Low, a.Y.High));
        if (open)
            path.lineTo(at);
        else
            path.moveTo(at);
        open = true;
    }
    p.drawPath(path);
}

void DrawMarks(QPainter& p, const Axes& a, const std::vector<double>& x, const std::vector<double>& y, QColor colour)
{
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (std::isfinite(y[i]) && y[i] >= a.Y.Low && y[i] <= a.Y.High)
            p.drawEllipse(a.At(x[i], y[i]), 4, 4);
    }
}

/// The lowest and highest finite values of `curves`, `low` and `high` when none lies beyond.
void Extend(double& low, double& high, std::initializer_list<const std::vector<double>*> curves)
{
    for (const std::vector<double>* v : curves) {
        for (double x : *v) {
            if (std::isfinite(x)) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
    }
}

/// Efficiency past zero thrust means nothing; those points are left out of the line.
std::vector<double> ShownEfficiency(const CoefficientCurves& computed)
{
    std::vector<double> eta = computed.Efficiency;
    for (std::size_t i = 0; i < eta.size(); ++i) {
        if (!(i < computed.CT.size() && computed.CT[i] > 0))
            eta[i] = NAN;
    }
    return eta;
}

}  // namespace

ValidationScales ValidationPlotScales(const CoefficientCurves& measured, const CoefficientCurves& computed)
{
    double jLow = 0, jHigh = 0.1;
    Extend(jLow, jHigh, {&measured.J, &computed.J});
    double cLow = 0, cHigh = 0.01;
    Extend(cLow, cHigh, {&measured.CT, &measured.CP, &computed.CT, &computed.CP});
    double eLow = 0, eHigh = 0;
    Extend(eLow, eHigh, {&measured.Efficiency});
    // An analysed efficiency running away where the power coefficient nears zero would squash
    // the measured points into a sliver; the line is cut at the box above 1 instead.
    for (double eta : ShownEfficiency(computed)) {
        if (std::isfinite(eta))
            eHigh = std::max(eHigh, std::min(eta, 1.0));
    }
    return {LooseScale(jLow, jHigh, 6), LooseScale(cLow, cHigh, 6), LooseScale(eLow, eHigh, 6)};
}

QImage ValidationPlot(const std::string& title, const CoefficientCurves& measured, const CoefficientCurves& computed)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(SansPixelFont(14));
    p.drawText(QRectF(0, 10, Width, 24), Qt::AlignHCenter, QString::fromStdString(title));

    const ValidationScales scales = ValidationPlotScales(measured, computed);
    // The boxes start right of the widest tick label of the face actually drawn with.
    const QFontMetrics fm(p.font());
    int widest = 0;
    for (const NiceScale* s : {&scales.Coefficient, &scales.Efficiency}) {
        for (int k = 0; k < s->Ticks; ++k)
            widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(TickText(*s, k))));
    }
    const int left = std::max(80, widest + 16);
    const Axes coefficients{QRectF(left, 70, Width - left - Right, 430), scales.J, scales.Coefficient};
    const Axes efficiency{QRectF(left, 580, Width - left - Right, 260), scales.J, scales.Efficiency};
    DrawAxes(p, coefficients, "CT (blue), CP (red): measured o, analysis -");
    DrawAxes(p, efficiency, "Efficiency");
    const QColor blue(30, 80, 200), red(200, 40, 40), green(20, 140, 60);
    DrawCurve(p, coefficients, computed.J, computed.CT, blue);
    DrawCurve(p, coefficients, computed.J, computed.CP, red);
    DrawMarks(p, coefficients, measured.J, measured.CT, blue);
    DrawMarks(p, coefficients, measured.J, measured.CP, red);
    DrawCurve(p, efficiency, computed.J, ShownEfficiency(computed), green);
    DrawMarks(p, efficiency, measured.J, measured.Efficiency, green);
    return image;
}

}  // namespace tarvex::report
