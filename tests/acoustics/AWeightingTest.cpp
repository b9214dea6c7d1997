// The A-weighting against the table of IEC 61672-1:2013 (table 3, nominal frequencies, values to
// 0.1 dB), and the sums of levels against their definition.
#include "AWeighting.h"

#include <gtest/gtest.h>

#include <array>

namespace tarvex::acoustics {
namespace {

struct TableRow {
    double Hertz, Weighting;
};
// The standard's exact frequencies are base-ten fractions of an octave; its table names them by
// their nominal values, and the rounding of those to 0.1 dB holds at the exact ones (given here).
constexpr std::array<TableRow, 12> Iec61672 = {{
    {10.0, -70.4},
    {31.623, -39.4},
    {63.096, -26.2},
    {100.0, -19.1},
    {125.89, -16.1},
    {251.19, -8.6},
    {501.19, -3.2},
    {1000.0, 0.0},
    {1995.3, 1.2},
    {3981.1, 1.0},
    {7943.3, -1.1},
    {15849, -6.6},
}};

TEST(AWeighting, MatchesTheStandardsTable)
{
    for (const TableRow& row : Iec61672)
        EXPECT_NEAR(AWeightingDb(row.Hertz), row.Weighting, 0.05) << row.Hertz << " Hz";
    EXPECT_NEAR(AWeightingDb(1000), 0, 0.001);
}

TEST(AWeighting, NoFrequencyGivesTheFloor)
{
    EXPECT_EQ(AWeightingDb(0), QuietestLevel);
    EXPECT_EQ(AWeightingDb(-5), QuietestLevel);
}

TEST(Levels, PressureAndSums)
{
    EXPECT_NEAR(PressureLevel(1), 93.9794, 1e-4);  // 1 Pa is 94 dB
    EXPECT_NEAR(PressureLevel(20e-6), 0, 1e-12);
    EXPECT_EQ(PressureLevel(0), QuietestLevel);
    EXPECT_NEAR(SumOfLevels({80, 80}), 83.0103, 1e-4);  // two equal tones: 3 dB more
    EXPECT_NEAR(SumOfLevels({90, 70}), 90.0432, 1e-4);
    // Silent tones add nothing; none at all is silence.
    EXPECT_EQ(SumOfLevels({QuietestLevel, QuietestLevel}), QuietestLevel);
    EXPECT_EQ(SumOfLevels({}), QuietestLevel);
    EXPECT_NEAR(SumOfLevels({QuietestLevel, 60}), 60, 1e-12);
}

}  // namespace
}  // namespace tarvex::acoustics
