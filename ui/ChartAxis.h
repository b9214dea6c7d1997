#pragma once

#include "NiceScale.h"

#include <QString>
#include <QValueAxis>

/// Puts `axis` on the round-number scale that takes in `low` to `high`: evenly spaced ticks
/// at 1, 2 or 5 times a power of ten, each label printed to the decimals its step needs. Every
/// chart of the program sets its value axes through here, so they all read alike.
inline void SetNiceRange(QValueAxis& axis, double low, double high, int wantedTicks = 6)
{
    const tarvex::NiceScale scale = tarvex::LooseScale(low, high, wantedTicks);
    axis.setTickType(QValueAxis::TicksFixed);
    axis.setRange(scale.Low, scale.High);
    axis.setTickCount(scale.Ticks);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(scale.Decimals));
}
