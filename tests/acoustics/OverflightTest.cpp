// The loudest moment of a level overflight, against the tones at that moment and around it.
#include "Overflight.h"

#include "DesignCalculation.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvex::acoustics {
namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Degree = Pi / 180;

struct Cruise {
    DesignInputs Inputs = testing::StartUpInputs();
    DesignResults Results;
    analysis::Air Air;
    analysis::Blade Blade;
    NoiseBlade Noise;
    analysis::PointResult Point;
    Cruise()
    {
        ComputeDesign(Inputs, Results);
        Air = analysis::DesignAir(Inputs.CruiseAltitude);
        Blade = analysis::BladeFromDesign(Inputs, Results, analysis::DefaultCLmin, analysis::DefaultCLmax, Air.Density,
                                          Air.Viscosity);
        Noise = NoiseBladeOf(Blade, AirfoilThicknessRatio(Inputs.Airfoil));
        Point = analysis::AnalyzePoint(Blade, Air, {}, 89.4, Inputs.CruiseRPM);
    }
};

TEST(Overflight, TheLoudestMomentOfThePass)
{
    const Cruise c;
    ASSERT_TRUE(c.Point.Solved);
    const OverflightResult o = Overflight(c.Noise, c.Point, c.Air, 150);
    ASSERT_EQ(o.Outcome, ToneOutcome::Success);
    EXPECT_EQ(o.LevelA, o.Loudest.LevelA);
    // No moment of the pass is louder: a fine sweep of the whole path.
    for (double angle = 0.5; angle < 180; angle += 0.25) {
        const ToneResult t = ToneNoise(c.Noise, c.Point, c.Air, {150 / std::sin(angle * Degree), angle * Degree, true});
        EXPECT_LE(t.LevelA, o.LevelA + 1e-6) << angle;
    }
    // An observer on the ground hears the tones of the approaching propeller raised in pitch.
    const double bpf = c.Inputs.NumberBlades * c.Inputs.CruiseRPM / 60;
    const double doppler = 1 - c.Point.Airspeed / c.Air.SpeedOfSound * std::cos(o.Loudest.EmissionAngleRad);
    EXPECT_NEAR(o.Loudest.Harmonics[0].FrequencyHz, bpf / doppler, 1e-9);
    // Twice as high, the loudest moment is 6 dB quieter: the same moment at twice the distance.
    const OverflightResult higher = Overflight(c.Noise, c.Point, c.Air, 300);
    EXPECT_NEAR(o.LevelA - higher.LevelA, 20 * std::log10(2.0), 0.01);
}

TEST(Overflight, RefusesANonPositiveHeight)
{
    const Cruise c;
    for (double h : {0.0, -10.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(Overflight(c.Noise, c.Point, c.Air, h).Outcome, ToneOutcome::BadObserver) << h;
}

TEST(Overflight, AnAngleWithoutTonesNeverWins)
{
    // So high that the far ends of the path lie beyond any distance a double holds: the tones
    // there fail, and their empty 0 dB(A) must not pass for the loudest moment, which is one
    // that was heard, no quieter than the moment straight overhead.
    const Cruise c;
    const double high = 1e307;
    ASSERT_NE(ToneNoise(c.Noise, c.Point, c.Air, {high / std::sin(Degree), Degree, true}).Outcome,
              ToneOutcome::Success);
    const OverflightResult o = Overflight(c.Noise, c.Point, c.Air, high);
    ASSERT_EQ(o.Outcome, ToneOutcome::Success);
    EXPECT_EQ(o.Loudest.Outcome, ToneOutcome::Success);
    EXPECT_EQ(o.LevelA, o.Loudest.LevelA);
    const ToneResult overhead = ToneNoise(c.Noise, c.Point, c.Air, {high, 90 * Degree, true});
    ASSERT_EQ(overhead.Outcome, ToneOutcome::Success);
    EXPECT_GE(o.LevelA, overhead.LevelA);
    EXPECT_LT(o.LevelA, Overflight(c.Noise, c.Point, c.Air, 150).LevelA);
}

}  // namespace
}  // namespace tarvex::acoustics
