// The section laws: Tarvex's fifteen sections against the airfoil table they come from, with
// stall; QPROP's parametric polar against its user guide's formulas; tabulated polars.
#include "AirfoilData.h"
#include "SectionPolar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvex::analysis {
namespace {

constexpr double Degree = 3.141592653589793 / 180;

TEST(TarvexSectionPolar, AttachedFlowFollowsTheTablesTwoPoints)
{
    // Every row: CL0 at 0 degrees, CL8 at 8 degrees, CDMIN at CL0 and CD8 at CL8 (the
    // table's values, widened from their 32-bit floats).
    for (int row = 0; row < AirfoilCount; ++row) {
        const AirfoilCoefficients c = LookUpAirfoil(row);
        const TarvexSectionPolar s(c, DefaultCLmin, DefaultCLmax, 0);
        const SectionLift at0 = s.Lift(0, 1e6, 1);
        const SectionLift at8 = s.Lift(8 * Degree, 1e6, 1);
        EXPECT_NEAR(at0.CL, c.CL0, 1e-12) << row;
        EXPECT_NEAR(at8.CL, c.CL8, 1e-12) << row;
        EXPECT_NEAR(s.Drag(0, at0, 1e6, true).CD, c.CDMIN, 1e-12) << row;
        EXPECT_NEAR(s.Drag(8 * Degree, at8, 1e6, true).CD, c.CD8, 1e-9) << row;
        // Zero lift: the drag the table gives there.
        const double zeroLift = -c.CL0 / s.SlopePerRad();
        EXPECT_NEAR(s.Drag(zeroLift, s.Lift(zeroLift, 1e6, 1), 1e6, true).CD, c.CDCL0, 1e-9) << row;
    }
}

TEST(TarvexSectionPolar, StallHoldsTheLiftAndRaisesTheDragWithoutJumps)
{
    const TarvexSectionPolar s(LookUpAirfoil(DefaultAirfoil), -0.6, 1.4, 0);
    const double stall = (1.4 - s.CL0()) / s.SlopePerRad();
    const double negativeStall = (-0.6 - s.CL0()) / s.SlopePerRad();
    for (double edge : {stall, negativeStall}) {
        const SectionLift before = s.Lift(edge - 1e-9, 1e6, 1), after = s.Lift(edge + 1e-9, 1e6, 1);
        EXPECT_NEAR(before.CL, after.CL, 1e-6);
        EXPECT_NEAR(s.Drag(edge - 1e-9, before, 1e6, false).CD, s.Drag(edge + 1e-9, after, 1e6, false).CD, 1e-6);
    }
    const SectionLift deep = s.Lift(stall + 20 * Degree, 1e6, 1);
    EXPECT_TRUE(deep.Stalled);
    EXPECT_DOUBLE_EQ(deep.CL, 1.4);
    EXPECT_EQ(deep.CLAlpha, 0);
    // Broadside on, about the flat plate's drag of 2.
    const double broadside = -s.CL0() / s.SlopePerRad() + 90 * Degree;
    EXPECT_NEAR(s.Drag(broadside, s.Lift(broadside, 1e6, 1), 1e6, false).CD, 2, 0.2);
    EXPECT_DOUBLE_EQ(s.Lift(-30 * Degree, 1e6, 1).CL, -0.6);
}

TEST(TarvexSectionPolar, CompressibilityAndReynoldsNumber)
{
    const TarvexSectionPolar s(LookUpAirfoil(DefaultAirfoil), -0.6, 1.4, 2e6);
    const double pg = 1 / std::sqrt(1 - 0.6 * 0.6);
    EXPECT_NEAR(s.Lift(2 * Degree, 2e6, pg).CL, s.Lift(2 * Degree, 2e6, 1).CL * pg, 1e-12);
    // Drag at half the reference Reynolds number: 2^0.2 more, and nothing with the switch off.
    const SectionLift l = s.Lift(2 * Degree, 1e6, 1);
    EXPECT_NEAR(s.Drag(2 * Degree, l, 1e6, true).CD / s.Drag(2 * Degree, l, 2e6, true).CD, std::pow(2, 0.2), 1e-12);
    EXPECT_DOUBLE_EQ(s.Drag(2 * Degree, l, 1e6, false).CD, s.Drag(2 * Degree, l, 2e6, true).CD);
}

TEST(QpropPolar, TheUserGuidesFormulas)
{
    const QpropPolarData d;  // the CAM 6x3's polar
    const QpropPolar p(d);
    const double a = 3 * Degree;
    const SectionLift l = p.Lift(a, 70000, 1);
    EXPECT_NEAR(l.CL, 0.5 + 5.8 * a, 1e-12);
    const double cd = 0.028 + 0.050 * (l.CL - 0.5) * (l.CL - 0.5);
    EXPECT_NEAR(p.Drag(a, l, 70000, true).CD, cd, 1e-12);
    EXPECT_NEAR(p.Drag(a, l, 35000, true).CD, cd * std::pow(0.5, -0.7), 1e-12);
    const SectionLift low = p.Lift(-6 * Degree, 70000, 1);  // below CLCD0: the lower branch
    EXPECT_NEAR(p.Drag(-6 * Degree, low, 70000, true).CD, 0.028 + 0.020 * (low.CL - 0.5) * (low.CL - 0.5), 1e-12);
    // Clipped at CLmax, with 2 sin^2(alpha - aCD0) added; aCD0 = (CLCD0 - CL0)/CL_a = 0 here.
    const SectionLift stalled = p.Lift(15 * Degree, 70000, 1);
    EXPECT_TRUE(stalled.Stalled);
    EXPECT_DOUBLE_EQ(stalled.CL, 1.2);
    const double s = std::sin(15 * Degree);
    EXPECT_NEAR(p.Drag(15 * Degree, stalled, 70000, true).CD, 0.028 + 0.05 * 0.49 + 2 * s * s, 1e-12);
}

TEST(TabulatedPolar, InterpolatesInAngleAndReynoldsNumber)
{
    PolarTable low{2e5, 0, {0, 10 * Degree}, {0.2, 1.2}, {0.010, 0.020}};
    PolarTable high{8e5, 0, {0, 5 * Degree, 10 * Degree}, {0.3, 0.85, 1.4}, {0.008, 0.010, 0.016}};
    const TabulatedPolar p({high, low});
    // Halfway in log Re (4e5) and in angle.
    const SectionLift l = p.Lift(5 * Degree, 4e5, 1);
    EXPECT_NEAR(l.CL, 0.5 * (0.7 + 0.85), 1e-12);
    EXPECT_NEAR(p.Drag(5 * Degree, l, 4e5, true).CD, 0.5 * (0.015 + 0.010), 1e-12);
    // Held at the nearest table outside the Reynolds range, and stalled beyond the angles.
    EXPECT_NEAR(p.Lift(5 * Degree, 1e5, 1).CL, 0.7, 1e-12);
    const SectionLift beyond = p.Lift(30 * Degree, 8e5, 1);
    EXPECT_TRUE(beyond.Stalled);
    EXPECT_DOUBLE_EQ(beyond.CL, 1.4);
    const double s = std::sin(20 * Degree);
    EXPECT_NEAR(p.Drag(30 * Degree, beyond, 8e5, true).CD, 0.016 + 2 * s * s, 1e-12);
}

}  // namespace
}  // namespace tarvex::analysis
