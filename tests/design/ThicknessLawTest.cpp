#include "ThicknessLaw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tarvex {
namespace {

/// NACA 5868-9's thickness as a user would type it from NACA Report 658's blade-form table,
/// independently of the copy the program carries.
constexpr const char* Naca5868Table = R"(# NACA propeller 5868-9, NACA Report 658
# r/R  t/c
0.20  1.000
0.25  0.680
0.30, 0.360
0.35	0.240
0.40  0.174

0.45  0.139
0.50  0.119
0.55  0.109
0.60  0.102
0.65  0.097
0.70  0.093
0.75  0.090
0.80  0.087
0.85  0.085
0.90  0.083
0.95  0.081
0.975 0.080
1.00  0.079
)";

TEST(ThicknessLaw, ATableReproducesNaca5868AtItsStationsAndHoldsItsEnds)
{
    std::vector<ThicknessPoint> table;
    ASSERT_EQ(ParseThicknessTable(Naca5868Table, table), "");
    ASSERT_EQ(table.size(), 18u);
    ThicknessLaw law;
    law.Root = ThicknessLaw::Kind::Table;
    law.Table = table;
    const ThicknessCurve curve(law, 0.15);  // the design's section plays no part in a table
    for (const ThicknessPoint& p : table)
        EXPECT_NEAR(curve(p.RadiusFraction), p.Ratio, 0.01 * p.Ratio) << p.RadiusFraction;
    EXPECT_EQ(curve(0.1), 1.0);
    // Monotone between the points: no dip below the outboard section on the way down.
    double previous = curve(0.2);
    for (int k = 1; k <= 800; ++k) {
        const double t = curve(0.2 + 0.8 * k / 800);
        ASSERT_LE(t, previous + 1e-15) << k;
        previous = t;
    }
    // What the design file keeps reads back the same.
    std::vector<ThicknessPoint> back;
    ASSERT_EQ(ParseThicknessTable(ThicknessTableText(table), back), "");
    ASSERT_EQ(back.size(), table.size());
    for (std::size_t k = 0; k < table.size(); ++k)
        EXPECT_EQ(back[k].Ratio, table[k].Ratio);
}

TEST(ThicknessLaw, TheCarvedRootIsNaca5868sProportionJoinedSmoothlyToTheSection)
{
    // 5868-9's thickness over its 9 % at 0.75 R, times the section's, at most round; from 0.75 R
    // out the section itself.
    for (const double section : {0.08, 0.15, 0.24}) {
        const ThicknessCurve curve(ThicknessLaw{}, section);
        for (const ThicknessPoint& p : Naca5868Thickness) {
            const double expected = p.RadiusFraction < 0.75 ? std::min(1.0, section * p.Ratio / 0.090) : section;
            EXPECT_NEAR(curve(p.RadiusFraction), expected, 1e-12) << section << " at " << p.RadiusFraction;
        }
        EXPECT_NEAR(curve.Points().back().RadiusFraction, 0.75, 1e-12) << section;
        // Smooth: the slope on either side of every point agrees, and it runs into the section
        // level with no step.
        for (const ThicknessPoint& p : curve.Points()) {
            const double h = 1e-7;
            const double left = (curve(p.RadiusFraction) - curve(p.RadiusFraction - h)) / h;
            const double right = (curve(p.RadiusFraction + h) - curve(p.RadiusFraction)) / h;
            EXPECT_NEAR(left, right, 1e-4 * (1 + std::fabs(left))) << section << " at " << p.RadiusFraction;
        }
        double previous = curve(0.2);
        for (int k = 1; k <= 800; ++k) {
            const double t = curve(0.2 + 0.8 * k / 800);
            ASSERT_LE(t, previous + 1e-15) << k;
            ASSERT_GE(t, section) << k;
            previous = t;
        }
    }
    ThicknessLaw straight;
    straight.Root = ThicknessLaw::Kind::Straight;
    EXPECT_EQ(ThicknessCurve(straight, 0.15)(0.22), 0.15);
}

TEST(ThicknessLaw, TablesOutOfRangeAreRefusedWithTheirLine)
{
    struct Bad {
        const char* Text;
        const char* Says;
    };
    const std::array<Bad, 7> cases = {{
        {"0.2 1.0\n", "two points"},
        {"0.2 1.0\n0.5\n", "Line 2"},
        {"0.2 1.0\n0.5 0.15x\n", "Line 2"},
        {"0.5 1.0\n0.4 0.15\n", "further out"},
        {"0.2 1.0\n1.1 0.15\n", "off the blade"},
        {"0.2 1.2\n0.5 0.15\n", "t/c 1.2"},
        {"0.2 nan\n0.5 0.15\n", "Line 1"},
    }};
    for (const Bad& b : cases) {
        std::vector<ThicknessPoint> table{{0.3, 0.3}};
        const std::string problem = ParseThicknessTable(b.Text, table);
        EXPECT_NE(problem.find(b.Says), std::string::npos) << b.Text << ": " << problem;
        EXPECT_EQ(table.size(), 1u) << "a refused table leaves the old one";
    }
    std::string many;
    for (int k = 0; k <= MaxThicknessPoints; ++k)
        many += std::to_string(0.001 * k) + " 0.2\n";
    std::vector<ThicknessPoint> table;
    EXPECT_NE(ParseThicknessTable(many, table), "");
}

TEST(ThicknessLaw, RootKindsReadAsTheyAreWritten)
{
    for (const auto k : {ThicknessLaw::Kind::Carved, ThicknessLaw::Kind::Straight, ThicknessLaw::Kind::Table}) {
        ThicknessLaw::Kind back = ThicknessLaw::Kind::Carved;
        ASSERT_TRUE(ParseRootKind(RootKindName(k), back));
        EXPECT_EQ(back, k);
    }
    ThicknessLaw::Kind kind;
    EXPECT_TRUE(ParseRootKind("Straight", kind));
    EXPECT_FALSE(ParseRootKind("round", kind));
}

}  // namespace
}  // namespace tarvex
