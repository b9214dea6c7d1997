#include "StrengthPicture.h"

#include "StrengthTable.h"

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
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    const QRectF plot = area.adjusted(metrics.horizontalAdvance(QStringLiteral("000000")) + 8, 2 * line,
                                      -metrics.horizontalAdvance(QStringLiteral("00.0")) - 12, -2 * line);
    if (plot.width() < 20 || plot.height() < 20) {
        painter.restore();
        return;
    }
    const auto stress = [&](double pa) { return FromCoherentSI(Quantity::Stress, pa, units); };
    double top = std::max(stress(report.Wood.TensionParallel), stress(report.Wood.CompressionParallel));
    for (const structure::StationStress& s : c.Stations)
        top = std::max({top, stress(s.MaxTension), stress(s.MaxCompression)});
    top *= 1.05;
    const double r0 = st.front().Radius, r1 = st.back().Radius;
    const auto x = [&](double r) { return plot.left() + plot.width() * (r - r0) / (r1 - r0); };
    const auto yStress = [&](double v) { return plot.bottom() - plot.height() * v / top; };
    const auto yFactor = [&](double f) {
        return plot.bottom() - plot.height() * std::min(f, StrengthPictureMaxFactor) / StrengthPictureMaxFactor;
    };

    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(plot);
    // Scales: stress at the left, safety factor at the right, radius below.
    for (int k = 0; k <= 4; ++k) {
        const double v = top * k / 4;
        painter.drawText(QRectF(area.left(), yStress(v) - line / 2, plot.left() - area.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(structure::StrengthNumber(v)));
        const double f = StrengthPictureMaxFactor * k / 4;
        painter.drawText(QRectF(plot.right() + 4, yFactor(f) - line / 2, area.right() - plot.right() - 4, line),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(f, 'g', 3));
    }
    const Quantity length = Quantity::ShortLength;
    for (int k = 0; k <= 4; ++k) {
        const double r = r0 + (r1 - r0) * k / 4;
        painter.drawText(QRectF(x(r) - 40, plot.bottom() + 2, 80, line), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(structure::StrengthNumber(FromCoherentSI(length, r, units))));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + line, plot.width(), line), Qt::AlignHCenter,
                     QStringLiteral("Radius (%1)").arg(QString::fromUtf8(UnitSymbol(length, units))));
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft,
                     QStringLiteral("Stress (%1): tension, compression; safety factor (right)")
                         .arg(QString::fromUtf8(UnitSymbol(Quantity::Stress, units))));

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
