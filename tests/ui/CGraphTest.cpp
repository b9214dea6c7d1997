// The graph model: scale maximum, plotted coordinates, hit areas, station under the pointer and
// the read-out text.

#include "CGraph.h"
#include "StationArrays.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

using tarvex::StationArray;

// Checks the graph model without opening a window. A graph is built over a station array, takes
// its scale from that array at construction and then turns stations into pixels and text; the hit
// tests go the other way, from a pixel to a graph and a station. Most tests run a table of cases,
// each labelled for the failure output. MakeGraph fills in the usual box and number picture, so a
// test passes just what it varies. The graph goes on reading the caller's array, which therefore
// has to outlive it.
CGraph MakeGraph(const StationArray& values, int left = FirstGraphLeft, int bottom = FirstGraphBottom,
                 const char* name = "Lift", const char* picture = "####0.00;####0.00;0")
{
    return CGraph(name, "pounds", picture, left, bottom, GraphWidth, GraphHeight, 50.0, values);
}

TEST(CGraph, MaxValueIsTheLargestValueOrThePositiveFloor)
{
    struct Case {
        const char* What;
        StationArray Values;
        double Expected;
    };
    StationArray hubLargest = Filled(3.0);
    hubLargest[4] = 9.5;  // stations 0 to 10 are not drawn but still count
    StationArray mixed = Filled(-2.0);
    mixed[17] = 0.25;
    // The expected floor is the smallest normal positive double. It replaces the maximum when no
    // station is above zero.
    const std::array cases = {
        Case{"constant", Filled(5.0), 5.0},
        Case{"all zero", Filled(0.0), 2.2250738585072014e-308},
        Case{"all negative", Filled(-7.0), 2.2250738585072014e-308},
        Case{"largest at the tip", Ramp(), 50.0},
        Case{"largest near the hub", hubLargest, 9.5},
        Case{"one positive among negatives", mixed, 0.25},
    };
    for (const Case& c : cases) {
        const CGraph g = MakeGraph(c.Values);
        EXPECT_EQ(g.MaxValue, c.Expected) << c.What;
        // A maximum above zero lets values be scaled by it without a division by zero, even for an
        // all-zero graph.
        EXPECT_GT(g.MaxValue, 0.0) << c.What;
    }
}

TEST(CGraph, KeepsItsScaleButReadsTheNewestValues)
{
    StationArray values = Filled(4.0);
    const CGraph g = MakeGraph(values);
    // Changed after the graph was built: the scale was fixed at 4 by then, but the graph refers to
    // this array and so reads 8, twice its own maximum.
    values[30] = 8.0;
    EXPECT_EQ(g.MaxValue, 4.0);
    EXPECT_EQ(g.Values[30], 8.0);
    EXPECT_EQ(ReadoutText(g, 30), " Lift: 8.00 pounds at 60 percent of prop radius ");
}

TEST(CGraph, StationXTruncatesTheScaledRadius)
{
    struct Case {
        int Left;
        int Station;
        int Expected;
    };
    // The offset is cut to a whole pixel: station 11 lies at 12 * 11 / 5 = 26.4, so 75 + 26 = 101,
    // and station 12 at 28.8, so 103.
    constexpr std::array cases = {
        Case{75, 11, 101},  Case{75, 12, 103},  Case{75, 50, 195},  Case{75, 0, 75},
        Case{255, 11, 281}, Case{255, 12, 283}, Case{255, 50, 375},
    };
    const StationArray values = Filled(1.0);
    for (const Case& c : cases)
        EXPECT_EQ(MakeGraph(values, c.Left).StationX(c.Station), c.Expected) << c.Left << " station " << c.Station;
    // x_i = Left + 12i div 5 for every drawn station.
    const CGraph g = MakeGraph(values);
    // Multiplying before the integer division matters: 12 / 5 taken first would be 2 and would put
    // station 11 at 97.
    for (int i = tarvex::FirstShownStation; i < tarvex::StationCount; ++i)
        EXPECT_EQ(g.StationX(i), 75 + 12 * i / 5) << i;
}

