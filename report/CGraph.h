#pragma once

#include "DesignModel.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

/// Layout of the twelve graphs on the graph window's 411 x 620 image: two columns of six.
inline constexpr int FirstGraphLeft = 75;
inline constexpr int FirstGraphBottom = 90;
inline constexpr int GraphWidth = 120;
inline constexpr int GraphHeight = 75;
inline constexpr int GraphRowStep = 100;
inline constexpr int GraphColumnStep = 180;
inline constexpr int GraphImageWidth = 411;
inline constexpr int GraphImageHeight = 620;

/// One graph of a per-station result against prop radius. It refers to, and never owns, an
/// array of the design results, so whatever shows a value reads the newest one.
class CGraph {
public:
    CGraph(const char* name, const char* units, const char* picture, int left, int bottom, int width, int height,
           double intervals, const tarvex::StationArray& values);

    std::string Name;
    std::string Units;
    std::string Picture;
    int Left;
    int Bottom;
    int Width;
    int Height;
    double Intervals;
    const tarvex::StationArray& Values;
    /// Largest value, fixed at construction; the smallest positive double when none is positive,
    /// so that scaling never divides by zero.
    double MaxValue;

    /// Image x of station i: trunc(i / Intervals * Width + Left).
    int StationX(int station) const;
    /// Image y of station i, truncated toward zero. A curve with no positive value would scale
    /// by the tiny MaxValue to coordinates far outside any image; those are clamped to a band
    /// around the image so the painter never sees them.
    int StationY(int station) const;
};

using GraphSlots = std::array<std::unique_ptr<CGraph>, 12>;

/// Index of the graph whose hit area holds image point (x, y), or -1. The area is the box of
/// the axes, 10 pixels wider to the right and 5 pixels taller at the top, edges included.
int HitGraph(const GraphSlots& graphs, int x, int y);

/// Station under image x on graph g, limited to the shown stations 11 to 50.
int StationUnderPointer(const CGraph& g, int x);

/// " Lift: 2.50 pounds at 60 percent of prop radius " for the read-out pop-up.
std::string ReadoutText(const CGraph& g, int station, std::string_view decimalSeparator = ".");
