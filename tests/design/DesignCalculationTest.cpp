/*
 * Tests ComputeDesign, which finds the hub chord by iteration: starting at 0.5 feet, a pass
 * computes the blade stations and a power ratio, and a ratio outside 0.99 to 1.01 divides the hub
 * chord for the next pass. The outcome tells how the run ended, DesignTrace records the passes,
 * and DesignResults is filled as the work proceeds, so its units and any values left from an
 * earlier run depend on the outcome. The first tests pin single designs and failures; the last
 * compares a grid of inputs with ReferenceDesign, using tolerances from the condition helpers
 * above it.
 */
#include "AirfoilData.h"
#include "DesignCalculation.h"
#include "ReferenceDesign.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace tarvex {
namespace {

using testing::ReferenceDesign;
using testing::StartUpInputs;

constexpr double DegreesPerRadian = 180 / std::numbers::pi;

TEST(ComputeDesign, StartUpDesign)
{
    DesignResults r;
    DesignTrace trace;
    ASSERT_EQ(ComputeDesign(StartUpInputs(), r, &trace), DesignOutcome::Success);

    // Two ratios miss the match and the third ends the run, so the hub chord is divided twice: 0.5
    // / 1.146 / 1.0105 is about 0.432 feet, the 5.18 inches expected below. The second ratio is
    // bounded on both sides because it misses the 1.01 limit only narrowly.
    ASSERT_EQ(trace.Passes, 3);
    EXPECT_NEAR(trace.PowerRatios[0], 1.15, 0.005);
    EXPECT_GT(trace.PowerRatios[1], 1.01);
    EXPECT_LT(trace.PowerRatios[1], 1.011);
    EXPECT_NEAR(trace.PowerRatios[2], 1.00, 0.001);

    EXPECT_NEAR(r.Pitch, 81.1, 0.05);
    // The tip travels one circumference per revolution, so the diameter is tip speed * 60 / (pi *
    // RPM): 800 * 60 / (pi * 2700) = 5.66 feet, or 67.9 inches.
    EXPECT_DOUBLE_EQ(r.Diameter * 12, 800 / (2700 * std::numbers::pi) * 60 * 12);
    EXPECT_NEAR(r.Diameter * 12, 67.9, 0.05);
    EXPECT_NEAR(r.HubChord * 12, 5.18, 0.005);
    EXPECT_EQ(r.Chord[ReferenceStation], r.HubChord * 12);  // rectangular: every chord is the hub chord
    // Thrust and efficiency check each other: 200 pounds at 200 MPH (293.3 feet per second) is
    // 58,667 foot-pounds per second, 89 percent of the 66,000 available.
    EXPECT_NEAR(r.ThrustTotal, 200, 0.5);
    EXPECT_NEAR(r.Efficiency * 100, 89.0, 0.05);
    EXPECT_DOUBLE_EQ(r.PowerAvailable, 120 * 550);
    EXPECT_DOUBLE_EQ(r.TipRadius, r.Diameter / 2);
    // The final angles are degrees.
    EXPECT_GT(r.Phi[1], 45);
    // An angle left in radians would be below 1.6 and fail the lower bound of 45.
    EXPECT_LT(r.Phi[1], 90);
}

TEST(ComputeDesign, WithoutTipLossMatchesOnTheSecondPass)
{
    DesignInputs in = StartUpInputs();
    in.AllowTipLoss = false;
    DesignResults r;
    DesignTrace trace;
    ASSERT_EQ(ComputeDesign(in, r, &trace), DesignOutcome::Success);
    ASSERT_EQ(trace.Passes, 2);
    EXPECT_NEAR(trace.PowerRatios[0], 1.27, 0.005);
    // 0.994 already lies inside the 0.99 to 1.01 band, so no third pass follows.
    EXPECT_NEAR(trace.PowerRatios[1], 0.994, 0.0005);
    EXPECT_EQ(r.TipLossConstant, 0);
    EXPECT_EQ(r.TipLossFactor[50], 0);
}

TEST(ComputeDesign, LowTipSpeedStopsOnTheInducedAngle)
{
    DesignInputs in = StartUpInputs();
    in.MaxTipSpeed = 300;
    DesignResults r;
    DesignTrace trace;
    EXPECT_EQ(ComputeDesign(in, r, &trace), DesignOutcome::TipSpeedTooLow);
    EXPECT_EQ(trace.Passes, 1);  // the second pass fails the check
    // The one finished pass gave a ratio near 0.074, and dividing by it widened the hub chord from
    // 0.5 to about 6.75 feet. The second pass fails with that chord.
    EXPECT_NEAR(r.HubChord / 0.5, 13.5, 0.5);
    // The arrays of the failed pass stay in radians and feet.
    EXPECT_NEAR(r.Theta[ReferenceStation] * DegreesPerRadian, 18.7, 0.05);
    EXPECT_EQ(r.Chord[ReferenceStation], r.HubChord);
}

// The chord is zero at the tip, station 50, so anything divided by it there would spoil the
// results. The exact zeros require the tip to be handled without leaving a NaN or a rounding
// residue.
TEST(ComputeDesign, EllipticalTipCarriesNoLoad)
{
    DesignInputs in = StartUpInputs();
    in.Planform = PlanformType::EllipticalChord;
    DesignResults r;
    ASSERT_EQ(ComputeDesign(in, r), DesignOutcome::Success);
    EXPECT_EQ(r.Chord[50], 0);
    EXPECT_EQ(r.Theta[50], 0);
    EXPECT_EQ(r.StationLift[50], 0);
    EXPECT_EQ(r.StationThrust[50], 0);
    EXPECT_GT(r.Chord[49], 0);
}

TEST(ComputeDesign, TaperedChordRunsFromHubToRatioTimesHub)
{
    DesignInputs in = StartUpInputs();
    in.Planform = PlanformType::TaperedChord;
    in.TipHubChordRatio = 0.25;
    DesignResults r;
    ASSERT_EQ(ComputeDesign(in, r), DesignOutcome::Success);
    EXPECT_NEAR(r.Chord[50], 0.25 * r.HubChord * 12, 1e-12);
    // Halfway out, half of the taper remains: 0.25 + 0.5 * 0.75 = 0.625 of the hub chord. The
    // factor 12 is there because a successful design holds its station chords in inches and
    // HubChord in feet.
    EXPECT_NEAR(r.Chord[25], (0.25 + 0.5 * 0.75) * r.HubChord * 12, 1e-12);
}

TEST(ComputeDesign, DiameterDependsOnlyOnTipSpeedAndRpm)
{
    DesignResults base;
    ASSERT_EQ(ComputeDesign(StartUpInputs(), base), DesignOutcome::Success);
    using Change = void (*)(DesignInputs&);
    const Change variants[] = {
        [](DesignInputs& in) { in.CruisePower = 300; },
        [](DesignInputs& in) { in.CruiseAltitude = 0; },
        [](DesignInputs& in) { in.Airfoil = 4; },
        [](DesignInputs& in) { in.Planform = PlanformType::EllipticalChord; },
        [](DesignInputs& in) { in.NumberBlades = 4; },
    };
    for (Change change : variants) {
        DesignInputs in = StartUpInputs();
        change(in);
        DesignResults r;
        // The outcome is ignored on purpose: the diameter must come out the same however the
        // changed design ends.
        ComputeDesign(in, r);
        EXPECT_EQ(r.Diameter, base.Diameter);
    }
}

// Guards against state carried over in a reused DesignResults. The second run leaves it half
// finished, and the third must still reproduce a fresh result bit for bit.
TEST(ComputeDesign, SameInputsGiveIdenticalResultsWhateverCameBefore)
{
    DesignResults fresh;
    ASSERT_EQ(ComputeDesign(StartUpInputs(), fresh), DesignOutcome::Success);

    DesignResults reused;
    DesignInputs other = StartUpInputs();
    other.Planform = PlanformType::TaperedChord;
    other.TipHubChordRatio = 3;
    other.Alpha = 6;
    ComputeDesign(other, reused);
    other.MaxTipSpeed = 300;
    ComputeDesign(other, reused);  // a failure leaves radians and feet behind
    ASSERT_EQ(ComputeDesign(StartUpInputs(), reused), DesignOutcome::Success);

    // The length is counted from the start of the struct, so this covers the members ahead of
    // TipRadius as long as AirDensity stays the first one. Comparing bytes is stricter than ==,
    // since it also tells 0 from -0.
    EXPECT_EQ(std::memcmp(&fresh.AirDensity, &reused.AirDensity, offsetof(DesignResults, TipRadius)), 0);
    EXPECT_EQ(fresh.Pitch, reused.Pitch);
    EXPECT_EQ(fresh.ThrustTotal, reused.ThrustTotal);
    EXPECT_EQ(fresh.Efficiency, reused.Efficiency);
}

// Stations count from 1 to 50 and element 0 is unused. One result object serves the three runs, so
// a stray nonzero value from an earlier run would remain visible unless a later one overwrote it.
TEST(ComputeDesign, StationZeroIsNeverWritten)
{
    DesignResults r;
    for (double alpha : {0.0, 4.0, 8.0}) {
        DesignInputs in = StartUpInputs();
        in.Alpha = alpha;
        ComputeDesign(in, r);
    }
    for (const StationArray& a : {r.ThrustPerFoot, r.DragPerFoot, r.Chord, r.Vr, r.Vr0, r.LiftPerFoot, r.TorquePerFoot,
                                  r.Phi, r.Phi0, r.Theta, r.InducedRatio, r.Radius, r.Beta, r.StationTorque,
                                  r.StationLift, r.StationDrag, r.StationThrust, r.TipLossFactor, r.StationPitch})
        EXPECT_EQ(a[0], 0);
}

TEST(ComputeDesign, NoLiftIsRefusedBeforeAnyPass)
{
    DesignResults r;
    ASSERT_EQ(ComputeDesign(StartUpInputs(), r), DesignOutcome::Success);
    // Kept for comparison, because a refused design overwrites only part of the results.
    const DesignResults before = r;

    DesignInputs in = StartUpInputs();
    in.Airfoil = 0;  // NACA 1408 at -2 degrees: negative lift coefficient
    in.Alpha = -2;
    DesignTrace trace;
    ASSERT_EQ(ComputeDesign(in, r, &trace), DesignOutcome::NoLift);
    EXPECT_STREQ(OutcomeMessage(DesignOutcome::NoLift),
                 "The Alpha entered gives this airfoil no lift.\r\n"
                 "Please increase Alpha or choose another airfoil and try another calculation.");
    EXPECT_EQ(trace.Passes, 0);
    EXPECT_LT(r.Polar.DesignCL, 0);
    // The refusal comes after the polar, the starting hub chord and the station radii are set, but
    // before the first pass.
    EXPECT_EQ(r.HubChord, 0.5);
    EXPECT_EQ(r.Radius[50], 50 * r.StationSpacing);
    // What only a power match writes keeps the previous design's values.
    EXPECT_EQ(r.ThrustTotal, before.ThrustTotal);
    EXPECT_EQ(r.Efficiency, before.Efficiency);
    EXPECT_EQ(r.Pitch, before.Pitch);
    EXPECT_EQ(r.StationPitch, before.StationPitch);
    EXPECT_EQ(r.StationLift, before.StationLift);

    // The formulas alone would have "matched" this with negative chords.
    DesignResults literal;
    DesignInputs negative = in;
    EXPECT_EQ(ReferenceDesign(negative, literal), DesignOutcome::NoLift);
}

TEST(ComputeDesign, PowerMatchWithoutThrustIsRefused)
{
    DesignResults r;
    ASSERT_EQ(ComputeDesign(StartUpInputs(), r), DesignOutcome::Success);
    const double previousThrust = r.ThrustTotal;
    const double previousEfficiency = r.Efficiency;

    DesignInputs in = StartUpInputs();
    in.Airfoil = 0;
    in.Alpha = -0.5;  // a small positive lift coefficient
    // Slow rotation and fast flight: the tip turns at 200 feet per second while the aircraft moves
    // at 586.7, so even there the air meets the blade at about 71 degrees. The lift then acts
    // mostly against the rotation and little of it is left as thrust to overcome the drag.
    in.MaxTipSpeed = 200;
    in.CruiseAirspeed = 400;
    in.CruisePower = 10;
    in.CruiseRPM = 1200;
    DesignTrace trace;
    ASSERT_EQ(ComputeDesign(in, r, &trace), DesignOutcome::NoThrust);
    EXPECT_GT(r.Polar.DesignCL, 0);
    // The ratio of the last finished pass, the one that ended the iteration.
    const double J = trace.PowerRatios[static_cast<std::size_t>(trace.Passes - 1)];
    EXPECT_GE(J, 0.99);  // the power did match
    EXPECT_LE(J, 1.01);
    EXPECT_EQ(r.ThrustTotal, previousThrust);
    EXPECT_EQ(r.Efficiency, previousEfficiency);
    EXPECT_EQ(r.Chord[1], r.HubChord);  // feet: the conversions were not made
    EXPECT_STREQ(OutcomeMessage(DesignOutcome::NoThrust),
                 "This set of inputs gives a prop that produces no thrust.\r\n"
                 "Please change one or more inputs and try another calculation.");
}

TEST(ComputeDesign, NoConvergenceAfterAHundredPasses)
{
    DesignInputs in = StartUpInputs();
    in.Airfoil = 2;
    in.Alpha = 4;
    in.MaxTipSpeed = 200;
    in.CruisePower = 500;
    in.CruiseRPM = 5000;
    DesignResults r;
    DesignTrace trace;
    ASSERT_EQ(ComputeDesign(in, r, &trace), DesignOutcome::NoConvergence);
    EXPECT_EQ(trace.Passes, 100);
    // The hub chord is divided once more after the last pass; the arrays belong to that pass.
    const double lastRatio = trace.PowerRatios[99];
    // The planform is rectangular, so Chord[20] is the hub chord used in pass 100. Multiplying the
    // stored HubChord by the last ratio undoes the final division and must give it back.
    EXPECT_NEAR(r.HubChord * lastRatio, r.Chord[20], 1e-12 * std::fabs(r.Chord[20]));
}

/// Worst-case amplification of one-ulp input changes by f at x, so that comparisons of an
/// ill-conditioned result (a pitch near a 90 degree blade angle, a thrust integral that
/// cancels) are held to what the formulas themselves can promise.
double TanCondition(double angle)
{
    const double t = std::tan(angle);
    // The relative condition number of the tangent, |x * tan'(x) / tan(x)|, never taken below 1.
    // At 45 degrees it is about 1.57, at 89 degrees about 89. The 1e-300 keeps an angle of zero
    // from dividing zero by zero.
    return std::max(1.0, std::fabs(angle) * (1 + t * t) / std::max(std::fabs(t), 1e-300));
}

// The sum of magnitudes over the magnitude of the sum measures how much cancels: for 5 and -4 it
// is 9 / 1 = 9, so the total may be off by nine times the relative error of its terms. A sum of
// exactly zero gets 1 to avoid the division.
double SumCondition(const StationArray& f)
{
    double magnitude = 0;
    double sum = 0;
    for (int i = 1; i < StationCount; ++i) {
        magnitude += std::fabs(f[i]);
        sum += f[i];
    }
    return sum == 0 ? 1 : std::max(1.0, magnitude / std::fabs(sum));
}

// The tolerance is relative to the expected value. When that is zero, the 1e-300 floor leaves
// practically no room, so the actual value must be zero too.
void ExpectClose(double actual, double expected, double condition, const char* what)
{
    const double tolerance = 1e-12 * condition * std::max(std::fabs(expected), 1e-300);
    EXPECT_NEAR(actual, expected, tolerance) << what;
}

void ExpectArrayClose(const StationArray& actual, const StationArray& expected, const char* what,
                      const StationArray* conditionAngles = nullptr)
{
    // Without angles, an entry is judged against the largest magnitude in its array, because an
    // entry that nearly cancels to zero cannot keep twelve digits of its own. With angles, it is
    // judged against its own size, widened by TanCondition.
    double scale = 0;
    for (double v : expected)
        scale = std::max(scale, std::fabs(v));
    for (int i = 0; i < StationCount; ++i) {
        // The angles passed in are the converted ones, in degrees, while TanCondition expects
        // radians.
        const double condition = conditionAngles ? TanCondition((*conditionAngles)[i] / DegreesPerRadian) : 1;
        const double reference = conditionAngles ? std::fabs(expected[i]) : scale;
        EXPECT_NEAR(actual[i], expected[i], 1e-12 * condition * std::max(reference, 1e-300)) << what << "[" << i << "]";
    }
}

TEST(ComputeDesign, AgreesWithTheFormulasAcrossTheInputRanges)
{
    int compared = 0;
    int cases = 0;
    for (int airfoil = 0; airfoil < AirfoilCount; ++airfoil) {
        for (double alpha : {-2.0, -1.0, 0.0, 1.5, 4.0, 8.0}) {
            for (int planform = 0; planform < 3; ++planform) {
                for (double tipSpeed : {400.0, 800.0, 1000.0}) {
                    for (double airspeed : {60.0, 200.0, 400.0}) {
                        DesignInputs in = StartUpInputs();
                        in.Airfoil = airfoil;
                        in.Alpha = alpha;
                        in.Planform = static_cast<PlanformType>(planform);
                        in.TipHubChordRatio = planform == 1 ? 0.4 : 0;
                        in.MaxTipSpeed = tipSpeed;
                        in.CruiseAirspeed = airspeed;
                        // Blades, tip loss and power vary with the outer loops instead of adding
                        // loops of their own. Airfoil 3 with planform 1 gets 2 + 4 % 5 = 6 blades,
                        // tip loss on and 70 HP.
                        in.NumberBlades = 2 + (airfoil + planform) % 5;
                        in.AllowTipLoss = (airfoil + planform) % 2 == 0;
                        in.CruisePower = 40 + 30 * planform;

                        DesignResults fast;
                        DesignResults formulas;
                        DesignTrace trace;
                        const DesignOutcome outcome = ComputeDesign(in, fast, &trace);
                        const DesignOutcome expected = ReferenceDesign(in, formulas);
                        // Counted before the skip below, so that the check at the end sees how
                        // many cases were left out.
                        ++cases;
                        // A long hunt for the power is chaotic: rounding decides where it ends.
                        if (trace.Passes > 20)
                            continue;
                        SCOPED_TRACE(::testing::Message()
                                     << "airfoil " << airfoil << " alpha " << alpha << " planform " << planform
                                     << " tip speed " << tipSpeed << " airspeed " << airspeed);
                        // Must come first: the outcome decides which members are filled and in
                        // which units, so the comparisons below make sense only when both sides
                        // ended alike.
                        ASSERT_EQ(outcome, expected);
                        ++compared;
                        // A refusal for lack of lift comes before the first pass, so there are no
                        // station values to compare.
                        if (outcome == DesignOutcome::NoLift)
                            continue;
                        ExpectClose(fast.HubChord, formulas.HubChord, 1, "HubChord");
                        ExpectArrayClose(fast.Chord, formulas.Chord, "Chord");
                        ExpectArrayClose(fast.Theta, formulas.Theta, "Theta");
                        ExpectArrayClose(fast.Phi, formulas.Phi, "Phi");
                        ExpectArrayClose(fast.Phi0, formulas.Phi0, "Phi0");
                        ExpectArrayClose(fast.Beta, formulas.Beta, "Beta");
                        ExpectArrayClose(fast.Vr, formulas.Vr, "Vr");
                        ExpectArrayClose(fast.Vr0, formulas.Vr0, "Vr0");
                        ExpectArrayClose(fast.LiftPerFoot, formulas.LiftPerFoot, "LiftPerFoot");
                        ExpectArrayClose(fast.DragPerFoot, formulas.DragPerFoot, "DragPerFoot");
                        ExpectArrayClose(fast.TorquePerFoot, formulas.TorquePerFoot, "TorquePerFoot");
                        ExpectArrayClose(fast.ThrustPerFoot, formulas.ThrustPerFoot, "ThrustPerFoot");
                        ExpectArrayClose(fast.InducedRatio, formulas.InducedRatio, "InducedRatio");
                        ExpectArrayClose(fast.TipLossFactor, formulas.TipLossFactor, "TipLossFactor");
                        // Failed runs are compared up to here, in radians and feet on both sides.
                        // What follows is written only by a successful design.
                        if (outcome != DesignOutcome::Success)
                            continue;
                        ExpectArrayClose(fast.StationLift, formulas.StationLift, "StationLift");
                        ExpectArrayClose(fast.StationDrag, formulas.StationDrag, "StationDrag");
                        ExpectArrayClose(fast.StationTorque, formulas.StationTorque, "StationTorque");
                        ExpectArrayClose(fast.StationThrust, formulas.StationThrust, "StationThrust");
                        // The pitch depends on the tangent of the blade angle, so the tolerance
                        // grows as Beta nears 90 degrees.
                        ExpectArrayClose(fast.StationPitch, formulas.StationPitch, "StationPitch", &formulas.Beta);
                        ExpectClose(fast.Pitch, formulas.Pitch,
                                    TanCondition(formulas.Beta[ReferenceStation] / DegreesPerRadian), "Pitch");
                        ExpectClose(fast.TorqueTotal, formulas.TorqueTotal, SumCondition(formulas.TorquePerFoot),
                                    "TorqueTotal");
                        // Thrust per foot can change sign along the blade, so the total may be a
                        // small difference of large parts. Efficiency is proportional to the
                        // thrust and gets the same allowance.
                        ExpectClose(fast.ThrustTotal, formulas.ThrustTotal, SumCondition(formulas.ThrustPerFoot),
                                    "ThrustTotal");
                        ExpectClose(fast.Efficiency, formulas.Efficiency, SumCondition(formulas.ThrustPerFoot),
                                    "Efficiency");
                    }
                }
            }
        }
    }
    EXPECT_GE(compared, cases * 95 / 100);  // the skip for long hunts must stay the exception
}

}  // namespace
}  // namespace tarvex
