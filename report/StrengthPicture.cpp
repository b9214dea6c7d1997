#include "StrengthPicture.h"

#include "StrengthTable.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarvex::report {

namespace {

const QColor TensionColour{200, 40, 40};
const QColor CompressionColour{20, 90, 210};
const QColor FactorColour{20, 140, 60};

}  // namespace

StrengthScales StrengthPictureScales(const structure::StrengthReport& report, int caseIndex, UnitSystem units)
{
    const structure::CaseStrength& c = report.Cases.at(static_cast<std::size_t>(caseIndex));
    const auto stress = [&](double pa) { return FromCoherentSI(Quantity::Stress, pa, units); };
    double top = std::max(stress(report.Wood.TensionParallel), stress(report.Wood.CompressionParallel));
    double bottom = 0;
    for (const structure::StationStress& s : c.Stations) {
        top = std::max({top, stress(s.MaxTension), stress(s.MaxCompression)});
        bottom = std::min({bottom, stress(s.MaxTension), stress(s.MaxCompression)});
    }
    const auto length = [&](double m) { return FromCoherentSI(Quantity::ShortLength, m, units); };
    return {LooseScale(length(report.Blade.Stations.front().Radius), length(report.Blade.Stations.back().Radius), 5),
            LooseScale(bottom, top, 5), LooseScale(0, StrengthPictureMaxFactor, 6)};
}

QRectF StrengthPlotFrame(const QRectF& area, const QFontMetricsF& metrics)
{
    const double line = metrics.height();
    // Below the frame: the gap to the radius labels, their line, the title's line under it and
    // a little more so that the title's descenders stay clear of the picture's edge.
    const double below = StrengthTickGap + 2 * line + metrics.descent();
    return area.adjusted(metrics.horizontalAdvance(QStringLiteral("000000")) + 8, 2 * line,
                         -metrics.horizontalAdvance(QStringLiteral("00.0")) - 12, -below);
}

QString StrengthPictureHeading(UnitSystem units)
{
    return QStringLiteral("Stress (%1): tension, compression; safety factor (right)")
        .arg(QString::fromUtf8(UnitSymbol(Quantity::Stress, units)));
}

QFont StrengthPictureFont(const QFont& given, const QRectF& area, QPaintDevice* device, const QString& heading)
{
    QFont font = given;
    // A tenth smaller each step: a few steps at most from any font a window or printer gives.
    for (int step = 0; step < 40; ++step) {
        const QFontMetricsF metrics(font, device);
        const QRectF frame = StrengthPlotFrame(area, metrics);
        if ((frame.width() >= area.width() / 2 && frame.height() >= area.height() / 2 &&
             metrics.horizontalAdvance(heading) <= area.width()) ||
            metrics.height() * 0.9 < StrengthSmallestLine)
            break;
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * 0.9))));
        else
            font.setPointSizeF(font.pointSizeF() * 0.9);
    }
    return font;
}

