#pragma once

// The graph picture: the twelve graphs of a design against prop radius on one 411 x 620 image,
// light lines on black. The graph window shows it; the printed report prints its negative.

#include "CGraph.h"
#include "DesignModel.h"

#include <QImage>
#include <QPoint>

/// Draws a one-pixel line into `image` (Format_RGB32) from `from` up to, but not including, `to`,
/// as a line-to does on a canvas: joined segments paint their shared point once, a line that
/// ends where it begins paints nothing, and points outside the image are skipped. Qt's own
/// aliased lines leave out whichever end lies further along the major axis instead.
void LineTo(QImage& image, QPoint from, QPoint to, QRgb colour);

namespace tarvex::report {

/// The twelve graphs of `results` in their places on the picture, two columns of six. They
/// refer to the arrays of `results`, which must outlive them.
GraphSlots MakeGraphs(const DesignResults& results);

/// Draws the axes, title and curve of `g` into `picture` (made by GraphPicture's rules: black,
/// Format_RGB32, GraphImageWidth x GraphImageHeight logical pixels).
void DrawGraph(QImage& picture, const CGraph& g);

/// The whole picture of `graphs`: black, then each graph drawn in turn, so a later graph's
/// title covers what an earlier one drew behind it.
QImage DrawGraphPicture(const GraphSlots& graphs);

/// The picture of a design's results.
QImage GraphPicture(const DesignResults& results);

}  // namespace tarvex::report
