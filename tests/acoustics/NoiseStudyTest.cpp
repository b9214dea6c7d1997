// The noise study of the designed start-up propeller: its tones at an observer and its overflight
// at full throttle, and the settings it refuses.
#include "NoiseStudy.h"

#include "DesignCalculation.h"
#include "TestInputs.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace tarvex::acoustics {
namespace {

struct StartUp {
    DesignInputs Inputs = testing::StartUpInputs();
    DesignResults Results;
    analysis::Air Air;
    analysis::Blade Blade;
    NoiseBlade Noise;
    analysis::Engine FullThrottle;
    double CruiseSpeed = 0;
    StartUp()
    {
        ComputeDesign(Inputs, Results);
        Air = analysis::DesignAir(Inputs.CruiseAltitude);
        Blade = analysis::BladeFromDesign(Inputs, Results, analysis::DefaultCLmin, analysis::DefaultCLmax, Air.Density,
                                          Air.Viscosity);
        Noise = NoiseBladeOf(Blade, AirfoilThicknessRatio(Inputs.Airfoil));
        FullThrottle.RatedPower = Inputs.CruisePower * unit_definitions::WattsPerHorsepower;
        FullThrottle.RatedRpm = Inputs.CruiseRPM;
        CruiseSpeed = Inputs.CruiseAirspeed * unit_definitions::MetresPerSecondPerMph;
    }
};

TEST(NoiseStudy, ObserverAndFullThrottleOverflight)
{
    const StartUp p;
    const analysis::PointResult cruise = analysis::AnalyzePoint(p.Blade, p.Air, {}, p.CruiseSpeed, p.Inputs.CruiseRPM);
    NoiseSettings settings;  // 100 ft abeam, 150 m overflight
    const NoiseStudyResult r =
        RunNoiseStudy(p.Blade, p.Noise, p.Air, {}, cruise, settings, &p.FullThrottle, p.CruiseSpeed);
    ASSERT_EQ(r.AtObserver.Outcome, ToneOutcome::Success);
    ASSERT_TRUE(r.HaveOverflight);
    ASSERT_EQ(r.Overflight.Outcome, ToneOutcome::Success);
    EXPECT_EQ(r.OverflightAirspeed, p.CruiseSpeed);
    // Full throttle: the propeller absorbs the engine's power at the RPM it turns.
    const analysis::PointResult& flown = r.OverflightPoint.Point;
    EXPECT_NEAR(flown.Power, p.FullThrottle.PowerAt(flown.Rpm), 1e-6 * flown.Power);
    EXPECT_EQ(r.AtObserver.Harmonics.size(), 10u);
    std::printf("start-up design at 100 ft abeam: %.1f dB, %.1f dB(A), helical tip Mach %.3f; "
                "overflight at 150 m: %.1f dB(A) at %.0f deg\n",
                r.AtObserver.Level, r.AtObserver.LevelA, r.AtObserver.HelicalTipMach, r.Overflight.LevelA,
                r.Overflight.AngleRad * 180 / 3.141592653589793);
    // The overflight at a given airspeed instead, slower: the engine turns the propeller slower too.
    settings.OverflightAirspeed = 0.6 * p.CruiseSpeed;
    const NoiseStudyResult slow =
        RunNoiseStudy(p.Blade, p.Noise, p.Air, {}, cruise, settings, &p.FullThrottle, p.CruiseSpeed);
    EXPECT_EQ(slow.OverflightAirspeed, 0.6 * p.CruiseSpeed);
    EXPECT_LT(slow.OverflightPoint.Point.Rpm, flown.Rpm);
    // Without an engine there is no full throttle to fly over at.
    EXPECT_FALSE(RunNoiseStudy(p.Blade, p.Noise, p.Air, {}, cruise, settings).HaveOverflight);
}

TEST(NoiseStudy, SettingsThatCannotBeUsed)
{
    struct Case {
        NoiseSettings Settings;
        const char* Names;
    };
    auto with = [](auto change) {
        NoiseSettings s;
        change(s);
        return s;
    };
    const std::array<Case, 7> cases = {{
        {with([](NoiseSettings& s) { s.ObserverDistance = 0; }), "distance"},
        {with([](NoiseSettings& s) { s.ObserverDistance = std::nan(""); }), "distance"},
        {with([](NoiseSettings& s) { s.ObserverAngleDeg = 181; }), "angle"},
        {with([](NoiseSettings& s) { s.OverflightHeight = -1; }), "height"},
        {with([](NoiseSettings& s) { s.OverflightAirspeed = -1; }), "airspeed"},
        {with([](NoiseSettings& s) { s.Harmonics = 0; }), "harmonics"},
        {with([](NoiseSettings& s) { s.Harmonics = 51; }), "harmonics"},
    }};
    for (const Case& c : cases)
        EXPECT_NE(NoiseSettingsProblem(c.Settings).find(c.Names), std::string::npos) << c.Names;
    EXPECT_EQ(NoiseSettingsProblem({}), "");
    NoiseSettings noOverflight;
    noOverflight.Overflight = false;
    noOverflight.OverflightHeight = -1;  // not asked for, not checked
    EXPECT_EQ(NoiseSettingsProblem(noOverflight), "");
}

}  // namespace
}  // namespace tarvex::acoustics
