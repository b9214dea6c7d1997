#include "ValidationPlot.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace tarvex::report {

namespace {

constexpr int Width = 800, Height = 900;
constexpr int Left = 80, Right = 30;

/// A round step near a fifth of `span`.
double NiceStep(double span)
{
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10 * power;
}

struct Axes {
    QRectF Box;
    double XMax, YMin, YMax;
    QPointF At(double x, double y) const
    {
        return {Box.left() + x / XMax * Box.width(), Box.bottom() - (y - YMin) / (YMax - YMin) * Box.height()};
    }
};

void DrawAxes(QPainter& p, const Axes& a, const QString& yLabel)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(a.Box);
    const QFontMetrics fm(p.font());
    const double xs = NiceStep(a.XMax), ys = NiceStep(a.YMax - a.YMin);
    for (double x = 0; x <= a.XMax + 1e-9; x += xs) {
        const QPointF at = a.At(x, a.YMin);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(at, QPointF(at.x(), a.Box.top()));
        p.setPen(Qt::black);
        const QString t = QString::number(x, 'g', 3);
        p.drawText(QPointF(at.x() - fm.horizontalAdvance(t) / 2.0, at.y() + fm.height()), t);
    }
    for (double y = std::ceil(a.YMin / ys) * ys; y <= a.YMax + 1e-9; y += ys) {
        const QPointF at = a.At(0, y);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(at, QPointF(a.Box.right(), at.y()));
        p.setPen(Qt::black);
        const QString t = QString::number(y, 'g', 3);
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
        const QPointF at = a.At(x[i], std::clamp(y[i], a.YMin, a.YMax));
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
        if (std::isfinite(y[i]) && y[i] >= a.YMin && y[i] <= a.YMax)
            p.drawEllipse(a.At(x[i], y[i]), 4, 4);
    }
}

double Largest(const std::vector<double>& a, const std::vector<double>& b)
{
    double m = 0;
    for (const std::vector<double>* v : {&a, &b}) {
        for (double x : *v) {
            if (std::isfinite(x))
                m = std::max(m, x);
        }
    }
    return m;
}

}  // namespace

QImage ValidationPlot(const std::string& title, const CoefficientCurves& measured, const CoefficientCurves& computed)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    p.setFont(font);
    p.drawText(QRectF(0, 10, Width, 24), Qt::AlignHCenter, QString::fromStdString(title));

    const double xMax = std::max(Largest(measured.J, computed.J), 0.1) * 1.05;
    const double cMax = std::max({Largest(measured.CT, computed.CT), Largest(measured.CP, computed.CP), 0.01}) * 1.1;
    const Axes coefficients{QRectF(Left, 70, Width - Left - Right, 430), xMax, 0, cMax};
    const Axes efficiency{QRectF(Left, 580, Width - Left - Right, 260), xMax, 0, 1};
    DrawAxes(p, coefficients, "CT (blue), CP (red): measured o, analysis -");
    DrawAxes(p, efficiency, "Efficiency");
    const QColor blue(30, 80, 200), red(200, 40, 40), green(20, 140, 60);
    DrawCurve(p, coefficients, computed.J, computed.CT, blue);
    DrawCurve(p, coefficients, computed.J, computed.CP, red);
    DrawMarks(p, coefficients, measured.J, measured.CT, blue);
    DrawMarks(p, coefficients, measured.J, measured.CP, red);
    std::vector<double> eta = computed.Efficiency;
    for (std::size_t i = 0; i < eta.size() && i < computed.CT.size(); ++i) {
        if (!(computed.CT[i] > 0))
            eta[i] = NAN;  // past zero thrust the efficiency means nothing
    }
    DrawCurve(p, efficiency, computed.J, eta, green);
    DrawMarks(p, efficiency, measured.J, measured.Efficiency, green);
    return image;
}

}  // namespace tarvex::report
