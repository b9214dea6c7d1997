// Axis scales on round numbers, against Heckbert's loose labelling ("Nice numbers for graph
// labels", Graphics Gems, 1990) worked by hand for each range, and the ranges of the charts that
// showed uneven ticks.

#include "NiceScale.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tarvex {
namespace {

TEST(NiceScale, NiceNumbersAreOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case {
        double X;
        double Rounded;
        double Ceiling;
    };
    constexpr std::array cases = {
        Case{1, 1, 1},        Case{1.4, 1, 2}, Case{1.5, 2, 2},       Case{2.9, 2, 5},          Case{3, 5, 5},
        Case{6.9, 5, 10},     Case{7, 10, 10}, Case{319.6, 500, 500}, Case{0.0083, 0.01, 0.01}, Case{25, 20, 50},
        Case{0.25, 0.2, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NiceNumber(c.X, true), c.Rounded) << c.X;
        EXPECT_DOUBLE_EQ(NiceNumber(c.X, false), c.Ceiling) << c.X;
    }
}

TEST(NiceScale, LooseLabelsOfRanges)
{
    struct Case {
        double Low, High;
        int Wanted;
        double ScaleLow, ScaleHigh, Step;
        int Ticks, Decimals;
    };
    constexpr std::array cases = {
        // range 100, step nice(25) = 20
        Case{0, 100, 5, 0, 100, 20, 6, 0},
        // a re-pitched thrust marker at 319.6 lbf above a curve to 290: range nice(319.6) = 500
        Case{0, 319.6, 6, 0, 400, 100, 5, 0},
        // negative low end: range nice(11.1) = 20, step nice(5) = 5
        Case{-3.2, 7.9, 5, -5, 10, 5, 4, 0},
        // small numbers: range nice(0.0083) = 0.01, step nice(0.0025) = 0.002
        Case{0.001, 0.0093, 5, 0, 0.01, 0.002, 6, 3},
        // not from zero: range nice(68) = 100, step nice(20) = 20
        Case{18, 86, 6, 0, 100, 20, 6, 0},
        // an SI power marker at 168.7 kW: range nice(168.7) = 200, step nice(40) = 50
        Case{0, 168.7, 5, 0, 200, 50, 5, 0},
        // CT, CP and efficiency: range nice(0.9) = 1, step nice(0.2) = 0.2
        Case{0, 0.9, 6, 0, 1, 0.2, 6, 1},
        // an empty range opens one unit upwards
        Case{5, 5, 6, 5, 6, 0.2, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Low << " to " << c.High);
        const NiceScale s = LooseScale(c.Low, c.High, c.Wanted);
        EXPECT_NEAR(s.Low, c.ScaleLow, 1e-12);
        EXPECT_NEAR(s.High, c.ScaleHigh, 1e-12);
        EXPECT_NEAR(s.Step, c.Step, 1e-15);
        EXPECT_EQ(s.Ticks, c.Ticks);
        EXPECT_EQ(s.Decimals, c.Decimals);
        // Evenly spaced: the ends are the first and last of the ticks.
        EXPECT_NEAR(s.Low + (s.Ticks - 1) * s.Step, s.High, 1e-9 * s.Step);
        EXPECT_LE(s.Low, c.Low);
        EXPECT_GE(s.High, c.High);
    }
}

TEST(NiceScale, RangesThatAreNotFiniteGiveTheUnitScale)
{
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        const NiceScale s = LooseScale(0, bad);
        EXPECT_EQ(s.Low, 0);
        EXPECT_EQ(s.High, 1);
        EXPECT_TRUE(std::isfinite(s.Step));
    }
}

TEST(NiceScale, TickLabelsAreEvenAndEndOnTheScale)
{
    struct Case {
        double Low, High;
        int Wanted;
        const char* Labels;
    };
    constexpr std::array cases = {
        Case{-3.2, 7.9, 5, "-5 0 5 10"},
        // the middle tick is -0.6 + 3 x 0.2, a hair off zero: it reads 0.0, not -0.0
        Case{-0.5, 0.5, 6, "-0.6 -0.4 -0.2 0.0 0.2 0.4 0.6"},
        Case{0.001, 0.0093, 5, "0.000 0.002 0.004 0.006 0.008 0.010"},
        Case{0, 17430, 5, "0 5000 10000 15000 20000"},
    };
    for (const Case& c : cases) {
        const NiceScale s = LooseScale(c.Low, c.High, c.Wanted);
        std::string labels;
        for (int k = 0; k < s.Ticks; ++k)
            labels += (k ? " " : "") + TickText(s, k);
        EXPECT_EQ(labels, c.Labels) << c.Low << " to " << c.High;
    }
}

}  // namespace
}  // namespace tarvex
