#include "CGraph.h"

#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

CGraph::CGraph(const char* name, const char* units, const char* picture, int left, int bottom, int width, int height,
               double intervals, const tarvex::StationArray& values)
    : Name(name), Units(units), Picture(picture), Left(left), Bottom(bottom), Width(width), Height(height),
      Intervals(intervals), Values(values), MaxValue(std::numeric_limits<double>::min())
{
    for (double v : Values) {
        if (!(MaxValue > v))
            MaxValue = v;
    }
}

int CGraph::StationX(int station) const { return static_cast<int>(station / Intervals * Width + Left); }

int CGraph::StationY(int station) const
{
    const double y = Bottom - Values[static_cast<std::size_t>(station)] / MaxValue * Height;
    // Far enough outside the image that a clamped segment still leaves it in the same direction.
    constexpr double limit = 4 * GraphImageHeight;
    if (std::isnan(y))
        return Bottom;
    return static_cast<int>(std::clamp(y, -limit, limit));
}

int HitGraph(const GraphSlots& graphs, int x, int y)
{
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 6; ++row) {
            const int index = 6 * column + row;
            const CGraph* g = graphs[static_cast<std::size_t>(index)].get();
            if (!g)
                continue;
            if (g->Left <= x && x <= g->Left + GraphWidth + 10 && g->Bottom - GraphHeight - 5 <= y && y <= g->Bottom)
                return index;
        }
    }
    return -1;
}

int StationUnderPointer(const CGraph& g, int x)
{
    const int station = static_cast<int>(static_cast<double>(x - g.Left) / GraphWidth * g.Intervals);
    return std::clamp(station, tarvex::FirstShownStation, tarvex::StationCount - 1);
}

std::string ReadoutText(const CGraph& g, int station, std::string_view sep)
{
    return " " + g.Name + ": " + tarvex::FormatFloat(g.Picture, g.Values[static_cast<std::size_t>(station)], sep) +
           " " + g.Units + " at " + tarvex::FormatFloat("##0", station * 100 / 50, sep) + " percent of prop radius ";
}
