#pragma once

#include "NiceScale.h"

#include <QCategoryAxis>
#include <QString>

/// Puts `axis` on the round-number scale that takes in `low` to `high`: evenly spaced ticks
/// at 1, 2 or 5 times a power of ten, each label printed to the decimals its step needs. Every
/// chart of the program sets its value axes through here, so they all read alike.
///
/// The labels are NiceScale's own texts placed on their values, not numbers Qt prints through a
/// label format: Qt adds the step up from the low end, so the tick at zero comes out as a tiny
/// negative number and prints as "-0.0".
inline void SetNiceRange(QCategoryAxis& axis, double low, double high, int wantedTicks = 6)
{
    const tarvex::NiceScale scale = tarvex::LooseScale(low, high, wantedTicks);
    for (const QString& label : axis.categoriesLabels())
        axis.remove(label);
    axis.setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis.setRange(scale.Low, scale.High);
    axis.setStartValue(scale.Low);
    // Kept in step with the labels for whoever reads the axis as a plain value axis.
    axis.setTickType(QValueAxis::TicksFixed);
    axis.setTickCount(scale.Ticks);
    // The first category is empty (it starts and ends at Low) so that Low gets its label too.
    for (int k = 0; k < scale.Ticks; ++k)
        axis.append(QString::fromStdString(tarvex::TickText(scale, k)), tarvex::TickValue(scale, k));
}