TEST(CGraph, StationYScalesToTheBoxAndStaysNearTheImage)
{
    const StationArray constant = Filled(5.0);
    const StationArray ramp = Ramp();
    StationArray negative = Filled(-1.0);
    negative[20] = 0.0;
    StationArray withNan = Filled(1.0);
    withNan[25] = std::numeric_limits<double>::quiet_NaN();
    StationArray belowAxis = Ramp();
    belowAxis[15] = -10.0;

    struct Case {
        const char* What;
        // A reference, so the arrays have to be named locals that live as long as the table.
        const StationArray& Values;
        int Station;
        int Expected;
    };
    // The axis is at 90 and the box is 75 high. With a maximum of 50, the value -10 gives -10 / 50
    // * 75 = -15, which is 15 pixels below the axis, at 105.
    const std::array cases = {
        Case{"value at the maximum lies on the top edge", constant, 30, 90 - 75},
        Case{"tip value at the maximum", ramp, 50, 15},
        Case{"half scale truncates toward zero", ramp, 25, 52},  // 90 - 37.5
        Case{"zero lies on the axis", negative, 20, 90},
        Case{"negative value below the axis", belowAxis, 15, 105},
        Case{"not a number lies on the axis", withNan, 25, 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeGraph(c.Values).StationY(c.Station), c.Expected) << c.What;

    // No positive value: scaled by the tiny floor the point would be some 1e308 pixels away.
    const CGraph g = MakeGraph(negative);
    const int y = g.StationY(30);
    // Converting a double beyond the range of int is undefined, so the distance has to be limited
    // first. The test fixes a range, not an exact pixel: below the image, but within four image
    // heights.
    EXPECT_GT(y, GraphImageHeight);
    EXPECT_LE(y, 4 * GraphImageHeight);
}

// Fills the left column from the top with graphs 0 to 5, then the right one: graph 7 has 7 / 6 = 1
// and 7 % 6 = 1, so it is second in the right column. All twelve share the caller's array.
GraphSlots TwelveGraphs(const StationArray& values)
{
    GraphSlots graphs;
    for (int k = 0; k < 12; ++k)
        graphs[static_cast<std::size_t>(k)] =
            std::make_unique<CGraph>("G", "u", "0", FirstGraphLeft + GraphColumnStep * (k / 6),
                                     FirstGraphBottom + GraphRowStep * (k % 6), GraphWidth, GraphHeight, 50.0, values);
    return graphs;
}

TEST(CGraph, HitAreasAndTheStationUnderThePointer)
{
    const StationArray values = Filled(1.0);
    const GraphSlots graphs = TwelveGraphs(values);
    struct Case {
        const char* What;
        int Graph;  // whose Left and Bottom the offsets are taken from
        int Dx;
        int Dy;
        int ExpectedGraph;  // -1: no graph
        int ExpectedStation;
    };
    // The station is the offset times 5 / 12, cut to a whole number and held within 11 to 50: 28
    // gives 11.67, so 11; 29 gives 12.08, so 12; 130 gives 54, held at 50.
    constexpr std::array cases = {
        Case{"origin reads station 0, raised to 11", 0, 0, 0, 0, 11},
        Case{"X - Left = 28 still 11", 0, 28, -10, 0, 11},
        Case{"X - Left = 29 is 12", 0, 29, -10, 0, 12},
        Case{"end of the axis is the tip", 0, 120, 0, 0, 50},
        Case{"10 pixels past the axis still the tip", 0, 130, 0, 0, 50},
        Case{"11 pixels past the axis is off", 0, 131, 0, -1, 0},
        Case{"5 pixels above the box is on", 0, 60, -80, 0, 25},
        Case{"6 pixels above the box is off", 0, 60, -81, -1, 0},
        Case{"below the axis is off", 0, 60, 1, -1, 0},
        Case{"left of the axis is off", 0, -1, -10, -1, 0},
        Case{"over the title is off", 0, -40, -40, -1, 0},
        Case{"last row, right column", 11, 60, -40, 11, 25},
        Case{"second row, right column, at its top", 7, 0, -80, 7, 11},
        Case{"right column's title is off", 8, -30, -40, -1, 0},
    };
    for (const Case& c : cases) {
        const CGraph& base = *graphs[static_cast<std::size_t>(c.Graph)];
        const int x = base.Left + c.Dx;
        const int y = base.Bottom + c.Dy;
        const int hit = HitGraph(graphs, x, y);
        EXPECT_EQ(hit, c.ExpectedGraph) << c.What;
        // With no graph hit the index is -1 and must not be used; the station 0 in those cases is
        // a filler that is not compared.
        if (hit >= 0) {
            EXPECT_EQ(StationUnderPointer(*graphs[static_cast<std::size_t>(hit)], x), c.ExpectedStation) << c.What;
        }
    }
}

TEST(CGraph, HitTestSkipsEmptySlots)
{
    // The slots hold null pointers here, and the point lies where the first graph would be, so the
    // search has to check a slot before reading its box.
    GraphSlots graphs;
    EXPECT_EQ(HitGraph(graphs, FirstGraphLeft + 10, FirstGraphBottom - 10), -1);
}

TEST(CGraph, ReadoutTextNamesValueUnitsAndPercent)
{
    struct Case {
        const char* What;
        const char* Name;
        const char* Picture;
        double Value;
        int Station;
        const char* Separator;
        const char* Expected;
    };
    // A picture has sections for positive, negative and zero values, and the negative one has no
    // minus sign. Halves round away from zero: 612.5 gives 613 and 0.25 gives 0.3, where rounding
    // to even would give 612 and 0.2.
    constexpr std::array cases = {
        Case{"positive", "Lift", "####0.00;####0.00;0", 2.5, 30, ".",
             " Lift: 2.50 pounds at 60 percent of prop radius "},
        Case{"zero reads 0", "Lift", "####0.00;####0.00;0", 0.0, 11, ".",
             " Lift: 0 pounds at 22 percent of prop radius "},
        Case{"negative shows its magnitude", "Lift", "####0.00;####0.00;0", -3.254, 50, ".",
             " Lift: 3.25 pounds at 100 percent of prop radius "},
        Case{"whole-number picture rounds", "Vr", "#####0;#####0;0", 612.5, 40, ".",
             " Vr: 613 pounds at 80 percent of prop radius "},
        Case{"locale's decimal separator", "Phi", "##0.0;##0.0;0", 0.25, 21, ",",
             " Phi: 0,3 pounds at 42 percent of prop radius "},
    };
    for (const Case& c : cases) {
        // Every other station stays zero, so a read-out taken from the wrong station shows up in
        // the text.
        StationArray values{};
        values[static_cast<std::size_t>(c.Station)] = c.Value;
        const CGraph g = MakeGraph(values, FirstGraphLeft, FirstGraphBottom, c.Name, c.Picture);
        EXPECT_EQ(ReadoutText(g, c.Station, c.Separator), c.Expected) << c.What;
    }
}

}  // namespace
