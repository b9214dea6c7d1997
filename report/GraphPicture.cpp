#include "GraphPicture.h"

#include "DesignSummary.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

namespace {

constexpr double StationIntervals = 50.0;
/// The titles are 12-point Courier New on a 96-dpi screen; Liberation Mono has its metrics.
constexpr int TitleFontPixels = 16;

QFont TitleFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(TitleFontPixels);
    // The picture is also printed: its text stays as crisp as its one-pixel lines.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

void LineTo(QImage& image, QPoint from, QPoint to, QRgb colour)
{
    const int width = image.width();
    const int height = image.height();
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    int x = from.x();
    int y = from.y();
    while (x != to.x() || y != to.y()) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = colour;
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

namespace tarvex::report {

GraphSlots MakeGraphs(const DesignResults& results)
{
    GraphSlots graphs;
    int left = FirstGraphLeft;
    int bottom = FirstGraphBottom;
    for (std::size_t k = 0; k < graphs.size(); ++k) {
        const GraphSeries& series = GraphSet[k];
        graphs[k] = std::make_unique<CGraph>(series.Name, series.Units, series.Picture, left, bottom, GraphWidth,
                                             GraphHeight, StationIntervals, results.*series.Values);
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
    LineTo(picture, {g.Left, g.Bottom}, {g.Left + g.Width, g.Bottom}, white);
    LineTo(picture, {g.Left, g.Bottom}, {g.Left, g.Bottom - g.Height}, white);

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
        LineTo(picture, from, to, yellow);
        from = to;
    }
}

QImage DrawGraphPicture(const GraphSlots& graphs)
{
    QImage picture(GraphImageWidth, GraphImageHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (const auto& g : graphs) {
        if (g)
            DrawGraph(picture, *g);
    }
    return picture;
}

QImage GraphPicture(const DesignResults& results) { return DrawGraphPicture(MakeGraphs(results)); }

}  // namespace tarvex::report
