#pragma once

#include <string>

namespace tarvex {

/// An axis scale whose ticks fall on round numbers: Step is 1, 2 or 5 times a power of ten,
/// Low and High are whole multiples of Step and take in the range asked for.
struct NiceScale {
    double Low = 0;
    double High = 1;
    double Step = 0.2;
    /// Number of ticks from Low to High, both ends included.
    int Ticks = 6;
    /// Decimals that print every tick exactly (0 for a step of 1 or more).
    int Decimals = 1;
};

/// Heckbert's "loose" labelling (Graphics Gems, 1990): the range rounded to a nice number, the
/// step to a nice fraction of it for about `wantedTicks` ticks, the ends widened to multiples of
/// the step. An empty or inverted range grows to one unit above `low`; a range that is not finite
/// gives the scale from 0 to 1.
NiceScale LooseScale(double low, double high, int wantedTicks = 6);

/// Tick `k` of `scale` (0 is Low), reckoned from Low rather than added up step by step so no
/// error piles up along the axis; a tick within a rounding error of zero is zero.
double TickValue(const NiceScale& scale, int k);

/// Tick `k`'s label with the scale's decimals ("0", "0.2", "1500").
std::string TickText(const NiceScale& scale, int k);

/// The 1-2-5 nice number near `x` > 0: rounded to the nearest when `round`, otherwise the
/// smallest one not below `x`.
double NiceNumber(double x, bool round);

}  // namespace tarvex
