// Timing of one complete design: the optimised calculation against the step-by-step
// transcription of the formulas that the tests use as their yardstick.
#include "DesignCalculation.h"
#include "ReferenceDesign.h"
#include "TestInputs.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace tarvex;

using testing::StartUpInputs;

/// A fixed spread of valid inputs over every airfoil, planform and blade count.
std::vector<DesignInputs> InputMix()
{
    std::vector<DesignInputs> mix;
    const double alphas[] = {-1, 0, 2, 4, 6};
    const double speeds[] = {120, 200, 300};
    for (int airfoil = 0; airfoil < 15; ++airfoil) {
        for (int k = 0; k < 5; ++k) {
            DesignInputs in = StartUpInputs();
            in.Airfoil = airfoil;
            in.Alpha = alphas[k];
            in.NumberBlades = 2 + (airfoil + k) % 3;
            in.Planform = static_cast<PlanformType>((airfoil + k) % 3);
            in.TipHubChordRatio = in.Planform == PlanformType::TaperedChord ? 0.5 : 0;
            in.CruiseAirspeed = speeds[(airfoil + 2 * k) % 3];
            in.CruisePower = 80 + 20 * k;
            in.AllowTipLoss = (airfoil + k) % 2 == 0;
            mix.push_back(in);
        }
    }
    return mix;
}

/// Designs the inputs one after the other, round and round.
template <DesignOutcome (*Compute)(const DesignInputs&, DesignResults&)>
void Run(benchmark::State& state, const std::vector<DesignInputs>& inputs)
{
    DesignResults r;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Compute(inputs[i], r));
        benchmark::ClobberMemory();
        i = (i + 1) % inputs.size();
    }
}

/// Every design's planform made the minimum-induced-loss blade.
std::vector<DesignInputs> Optimum(std::vector<DesignInputs> inputs)
{
    for (DesignInputs& in : inputs)
        in.Planform = PlanformType::MinimumInducedLoss;
    return inputs;
}

template <DesignOutcome (*Compute)(const DesignInputs&, DesignResults&)>
void StartUp(benchmark::State& state)
{
    Run<Compute>(state, {StartUpInputs()});
}

template <DesignOutcome (*Compute)(const DesignInputs&, DesignResults&)>
void Mix(benchmark::State& state)
{
    Run<Compute>(state, InputMix());
}

/// The same spread with the minimum-induced-loss blade in place of each chord law.
template <DesignOutcome (*Compute)(const DesignInputs&, DesignResults&)>
void OptimumMix(benchmark::State& state)
{
    Run<Compute>(state, Optimum(InputMix()));
}

template <DesignOutcome (*Compute)(const DesignInputs&, DesignResults&)>
void OptimumStartUp(benchmark::State& state)
{
    Run<Compute>(state, Optimum({StartUpInputs()}));
}

DesignOutcome Optimised(const DesignInputs& in, DesignResults& r) { return ComputeDesign(in, r); }
DesignOutcome Reference(const DesignInputs& in, DesignResults& r) { return testing::ReferenceDesign(in, r); }

}  // namespace

BENCHMARK(StartUp<Optimised>)->Name("ComputeDesign/StartUp")->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(StartUp<Reference>)->Name("Formulas/StartUp")->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(Mix<Optimised>)->Name("ComputeDesign/Mix")->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(Mix<Reference>)->Name("Formulas/Mix")->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(OptimumStartUp<Optimised>)
    ->Name("ComputeDesign/MinimumInducedLoss/StartUp")
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(OptimumMix<Optimised>)->Name("ComputeDesign/MinimumInducedLoss/Mix")->Repetitions(5)->ReportAggregatesOnly();

BENCHMARK_MAIN();