void DrawStrengthPicture(QPainter& painter, const QRectF& area, const structure::StrengthReport& report, int caseIndex,
                         UnitSystem units)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    if (caseIndex < 0 || caseIndex >= static_cast<int>(report.Cases.size()) ||
        !report.Cases[static_cast<std::size_t>(caseIndex)].Case.Found || report.Blade.Stations.size() < 2) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No stresses to show"));
        painter.restore();
        return;
    }
    const structure::CaseStrength& c = report.Cases[static_cast<std::size_t>(caseIndex)];
    const std::vector<structure::BeamStation>& st = report.Blade.Stations;
    // Measured on the device drawn on: a printer or a scaled screen sets its own font size.
    const QString heading = StrengthPictureHeading(units);
    painter.setFont(StrengthPictureFont(painter.font(), area, painter.device(), heading));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    const QRectF plot = StrengthPlotFrame(area, metrics);
    if (plot.width() < 20 || plot.height() < 20) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Too small to show the stresses"));
        painter.restore();
        return;
    }
    const auto stress = [&](double pa) { return FromCoherentSI(Quantity::Stress, pa, units); };
    const auto length = [&](double m) { return FromCoherentSI(Quantity::ShortLength, m, units); };
    const StrengthScales scales = StrengthPictureScales(report, caseIndex, units);
    const NiceScale& rs = scales.Radius;
    const NiceScale& ss = scales.Stress;
    const NiceScale& fs = scales.Factor;
    const auto x = [&](double r) { return plot.left() + plot.width() * (length(r) - rs.Low) / (rs.High - rs.Low); };
    const auto yStress = [&](double v) { return plot.bottom() - plot.height() * (v - ss.Low) / (ss.High - ss.Low); };
    const auto yFactor = [&](double f) {
        return plot.bottom() - plot.height() * (std::min(f, fs.High) - fs.Low) / (fs.High - fs.Low);
    };

    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(plot);
    // Scales: stress at the left, safety factor at the right, radius below.
    for (int k = 0; k < ss.Ticks; ++k) {
        const double y = yStress(TickValue(ss, k));
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 6, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(TickText(ss, k)));
    }
    for (int k = 0; k < fs.Ticks; ++k) {
        const double y = yFactor(TickValue(fs, k));
        painter.drawLine(QPointF(plot.right(), y), QPointF(plot.right() + 4, y));
        painter.drawText(QRectF(plot.right() + 6, y - line / 2, area.right() - plot.right() - 6, line),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(TickText(fs, k)));
    }
    for (int k = 0; k < rs.Ticks; ++k) {
        const double px = plot.left() + plot.width() * (TickValue(rs, k) - rs.Low) / (rs.High - rs.Low);
        painter.drawLine(QPointF(px, plot.bottom()), QPointF(px, plot.bottom() + 3));
        painter.drawText(QRectF(px - 40, plot.bottom() + StrengthTickGap, 80, line), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(TickText(rs, k)));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + StrengthTickGap + line, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Radius (%1)").arg(QString::fromUtf8(UnitSymbol(Quantity::ShortLength, units))));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft, heading);

    // The wood's strengths as dotted lines, each in its stress's colour.
    painter.setPen(QPen(TensionColour, 1, Qt::DotLine));
    painter.drawLine(QPointF(plot.left(), yStress(stress(report.Wood.TensionParallel))),
                     QPointF(plot.right(), yStress(stress(report.Wood.TensionParallel))));
    painter.setPen(QPen(CompressionColour, 1, Qt::DotLine));
    painter.drawLine(QPointF(plot.left(), yStress(stress(report.Wood.CompressionParallel))),
                     QPointF(plot.right(), yStress(stress(report.Wood.CompressionParallel))));

    QPainterPath tension, compression, factor;
    bool factorStarted = false;
    for (std::size_t k = 0; k < st.size(); ++k) {
        const structure::StationStress& s = c.Stations[k];
        const QPointF t(x(st[k].Radius), yStress(stress(s.MaxTension)));
        const QPointF p(x(st[k].Radius), yStress(stress(s.MaxCompression)));
        k == 0 ? tension.moveTo(t) : tension.lineTo(t);
        k == 0 ? compression.moveTo(p) : compression.lineTo(p);
        if (s.Loaded) {
            const QPointF f(x(st[k].Radius), yFactor(s.SafetyFactor));
            factorStarted ? factor.lineTo(f) : factor.moveTo(f);
            factorStarted = true;
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(plot);
    painter.setPen(QPen(TensionColour, 2));
    painter.drawPath(tension);
    painter.setPen(QPen(CompressionColour, 2));
    painter.drawPath(compression);
    painter.setPen(QPen(FactorColour, 2));
    painter.drawPath(factor);
    painter.setClipping(false);

    if (c.Weakest >= 0) {
        const double r = st[static_cast<std::size_t>(c.Weakest)].Radius;
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawLine(QPointF(x(r), plot.top()), QPointF(x(r), plot.bottom()));
        painter.drawText(QRectF(x(r) + 4, plot.top() + 2, plot.right() - x(r) - 4, line), Qt::AlignLeft,
                         QStringLiteral("weakest: safety factor %1")
                             .arg(QString::fromStdString(structure::StrengthNumber(c.MinSafetyFactor))));
    }
    painter.restore();
}

}  // namespace tarvex::report
