// Speed of the off-design analysis on the designed start-up propeller: one operating point of
// its 51-station blade, the 41-point full-throttle sweep with the engine matched at each, and
// the whole study the performance window and tarvex-analyze show (top speed, sweep, design
// point with and without compressibility).
#include "BladeAnalysis.h"
#include "DesignCalculation.h"
#include "Engine.h"
#include "PerformanceStudy.h"
#include "TestInputs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvex;
using namespace tarvex::analysis;

struct StartUp {
    DesignInputs Inputs = testing::StartUpInputs();
    DesignResults Results;
    Air Cruise;
    Blade Prop;
    Engine FullThrottle;
    StartUp()
    {
        ComputeDesign(Inputs, Results);
        Cruise = DesignAir(Inputs.CruiseAltitude);
        Prop = BladeFromDesign(Inputs, Results, DefaultCLmin, DefaultCLmax, Cruise.Density, Cruise.Viscosity);
        FullThrottle.RatedPower = Inputs.CruisePower * tarvex::unit_definitions::WattsPerHorsepower;
        FullThrottle.RatedRpm = Inputs.CruiseRPM;
    }
};

const StartUp& Prop()
{
    static const StartUp p;
    return p;
}

void BM_OnePoint(benchmark::State& state)
{
    const StartUp& p = Prop();
    const double v = p.Inputs.CruiseAirspeed * tarvex::unit_definitions::MetresPerSecondPerMph;
    for (auto _ : state) {
        PointResult r = AnalyzePoint(p.Prop, p.Cruise, {}, v, p.Inputs.CruiseRPM);
        benchmark::DoNotOptimize(r.Thrust);
    }
}
BENCHMARK(BM_OnePoint)->Unit(benchmark::kMicrosecond);

/// Every model change on: the blade from the build sheet's hub end (as the study analyses it),
/// the drag rise, Viterna-Corrigan and Snel's stall delay, which is off by default.
ModelOptions EveryModel()
{
    ModelOptions o;
    o.StallDelay = StallDelayModel::Snel;
    return o;
}

void BM_OnePointEveryModel(benchmark::State& state)
{
    const StartUp& p = Prop();
    const double v = p.Inputs.CruiseAirspeed * tarvex::unit_definitions::MetresPerSecondPerMph;
    for (auto _ : state) {
        PointResult r = AnalyzePoint(p.Prop, p.Cruise, EveryModel(), v, p.Inputs.CruiseRPM);
        benchmark::DoNotOptimize(r.Thrust);
    }
}
BENCHMARK(BM_OnePointEveryModel)->Unit(benchmark::kMicrosecond);

// The same models over the design's 50 stations from 2 % of the radius (--hub-radius 0): the
// blade as it was analysed before the hub end, and the slowest case.

const Blade& WholeBlade()
{
    static const Blade b = BladeFromDesign(Prop().Inputs, Prop().Results, DefaultCLmin, DefaultCLmax,
                                           Prop().Cruise.Density, Prop().Cruise.Viscosity, 0);
    return b;
}

void BM_OnePointEveryModelWholeBlade(benchmark::State& state)
{
    const StartUp& p = Prop();
    const double v = p.Inputs.CruiseAirspeed * tarvex::unit_definitions::MetresPerSecondPerMph;
    for (auto _ : state) {
        PointResult r = AnalyzePoint(WholeBlade(), p.Cruise, EveryModel(), v, p.Inputs.CruiseRPM);
        benchmark::DoNotOptimize(r.Thrust);
    }
}
BENCHMARK(BM_OnePointEveryModelWholeBlade)->Unit(benchmark::kMicrosecond);

void BM_StaticPoint(benchmark::State& state)
{
    const StartUp& p = Prop();
    for (auto _ : state) {
        PointResult r = AnalyzePoint(p.Prop, p.Cruise, {}, 0, p.Inputs.CruiseRPM);
        benchmark::DoNotOptimize(r.Thrust);
    }
}
BENCHMARK(BM_StaticPoint)->Unit(benchmark::kMicrosecond);

void BM_FullThrottleSweep41(benchmark::State& state)
{
    const StartUp& p = Prop();
    const std::vector<double> speeds =
        Spaced(0, 1.2 * p.Inputs.CruiseAirspeed * tarvex::unit_definitions::MetresPerSecondPerMph, 41);
    for (auto _ : state) {
        std::vector<MatchedPoint> sweep = FullThrottleSweep(p.Prop, p.Cruise, {}, p.FullThrottle, speeds);
        benchmark::DoNotOptimize(sweep.back().Point.Rpm);
    }
}
BENCHMARK(BM_FullThrottleSweep41)->Unit(benchmark::kMillisecond);

void BM_PerformanceStudy(benchmark::State& state)
{
    const StartUp& p = Prop();
    for (auto _ : state) {
        PerformanceStudy s = StudyDesign(p.Inputs, p.Results, {});
        benchmark::DoNotOptimize(s.TopSpeed);
    }
}
BENCHMARK(BM_PerformanceStudy)->Unit(benchmark::kMillisecond);

void BM_FullThrottleSweep41EveryModel(benchmark::State& state)
{
    const StartUp& p = Prop();
    const std::vector<double> speeds =
        Spaced(0, 1.2 * p.Inputs.CruiseAirspeed * tarvex::unit_definitions::MetresPerSecondPerMph, 41);
    for (auto _ : state) {
        std::vector<MatchedPoint> sweep = FullThrottleSweep(p.Prop, p.Cruise, EveryModel(), p.FullThrottle, speeds);
        benchmark::DoNotOptimize(sweep.back().Point.Rpm);
    }
}
BENCHMARK(BM_FullThrottleSweep41EveryModel)->Unit(benchmark::kMillisecond);

void BM_FullThrottleSweep41EveryModelWholeBlade(benchmark::State& state)
{
    const StartUp& p = Prop();
    const std::vector<double> speeds =
        Spaced(0, 1.2 * p.Inputs.CruiseAirspeed * tarvex::unit_definitions::MetresPerSecondPerMph, 41);
    for (auto _ : state) {
        std::vector<MatchedPoint> sweep =
            FullThrottleSweep(WholeBlade(), p.Cruise, EveryModel(), p.FullThrottle, speeds);
        benchmark::DoNotOptimize(sweep.back().Point.Rpm);
    }
}
BENCHMARK(BM_FullThrottleSweep41EveryModelWholeBlade)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
