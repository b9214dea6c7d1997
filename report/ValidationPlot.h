#pragma once

// A measured propeller against the analysis: thrust and power coefficients, and efficiency,
// against the advance ratio, the measured points as marks and the analysis as lines.

#include "NiceScale.h"

#include <QImage>

#include <string>
#include <vector>

namespace tarvex::report {

/// Curves of one propeller: `J`, `CT`, `CP` and `Efficiency` of equal length.
struct CoefficientCurves {
    std::vector<double> J, CT, CP, Efficiency;
};

/// The plot's scales: J across both boxes, CT and CP together, efficiency. Each takes in every
/// measured mark and analysed point it shows, and zero; an analysed efficiency above 1 (where
/// the power coefficient nears zero) is cut at the box rather than stretching the scale.
struct ValidationScales {
    NiceScale J, Coefficient, Efficiency;
};

ValidationScales ValidationPlotScales(const CoefficientCurves& measured, const CoefficientCurves& computed);

/// An 800 x 900 picture on white: above, CT and CP against J; below, the efficiency. `measured`
/// as marks, `computed` as lines (points where the analysis found no solution left out, the line
/// broken there), `title` over both.
QImage ValidationPlot(const std::string& title, const CoefficientCurves& measured, const CoefficientCurves& computed);

}  // namespace tarvex::report
