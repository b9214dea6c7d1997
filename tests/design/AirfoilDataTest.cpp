/*
 * Checks the airfoil table and what is derived from it: LookUpAirfoil turns a row into doubles,
 * AirfoilReadout prints that row, and DeriveAirfoilPolar fits lift and drag curves to its
 * coefficients and evaluates them at an Alpha in degrees. The tests share no state but lean on
 * rows 0, 2, 11 and 14, so reordering the table breaks them.
 */
#include "AirfoilData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvex {
namespace {

TEST(AirfoilData, LookUpWidensTheStoredFloats)
{
    const AirfoilCoefficients c = LookUpAirfoil(11);
    EXPECT_EQ(c.CL0, static_cast<double>(0.4f));
    EXPECT_NE(c.CL0, 0.4);  // the 32-bit rounding is kept, not repaired
    EXPECT_EQ(c.CDMIN, static_cast<double>(0.0106f));
    EXPECT_STREQ(AirfoilTable[11].Name, "NACA 4415/Clark Y");
    EXPECT_STREQ(AirfoilTable[0].Name, "NACA 1408");
    EXPECT_STREQ(AirfoilTable[14].Name, "NACA 4424");
}

TEST(AirfoilData, ReadoutShowsValuesWithoutLeadingZero)
{
    EXPECT_EQ(AirfoilReadout(11), "NACA 4415/Clark Y: CL0=.4,  CL8=1.1,  CDCL0=.0115,  CDMIN=.0106,  CD8=.0155");
    EXPECT_EQ(AirfoilReadout(2), "NACA 1412: CL0=.15,  CL8=.975,  CDCL0=.0098,  CDMIN=.00975,  CD8=.018");
    EXPECT_EQ(AirfoilReadout(11, ","), "NACA 4415/Clark Y: CL0=,4,  CL8=1,1,  CDCL0=,0115,  CDMIN=,0106,  CD8=,0155");
}

// Tolerance applies to the drag only; the lift is held to 1e-6. Drags tabulated in the row need
// just 1e-9 for float rounding, while drags between the tabulated points are given to four
// decimals and get 5e-5. Row 11 at 4 degrees: the lift is 0.4 + 4 * (1.1 - 0.4) / 8 = 0.75.
struct PolarCase {
    int Airfoil;
    double Alpha;
    double DesignCL;
    double DesignCD;
    double Tolerance;
};

class AirfoilPolarTest : public ::testing::TestWithParam<PolarCase> {};

TEST_P(AirfoilPolarTest, DesignCoefficients)
{
    const PolarCase& p = GetParam();
    const AirfoilPolar polar = DeriveAirfoilPolar(LookUpAirfoil(p.Airfoil), p.Alpha);
    EXPECT_NEAR(polar.DesignCL, p.DesignCL, 1e-6);
    EXPECT_NEAR(polar.DesignCD, p.DesignCD, p.Tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, AirfoilPolarTest,
                         ::testing::Values(PolarCase{11, 0, 0.4, 0.0106, 1e-9}, PolarCase{11, 4, 0.75, 0.0112, 5e-5},
                                           PolarCase{11, 8, 1.1, 0.0155, 1e-9},
                                           PolarCase{0, -2, -0.125, 0.0100, 5e-5}));

TEST(AirfoilData, PolarAtZeroAlphaIsExactlyTheMinimumDrag)
{
    for (int i = 0; i < AirfoilCount; ++i) {
        const AirfoilCoefficients c = LookUpAirfoil(i);
        const AirfoilPolar p = DeriveAirfoilPolar(c, 0);
        EXPECT_EQ(p.DesignCD, c.CDMIN) << AirfoilTable[i].Name;
        EXPECT_EQ(p.DesignCL, c.CL0) << AirfoilTable[i].Name;
        // With a positive exponent the drag rise vanishes at the lift CL0, which lets the minimum
        // drag be compared exactly.
        EXPECT_GT(p.PolarExponent, 0) << AirfoilTable[i].Name;
        // The fitted polar passes through the tabulated drag at 8 degrees.
        EXPECT_NEAR(DeriveAirfoilPolar(c, 8).DesignCD, c.CD8, 1e-12) << AirfoilTable[i].Name;
    }
}

TEST(AirfoilData, PolarExponentAndFactorExtremes)
{
    const AirfoilPolar row11 = DeriveAirfoilPolar(LookUpAirfoil(11), 0);
    EXPECT_NEAR(row11.LiftSlope, (static_cast<double>(1.1f) - static_cast<double>(0.4f)) / 8, 1e-15);
    // Follows from the row's drag rises, .0009 at a lift distance of .4 from CL0 and .0049 at .7:
    // ln(.0049 / .0009) / ln(.7 / .4) is about 3.03.
    EXPECT_NEAR(row11.PolarExponent, 3.03, 0.01);
    EXPECT_NEAR(row11.PolarFactor, 0.0144, 0.0001);
    double largestExponent = 0;
    double smallestExponent = 1e9;
    double largestFactor = 0;
    for (int i = 0; i < AirfoilCount; ++i) {
        const AirfoilPolar p = DeriveAirfoilPolar(LookUpAirfoil(i), 0);
        largestExponent = std::max(largestExponent, p.PolarExponent);
        smallestExponent = std::min(smallestExponent, p.PolarExponent);
        largestFactor = std::max(largestFactor, p.PolarFactor);
    }
    const AirfoilPolar row14 = DeriveAirfoilPolar(LookUpAirfoil(14), 0);
    // Exact comparison works because the same row goes through the same arithmetic both times.
    EXPECT_EQ(largestExponent, row14.PolarExponent);
    EXPECT_NEAR(row14.PolarExponent, 6.80, 0.01);
    EXPECT_EQ(largestFactor, row14.PolarFactor);
    EXPECT_NEAR(row14.PolarFactor, 0.734, 0.001);
    EXPECT_NEAR(smallestExponent, 1.76, 0.01);
    EXPECT_EQ(smallestExponent, DeriveAirfoilPolar(LookUpAirfoil(0), 0).PolarExponent);
}

}  // namespace
}  // namespace tarvex
