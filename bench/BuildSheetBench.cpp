// The build sheet as a window or the command line asks for it after each design: the station
// table with every outline, and the STL of one blade.
#include "BladeMesh.h"
#include "BuildSheetTable.h"
#include "DesignCalculation.h"
#include "TestInputs.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvex;

struct Design {
    DesignInputs Inputs = testing::StartUpInputs();
    DesignResults Results;
    Design() { ComputeDesign(Inputs, Results); }
};

geometry::BuildSheet Sheet(const Design& d)
{
    geometry::BuildSheetOptions options;
    geometry::ParseStationSpacing("10%", options.Stations);
    geometry::BuildSheet sheet;
    geometry::MakeBuildSheet(d.Inputs, d.Results, options, sheet);
    return sheet;
}

void BM_StationTableAndOutlines(benchmark::State& state)
{
    const Design design;
    std::size_t points = 0;
    for (auto _ : state) {
        const geometry::BuildSheet sheet = Sheet(design);
        std::string table = geometry::StationTableText(sheet, geometry::LengthUnit::Millimetres);
        benchmark::DoNotOptimize(table);
        for (const geometry::BuildStation& s : sheet.Stations) {
            auto outline = geometry::StationOutlineMm(sheet, s);
            points += outline.size();
            benchmark::DoNotOptimize(outline);
        }
    }
    state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StationTableAndOutlines)->Unit(benchmark::kMicrosecond);

void BM_BladeStl(benchmark::State& state)
{
    const Design design;
    const geometry::BuildSheet sheet = Sheet(design);
    std::size_t facets = 0;
    for (auto _ : state) {
        const auto triangles = geometry::BladeMesh(sheet);
        std::string stl = geometry::StlBytes(triangles, "bench");
        facets = triangles.size();
        benchmark::DoNotOptimize(stl);
    }
    state.counters["facets"] = static_cast<double>(facets);
}
BENCHMARK(BM_BladeStl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
