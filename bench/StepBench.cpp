// The STEP solid as tarvex-design --step and the Build Sheet window make it: one blade, and every
// blade fused with the hub. Targets: one blade within 1 s, all blades with the hub within 3 s.
#include "BladeStep.h"
#include "DesignCalculation.h"
#include "TestInputs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvex;

geometry::BuildSheet Sheet(int blades, PlanformType planform)
{
    DesignInputs inputs = testing::StartUpInputs();
    inputs.NumberBlades = blades;
    inputs.Planform = planform;
    DesignResults results;
    ComputeDesign(inputs, results);
    geometry::BuildSheet sheet;
    geometry::MakeBuildSheet(inputs, results, {}, sheet);
    return sheet;
}

void RunStep(benchmark::State& state, const geometry::BuildSheet& sheet, bool allBlades)
{
    geometry::BladeMeshOptions options;
    options.AllBlades = allBlades;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string step;
        if (!cad::BladeStep(sheet, options, step).empty()) {
            state.SkipWithError("no STEP solid");
            return;
        }
        bytes = step.size();
        benchmark::DoNotOptimize(step);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_StepOneBlade(benchmark::State& state) { RunStep(state, Sheet(2, PlanformType::RectangularChord), false); }
BENCHMARK(BM_StepOneBlade)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StepAllBladesAndHub(benchmark::State& state)
{
    RunStep(state, Sheet(static_cast<int>(state.range(0)), PlanformType::RectangularChord), true);
}
BENCHMARK(BM_StepAllBladesAndHub)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StepAllBladesEllipticalThree(benchmark::State& state)
{
    RunStep(state, Sheet(3, PlanformType::EllipticalChord), true);
}
BENCHMARK(BM_StepAllBladesEllipticalThree)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
