// The strength of the start-up design's blade at its three cases: the stresses alone (what the
// windows and a search redo for another wood), the blade as a beam from its build sheet, the
// analysis of the three operating points, and all of it together.
#include "DesignCalculation.h"
#include "OperatingCases.h"
#include "Strength.h"
#include "TestInputs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvex;

struct Design {
    DesignInputs Inputs = testing::StartUpInputs();
    DesignResults Results;
    geometry::BuildSheet Sheet;
    Design()
    {
        ComputeDesign(Inputs, Results);
        geometry::MakeBuildSheet(Inputs, Results, {}, Sheet);
    }
};

const structure::Material& Birch()
{
    static const structure::Material birch = *structure::FindWood("birch");
    return birch;
}

void BM_StressesAtThreeCases(benchmark::State& state)
{
    const Design d;
    const structure::BladeStructure blade = structure::BladeOfSheet(d.Sheet, Birch().Density);
    const std::vector<structure::OperatingCase> cases = structure::DesignCases(d.Inputs, d.Results);
    for (auto _ : state) {
        for (const structure::OperatingCase& c : cases) {
            structure::CaseStrength s = structure::StressesAt(blade, c, Birch());
            benchmark::DoNotOptimize(s);
        }
    }
}
BENCHMARK(BM_StressesAtThreeCases)->Unit(benchmark::kMicrosecond);

void BM_BladeAsBeam(benchmark::State& state)
{
    const Design d;
    for (auto _ : state) {
        structure::BladeStructure blade = structure::BladeOfSheet(d.Sheet, Birch().Density);
        benchmark::DoNotOptimize(blade);
    }
}
BENCHMARK(BM_BladeAsBeam)->Unit(benchmark::kMicrosecond);

void BM_ThreeOperatingCases(benchmark::State& state)
{
    const Design d;
    for (auto _ : state) {
        std::vector<structure::OperatingCase> cases = structure::DesignCases(d.Inputs, d.Results);
        benchmark::DoNotOptimize(cases);
    }
}
BENCHMARK(BM_ThreeOperatingCases)->Unit(benchmark::kMicrosecond);

void BM_DesignStrength(benchmark::State& state)
{
    const Design d;
    for (auto _ : state) {
        structure::StrengthReport report = structure::DesignStrength(d.Inputs, d.Results, d.Sheet, Birch());
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_DesignStrength)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
