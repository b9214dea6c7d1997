#include "GraphPicture.h"

#include "DesignSummary.h"
#include "Fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double StationIntervals = 50.0;
/// The titles are 12-point Courier New on a 96-dpi screen; Liberation Mono has its metrics.
constexpr int TitleFontPixels = 16;

QFont TitleFont()
{
    QFont font = tarvex::report::MonoPixelFont(TitleFontPixels);
    // The picture is also printed: its text stays as crisp as its one-pixel lines.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

/// Bresenham's line from `from` up to, not including, `to`, painting a `width` x `width` square
/// of device pixels with its top left at each point; `width` 1 is a line-to's one-pixel line.
void DeviceLineTo(QImage& image, QPoint from, QPoint to, QRgb colour, int width)
{
    const int imageWidth = image.width();
    const int imageHeight = image.height();
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    int x = from.x();
    int y = from.y();
    while (x != to.x() || y != to.y()) {
        for (int row = y; row < y + width; ++row) {
            if (row < 0 || row >= imageHeight)
                continue;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for (int column = std::max(x, 0); column < std::min(x + width, imageWidth); ++column)
                line[column] = colour;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

/// A line between logical points of `picture`, at its device pixel ratio.
void PictureLineTo(QImage& picture, QPoint from, QPoint to, QRgb colour)
{
    const qreal ratio = picture.devicePixelRatio();
    if (ratio == 1.0) {
        LineTo(picture, from, to, colour);
        return;
    }
    const auto device = [ratio](QPoint p) {
        return QPoint(static_cast<int>(std::lround(p.x() * ratio)), static_cast<int>(std::lround(p.y() * ratio)));
    };
    DeviceLineTo(picture, device(from), device(to), colour, std::max(1, static_cast<int>(std::lround(ratio))));
}

}  // namespace

void LineTo(QImage& image, QPoint from, QPoint to, QRgb colour) { DeviceLineTo(image, from, to, colour, 1); }

namespace tarvex::report {

GraphSlots MakeGraphs(const DesignResults& results, UnitSystem units)
{
    const auto& series = GraphSetFor(units);
    GraphSlots graphs;
    int left = FirstGraphLeft;
    int bottom = FirstGraphBottom;
    for (std::size_t k = 0; k < graphs.size(); ++k) {
        const GraphSeries& s = series[k];
        graphs[k] = std::make_unique<CGraph>(s.Name, s.Units, s.Picture, left, bottom, GraphWidth, GraphHeight,
                                             StationIntervals, results.*s.Values);
        if (k == 5) {
            left += GraphColumnStep;
            bottom = FirstGraphBottom;
        } else {
            bottom += GraphRowStep;
        }
    }
    return graphs;
}

void DrawGraph(QImage& picture, const CGraph& g)
{
    const QRgb white = qRgb(255, 255, 255);
    const QRgb yellow = qRgb(255, 255, 0);
    PictureLineTo(picture, {g.Left, g.Bottom}, {g.Left + g.Width, g.Bottom}, white);
    PictureLineTo(picture, {g.Left, g.Bottom}, {g.Left, g.Bottom - g.Height}, white);

    {
        QPainter painter(&picture);
        painter.setFont(TitleFont());
        const QFontMetrics metrics = painter.fontMetrics();
        const QString name = QString::fromStdString(g.Name);
        const int textHeight = metrics.height();
        const int textWidth = metrics.horizontalAdvance(name);
        const int textLeft = g.Left - textWidth - 10;
        const int textTop = g.Bottom - (g.Height - textHeight) / 2 - textHeight;
        // Opaque: the title covers whatever an earlier graph drew behind it.
        painter.fillRect(textLeft, textTop, textWidth, textHeight, Qt::black);
        painter.setPen(QColor(yellow));
        painter.drawText(textLeft, textTop + metrics.ascent(), name);
    }

    QPoint from(g.StationX(FirstShownStation), g.StationY(FirstShownStation));
    for (int station = FirstShownStation + 1; station < StationCount; ++station) {
        const QPoint to(g.StationX(station), g.StationY(station));
        PictureLineTo(picture, from, to, yellow);
        from = to;
    }
}

QImage DrawGraphPicture(const GraphSlots& graphs, qreal devicePixelRatio)
{
    QImage picture;
    DrawGraphPicture(picture, graphs, devicePixelRatio);
    return picture;
}

void DrawGraphPicture(QImage& picture, const GraphSlots& graphs, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize size(static_cast<int>(std::ceil(GraphImageWidth * ratio)),
                     static_cast<int>(std::ceil(GraphImageHeight * ratio)));
    if (picture.size() != size || picture.format() != QImage::Format_RGB32)
        picture = QImage(size, QImage::Format_RGB32);
    // The painter's titles and fills then take logical coordinates, as the lines do.
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    for (const auto& g : graphs) {
        if (g)
            DrawGraph(picture, *g);
    }
}

QImage GraphPicture(const DesignResults& results, UnitSystem units)
{
    const DesignResults shown = ResultsInUnits(results, units);
    return DrawGraphPicture(MakeGraphs(shown, units));
}

}  // namespace tarvex::report
