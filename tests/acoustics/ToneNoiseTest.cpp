// The tones of Hanson's solution against closed forms no one here wrote: Gutin's static loading
// noise, the compact thickness term of Ffowcs Williams and Hawkings, spherical spreading; the
// published trend with the tip Mach number; and the inputs it refuses.
#include "ToneNoise.h"

#include "AWeighting.h"
#include "DesignCalculation.h"
#include "TestInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace tarvex::acoustics {
namespace {

constexpr double Pi = 3.141592653589793;
constexpr double Degree = Pi / 180;
constexpr double Foot = 0.3048;
constexpr double PoundForce = 4.4482216152605;
constexpr double Horsepower = 745.69987158227022;

/// A propeller whose loads all sit on one short element at `radius`: `thrust` N and `torque`
/// N m for all blades, over 1 cm of span.
struct PointLoaded {
    NoiseBlade Blade;
    analysis::PointResult Point;
    PointLoaded(int blades, double tipRadius, double radius, double chord, double thicknessRatio, double thrust,
                double torque, double rpm, double airspeed = 0)
    {
        constexpr double span = 0.01;
        Blade.BladeCount = blades;
        Blade.TipRadius = tipRadius;
        Blade.Sections = {{radius, chord, thicknessRatio, span}};
        Point.Solved = true;
        Point.Rpm = rpm;
        Point.Airspeed = airspeed;
        analysis::StationResult s;
        s.Radius = radius;
        s.ThrustPerSpan = thrust / span;
        s.TorquePerSpan = torque / span;
        Point.Stations = {s};
    }
};

/// Gutin's formula for the rms pressure of harmonic m of a static propeller whose thrust T and
/// torque Q act at the effective radius R_e (L. Gutin, "On the sound field of a rotating
/// propeller", 1936, NACA TM 1195, 1948):
/// p = m B omega / (2 sqrt2 pi c S) |Q c / (omega R_e^2) - T cos(theta)| J_mB(m B omega R_e sin(theta) / c).
/// The engineering form with 169.3 and 0.76 (dyn/cm^2, ft, hp, lb) is the same at c = 1120 ft/s,
/// its 0.76 rounded from 0.767: where thrust and torque nearly cancel, ahead of the disk, that
/// rounding alone moves it by more than half a decibel, so the test takes the formula unrounded.
double GutinPascal(int m, int blades, double omega, double effectiveRadius, double c, double distance, double torque,
                   double thrust, double thetaRad)
{
    const double x = m * blades * omega * effectiveRadius * std::sin(thetaRad) / c;
    return m * blades * omega / (2 * std::sqrt(2.0) * Pi * c * distance) *
           std::fabs(torque * c / (omega * effectiveRadius * effectiveRadius) - thrust * std::cos(thetaRad)) *
           std::fabs(std::cyl_bessel_j(m * blades, x));
}

const analysis::Air GutinAir{1.225, 1.81e-5, 1120 * Foot};

TEST(ToneNoise, StaticLoadingNoiseIsGutins)
{
    struct Case {
        int Blades;
        double RadiusFt, Rpm, Horsepower, ThrustPounds;
    };
    constexpr std::array<Case, 3> cases = {{
        {2, 3.0, 2700, 100, 450},  // a light aircraft on the run-up
        {3, 2.5, 2400, 150, 600},
        {4, 1.0, 6000, 10, 60},  // a small fan-like rotor
    }};
    for (const Case& c : cases) {
        const double tipRadius = c.RadiusFt * Foot;
        const double omega = c.Rpm * 2 * Pi / 60;
        // A narrow chord (3 % of the radius) at the effective radius: Gutin's loads are points,
        // and the chordwise spread he leaves out costs 0.15 dB at the fourth harmonic of four
        // blades (mB c/r = 0.6).
        const PointLoaded prop(c.Blades, tipRadius, 0.8 * tipRadius, 0.03 * tipRadius, 0, c.ThrustPounds * PoundForce,
                               c.Horsepower * Horsepower / omega, c.Rpm);
        for (double angle : {20.0, 45.0, 70.0, 90.0, 110.0, 135.0, 160.0}) {
            const double distance = 100 * Foot;
            const ToneResult r = ToneNoise(prop.Blade, prop.Point, GutinAir, {distance, angle * Degree}, 4);
            ASSERT_EQ(r.Outcome, ToneOutcome::Success);
            for (const ToneHarmonic& h : r.Harmonics) {
                const double gutin = PressureLevel(
                    GutinPascal(h.Number, c.Blades, omega, 0.8 * tipRadius, GutinAir.SpeedOfSound, distance,
                                c.Horsepower * Horsepower / omega, c.ThrustPounds * PoundForce, angle * Degree));
                EXPECT_NEAR(h.Level, gutin, 0.5) << c.Blades << " blades, " << angle << " deg, harmonic " << h.Number;
                EXPECT_EQ(h.ThicknessPa, 0);
                EXPECT_NEAR(h.FrequencyHz, h.Number * c.Blades * c.Rpm / 60, 1e-9);
            }
        }
    }
}

TEST(ToneNoise, CompactThicknessNoiseIsARotatingVolume)
{
    // Ffowcs Williams and Hawkings' thickness term for a body small beside the wavelength at low
    // Mach number: rho d^2/dt^2 (V x.u)/(4 pi c r) over a circle, which for harmonic m of B bodies of
    // volume V at radius r_e is rho B (mB omega)^2 V J_mB(mB omega r_e sin(theta)/c) / (2 sqrt2 pi S) rms.
    const double tipRadius = 1, radius = 0.7, chord = 0.004, thickness = 0.12, rpm = 1500;
    const PointLoaded prop(2, tipRadius, radius, chord, thickness, 0, 0, rpm);
    const double omega = rpm * 2 * Pi / 60;
    const double volume = 2.0 / 3 * thickness * chord * chord * prop.Blade.Sections[0].Weight;
    for (double angle : {30.0, 90.0, 140.0}) {
        const double distance = 50;
        const ToneResult r = ToneNoise(prop.Blade, prop.Point, GutinAir, {distance, angle * Degree}, 3);
        ASSERT_EQ(r.Outcome, ToneOutcome::Success);
        for (const ToneHarmonic& h : r.Harmonics) {
            const double w = h.Number * 2 * omega;
            const double expected =
                GutinAir.Density * 2 * w * w * volume *
                std::cyl_bessel_j(h.Number * 2, w * radius * std::sin(angle * Degree) / GutinAir.SpeedOfSound) /
                (2 * std::sqrt(2.0) * Pi * distance);
            EXPECT_NEAR(h.ThicknessPa / std::fabs(expected), 1, 1e-4) << angle << " deg, harmonic " << h.Number;
            EXPECT_EQ(h.LoadingPa, 0);
        }
    }
}

/// The start-up design's blade at its cruise point.
struct StartUpProp {
    DesignInputs Inputs = testing::StartUpInputs();
    DesignResults Results;
    analysis::Air Cruise;
    analysis::Blade Blade;
    NoiseBlade Noise;
    StartUpProp()
    {
        ComputeDesign(Inputs, Results);
        Cruise = analysis::DesignAir(Inputs.CruiseAltitude);
        Blade = analysis::BladeFromDesign(Inputs, Results, analysis::DefaultCLmin, analysis::DefaultCLmax,
                                          Cruise.Density, Cruise.Viscosity);
        Noise = NoiseBladeOf(Blade, AirfoilThicknessRatio(Inputs.Airfoil));
    }
    analysis::PointResult At(double airspeed, double rpm) const
    {
        return analysis::AnalyzePoint(Blade, Cruise, {}, airspeed, rpm);
    }
};

TEST(ToneNoise, SixDecibelsPerDoublingOfDistance)
{
    const StartUpProp prop;
    struct Case {
        double Airspeed, Angle;
    };
    for (const Case c : {Case{0, 100}, Case{40, 60}, Case{89, 90}, Case{89, 130}}) {
        const analysis::PointResult point = prop.At(c.Airspeed, 2700);
        ASSERT_TRUE(point.Solved);
        const ToneResult near = ToneNoise(prop.Noise, point, prop.Cruise, {30, c.Angle * Degree}, 10);
        const ToneResult far = ToneNoise(prop.Noise, point, prop.Cruise, {60, c.Angle * Degree}, 10);
        ASSERT_EQ(near.Outcome, ToneOutcome::Success);
        for (std::size_t m = 0; m < near.Harmonics.size(); ++m)
            EXPECT_NEAR(near.Harmonics[m].Level - far.Harmonics[m].Level, 20 * std::log10(2.0), 1e-9);
        EXPECT_NEAR(near.LevelA - far.LevelA, 20 * std::log10(2.0), 1e-9);
    }
}

TEST(ToneNoise, LoadingNoiseGrowsWithTheTipMachNumber)
{
    // Gutin's and Hanson's published trends: at a given thrust and power the loading noise rises
    // with the tip Mach number, and the higher harmonics rise faster than the first, so that
    // they count for more the nearer the tip comes to sound.
    const double tipRadius = 1.0;
    std::vector<ToneResult> runs;
    for (double tipMach : {0.4, 0.5, 0.6, 0.7, 0.8, 0.9}) {
        const double omega = tipMach * GutinAir.SpeedOfSound / tipRadius;
        const PointLoaded prop(2, tipRadius, 0.8, 0.12, 0, 2000, 60e3 / omega, omega * 60 / (2 * Pi));
        runs.push_back(ToneNoise(prop.Blade, prop.Point, GutinAir, {100, 105 * Degree}, 10));
        ASSERT_EQ(runs.back().Outcome, ToneOutcome::Success);
    }
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_GT(runs[i].Level, runs[i - 1].Level + 1) << i;
        for (int m = 1; m < 10; ++m) {
            const double rise = runs[i].Harmonics[m].Level - runs[i - 1].Harmonics[m].Level;
            const double riseBelow = runs[i].Harmonics[m - 1].Level - runs[i - 1].Harmonics[m - 1].Level;
            EXPECT_GT(rise, riseBelow) << "harmonic " << m + 1 << ", step " << i;
        }
    }
}

