// The minimum-induced-loss design on its own: its quadrature, its failures, and the shape of
// what it writes. Its agreement with the analysis and momentum theory is checked in
// tests/analysis/MinimumInducedLossTest.cpp.
#include "DesignCalculation.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvex {
namespace {

constexpr double DegreesPerRadian = 180 / std::numbers::pi;

DesignInputs OptimumInputs()
{
    DesignInputs in = testing::StartUpInputs();
    in.Planform = PlanformType::MinimumInducedLoss;
    return in;
}

TEST(RadialWeights, IntegrateCubicsExactlyOverTheBladeTheyCover)
{
    // Both rules are exact for cubics over the span they cover: the chord laws' over the whole
    // radius but for station 1 standing in for the axis (its value counts once more as the end
    // term, h/3 f(h)), the optimum blade's from its root at 22 percent of the radius.
    struct Case {
        PlanformType Planform;
        double From;
    };
    for (const Case c : {Case{PlanformType::RectangularChord, 0.0}, Case{PlanformType::MinimumInducedLoss, 0.22}}) {
        const StationArray& w = RadialWeights(c.Planform);
        double sum = 0, cubic = 0;
        for (int i = 1; i < StationCount; ++i) {
            const double x = 0.02 * i;
            sum += w[i] * 0.02;
            cubic += w[i] * 0.02 * x * x * x;
        }
        EXPECT_NEAR(sum, 1 - c.From, 1e-14);
        const double endTerm = c.From == 0 ? 0.02 / 3 * std::pow(0.02, 3) : 0;
        EXPECT_NEAR(cubic, (1 - std::pow(c.From, 4)) / 4 + endTerm, 1e-14);
    }
    const StationArray& optimum = RadialWeights(PlanformType::MinimumInducedLoss);
    for (int i = 1; i < FirstShownStation; ++i)
        EXPECT_EQ(optimum[i], 0) << i;
}

TEST(MinimumInducedLoss, TheBladeFromItsRootAndTheWakeOfOneAdvanceRatio)
{
    for (const bool tipLoss : {true, false}) {
        DesignInputs in = OptimumInputs();
        in.AllowTipLoss = tipLoss;
        DesignResults r;
        DesignTrace trace;
        ASSERT_EQ(ComputeDesign(in, r, &trace), DesignOutcome::Success);
        EXPECT_NEAR(trace.PowerRatios[trace.Passes - 1], 1, 1e-9);
        EXPECT_LE(trace.Passes, 6);
        EXPECT_NEAR(r.PowerAbsorbed / r.PowerAvailable, 1, 1e-9);

        // The same diameter from the same tip speed as every planform.
        DesignResults rectangular;
        in.Planform = PlanformType::RectangularChord;
        ASSERT_EQ(ComputeDesign(in, rectangular), DesignOutcome::Success);
        EXPECT_EQ(r.Diameter, rectangular.Diameter);

        // No blade inside the root; there, the bare flow.
        for (int j = 1; j < FirstShownStation; ++j) {
            EXPECT_EQ(r.Chord[j], 0) << j;
            EXPECT_EQ(r.StationThrust[j], 0) << j;
            EXPECT_EQ(r.Phi0[j], r.Phi[j]) << j;
        }
        EXPECT_EQ(r.HubChord * 12, r.Chord[FirstShownStation]);
        // Betz's rigid helix: x tan(phi) is one wake advance ratio at every station, and the
        // blade meets the flow at the design alpha.
        const double lambda = 0.76 * std::tan(r.Phi0[ReferenceStation] / DegreesPerRadian);
        for (int j = FirstShownStation; j < StationCount; ++j) {
            EXPECT_NEAR(0.02 * j * std::tan(r.Phi0[j] / DegreesPerRadian), lambda, 1e-13) << j;
            EXPECT_NEAR(r.Beta[j] - r.Phi0[j], in.Alpha, 1e-12) << j;
            EXPECT_GT(r.Theta[j], 0) << j;
            if (j < StationCount - 1) {
                EXPECT_GT(r.Chord[j], 0) << j;
            }
        }
        // Prandtl's factor takes all circulation at the tip; Betz's helix alone keeps some.
        EXPECT_EQ(r.Chord[StationCount - 1] == 0, tipLoss);
        EXPECT_EQ(r.TipLossFactor[StationCount - 1], tipLoss ? 1 : 0);
        EXPECT_GT(r.Efficiency, 0.85);
        EXPECT_LT(r.Efficiency, 1);
        EXPECT_NEAR(r.Pitch, r.StationPitch[ReferenceStation], 0);
    }
}

TEST(MinimumInducedLoss, FailuresSayWhy)
{
    struct Case {
        const char* What;
        int Airfoil;
        double Alpha;
        double TipSpeed;
        DesignOutcome Outcome;
    };
    const Case cases[] = {
        // NACA 1408 at -2 degrees: CL = 0.1 - 2 x 0.1125 < 0.
        {"no lift", 0, -2, 800, DesignOutcome::NoLift},
        // A small diameter must load its blade beyond the 5-degree induced angle.
        {"tip speed too low", 11, 0, 300, DesignOutcome::TipSpeedTooLow},
        // NACA 2410 at -2 degrees: CL of a few 1e-9, so the drag of any blade that could absorb
        // the power exceeds what the power can drive.
        {"no power match", 4, -2, 800, DesignOutcome::NoConvergence},
    };
    for (const Case& c : cases) {
        DesignInputs in = OptimumInputs();
        in.Airfoil = c.Airfoil;
        in.Alpha = c.Alpha;
        in.MaxTipSpeed = c.TipSpeed;
        DesignResults r;
        EXPECT_EQ(ComputeDesign(in, r), c.Outcome) << c.What;
    }
}

}  // namespace
}  // namespace tarvex
