#pragma once

// The graph picture: the twelve graphs of a design against prop radius on one 411 x 620 image,
// light lines on black. The graph window shows it; the printed report prints its negative.

#include "CGraph.h"
#include "DesignModel.h"
#include "Units.h"

#include <QImage>
#include <QPoint>

/// Draws a one-pixel line into `image` (Format_RGB32) from `from` up to, but not including, `to`,
/// as a line-to does on a canvas: joined segments paint their shared point once, a line that
/// ends where it begins paints nothing, and points outside the image are skipped. Qt's own
/// aliased lines leave out whichever end lies further along the major axis instead.
void LineTo(QImage& image, QPoint from, QPoint to, QRgb colour);

namespace tarvex::report {

/// The twelve graphs of `results` in their places on the picture, two columns of six, with the
/// titles and pictures of `units`; `results` are already in those units (ResultsInUnits). They
/// refer to the arrays of `results`, which must outlive them.
GraphSlots MakeGraphs(const DesignResults& results, UnitSystem units = UnitSystem::US);

/// Draws the axes, title and curve of `g` into `picture` (made by DrawGraphPicture: black,
/// Format_RGB32, GraphImageWidth x GraphImageHeight logical pixels at its device pixel ratio).
void DrawGraph(QImage& picture, const CGraph& g);

/// The whole picture of `graphs`: black, then each graph drawn in turn, so a later graph's
/// title covers what an earlier one drew behind it. At a device pixel ratio above 1 the same
/// logical layout is drawn with that many device pixels to a logical one: lines as wide as one
/// logical pixel along device-pixel paths, titles at the finer resolution, so the picture is
/// sharp on a scaled screen. At 1 every pixel is as the one-pixel drawing rules give it.
QImage DrawGraphPicture(const GraphSlots& graphs, qreal devicePixelRatio = 1.0);

/// The same into `picture`, whose pixels are reused when it already has the size and ratio:
/// a window that redraws after every calculation then allocates nothing.
void DrawGraphPicture(QImage& picture, const GraphSlots& graphs, qreal devicePixelRatio = 1.0);

/// The picture of a design's results (the calculation's own, US) in `units`.
QImage GraphPicture(const DesignResults& results, UnitSystem units = UnitSystem::US);

}  // namespace tarvex::report