TEST(ToneNoise, WithoutLoadsOnlyTheThicknessNoiseIsLeft)
{
    const StartUpProp prop;
    const analysis::PointResult loaded = prop.At(89, 2700);
    ASSERT_TRUE(loaded.Solved);
    analysis::PointResult unloaded = loaded;
    for (analysis::StationResult& s : unloaded.Stations)
        s.ThrustPerSpan = s.TorquePerSpan = 0;
    for (double angle : {45.0, 90.0, 135.0}) {
        const ToneResult a = ToneNoise(prop.Noise, loaded, prop.Cruise, {30, angle * Degree}, 10);
        const ToneResult b = ToneNoise(prop.Noise, unloaded, prop.Cruise, {30, angle * Degree}, 10);
        for (std::size_t m = 0; m < a.Harmonics.size(); ++m) {
            EXPECT_GT(a.Harmonics[m].LoadingPa, 0);
            EXPECT_EQ(b.Harmonics[m].LoadingPa, 0);
            EXPECT_EQ(b.Harmonics[m].ThicknessPa, a.Harmonics[m].ThicknessPa);
            EXPECT_EQ(b.Harmonics[m].PressurePa, a.Harmonics[m].ThicknessPa);
        }
    }
}

TEST(ToneNoise, TheSoundHeardLeftFromBehind)
{
    // In flight the sound heard left the hub where it was a propagation time earlier, so its
    // path r obeys r^2 = (x + M r)^2 + y^2 with the observer at (x, y) from the hub now.
    for (double mach : {0.0, 0.2, 0.5}) {
        for (double angle : {0.0, 30.0, 90.0, 150.0, 180.0}) {
            const Observer o{40, angle * Degree};
            double theta = 0, r = 0;
            EmissionGeometry(o, mach, theta, r);
            const double x = 40 * std::cos(angle * Degree), y = 40 * std::sin(angle * Degree);
            EXPECT_NEAR(r * r, (x + mach * r) * (x + mach * r) + y * y, 1e-9);
            EXPECT_NEAR(r * std::cos(theta), x + mach * r, 1e-9);
            // The source was behind where it is now: the sound came from further ahead.
            EXPECT_LE(theta, angle * Degree + 1e-12);
        }
    }
}

