// Speed of the tonal noise on the designed start-up propeller: ten harmonics at one observer
// from its 51-station blade (the analysis of the point not counted), and a whole overflight.
#include "DesignCalculation.h"
#include "Overflight.h"
#include "TestInputs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvex;
using namespace tarvex::acoustics;

struct StartUp {
    DesignInputs Inputs = testing::StartUpInputs();
    DesignResults Results;
    analysis::Air Cruise;
    analysis::Blade Prop;
    NoiseBlade Noise;
    analysis::PointResult Point;
    StartUp()
    {
        ComputeDesign(Inputs, Results);
        Cruise = analysis::DesignAir(Inputs.CruiseAltitude);
        Prop = analysis::BladeFromDesign(Inputs, Results, analysis::DefaultCLmin, analysis::DefaultCLmax,
                                         Cruise.Density, Cruise.Viscosity);
        Noise = NoiseBladeOf(Prop, AirfoilThicknessRatio(Inputs.Airfoil));
        Point = analysis::AnalyzePoint(
            Prop, Cruise, {}, Inputs.CruiseAirspeed * unit_definitions::MetresPerSecondPerMph, Inputs.CruiseRPM);
    }
};

const StartUp& Prop()
{
    static const StartUp p;
    return p;
}

void BM_TenHarmonicsAtOneObserver(benchmark::State& state)
{
    const StartUp& p = Prop();
    for (auto _ : state) {
        ToneResult r = ToneNoise(p.Noise, p.Point, p.Cruise, {30.48, 1.6}, 10);
        benchmark::DoNotOptimize(r.LevelA);
    }
    state.counters["stations"] = static_cast<double>(p.Noise.Sections.size());
}
BENCHMARK(BM_TenHarmonicsAtOneObserver)->Unit(benchmark::kMicrosecond);

void BM_Overflight(benchmark::State& state)
{
    const StartUp& p = Prop();
    for (auto _ : state) {
        OverflightResult r = Overflight(p.Noise, p.Point, p.Cruise, DefaultOverflightHeight, 10);
        benchmark::DoNotOptimize(r.LevelA);
    }
}
BENCHMARK(BM_Overflight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