TEST(ToneNoise, OnTheAxisOfAStaticPropellerThereIsNoTone)
{
    const StartUpProp prop;
    const analysis::PointResult point = prop.At(0, 2700);
    const ToneResult r = ToneNoise(prop.Noise, point, prop.Cruise, {30, 0}, 10);
    ASSERT_EQ(r.Outcome, ToneOutcome::Success);
    EXPECT_EQ(r.Level, QuietestLevel);
    EXPECT_EQ(r.LevelA, QuietestLevel);
    for (const ToneHarmonic& h : r.Harmonics)
        EXPECT_EQ(h.Level, QuietestLevel);
}

TEST(ToneNoise, RefusesWhatItCannotAnswer)
{
    const StartUpProp prop;
    const analysis::PointResult good = prop.At(89, 2700);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct Case {
        const char* Name;
        Observer Where;
        int Harmonics;
        double Airspeed;
        ToneOutcome Expected;
    };
    const std::array<Case, 10> cases = {{
        {"zero distance", {0, 1}, 10, 89, ToneOutcome::BadObserver},
        {"within the disk", {prop.Noise.TipRadius, 1}, 10, 89, ToneOutcome::BadObserver},
        {"infinite distance", {inf, 1}, 10, 89, ToneOutcome::BadObserver},
        {"angle not a number", {30, nan}, 10, 89, ToneOutcome::BadObserver},
        {"angle past 180", {30, 3.2}, 10, 89, ToneOutcome::BadObserver},
        {"negative angle", {30, -0.1}, 10, 89, ToneOutcome::BadObserver},
        {"no harmonic", {30, 1}, 0, 89, ToneOutcome::BadHarmonics},
        {"too many harmonics", {30, 1}, MaxHarmonics + 1, 89, ToneOutcome::BadHarmonics},
        {"flight at Mach 0.95", {30, 1}, 10, 0.95 * 330, ToneOutcome::TransonicFlight},
        {"airspeed not a number", {30, 1}, 10, nan, ToneOutcome::BadBlade},
    }};
    for (const Case& c : cases) {
        analysis::PointResult p = good;
        p.Airspeed = c.Airspeed;
        const ToneResult r = ToneNoise(prop.Noise, p, prop.Cruise, c.Where, c.Harmonics);
        EXPECT_EQ(r.Outcome, c.Expected) << c.Name;
        EXPECT_TRUE(r.Harmonics.empty()) << c.Name;
    }
    analysis::PointResult unsolved = good;
    unsolved.Solved = false;
    EXPECT_EQ(ToneNoise(prop.Noise, unsolved, prop.Cruise, {30, 1}).Outcome, ToneOutcome::UnsolvedPoint);
    NoiseBlade shorter = prop.Noise;
    shorter.Sections.pop_back();
    EXPECT_EQ(ToneNoise(shorter, good, prop.Cruise, {30, 1}).Outcome, ToneOutcome::BadBlade);
    analysis::PointResult bad = good;
    bad.Stations[3].ThrustPerSpan = nan;
    EXPECT_EQ(ToneNoise(prop.Noise, bad, prop.Cruise, {30, 1}).Outcome, ToneOutcome::BadBlade);
    // Every number finite, their product not: no level rather than an infinite one.
    bad.Stations[3].ThrustPerSpan = std::numeric_limits<double>::max();
    NoiseBlade huge = prop.Noise;
    huge.Sections[3].Weight = 1e10;
    const ToneResult overflow = ToneNoise(huge, bad, prop.Cruise, {30, 1});
    EXPECT_EQ(overflow.Outcome, ToneOutcome::BadBlade);
    EXPECT_TRUE(overflow.Harmonics.empty());
}

TEST(ToneNoise, ThicknessRatioOfTheSections)
{
    EXPECT_DOUBLE_EQ(AirfoilThicknessRatio(0), 0.08);   // NACA 1408
    EXPECT_DOUBLE_EQ(AirfoilThicknessRatio(11), 0.15);  // NACA 4415/Clark Y
    EXPECT_DOUBLE_EQ(AirfoilThicknessRatio(14), 0.24);  // NACA 4424
}

}  // namespace
}  // namespace tarvex::acoustics
