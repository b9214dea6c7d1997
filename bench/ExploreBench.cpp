// Speed of the design explorer's search: designs per second on one and two threads, the
// default full search (with and without the static thrust of its candidates), and how long a
// stop request takes to end a running search.
#include "CandidateAnalysis.h"
#include "DesignCalculation.h"
#include "DesignSearch.h"
#include "StaticThrust.h"
#include "TestInputs.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

using namespace tarvex;
using namespace tarvex::explore;

SearchRequest DefaultRequest() { return {testing::StartUpInputs(), DefaultSearchSpace(), {}}; }

/// A slice of the default space (two airfoils, every other input in full): 133,250 designs.
SearchRequest SliceRequest()
{
    SearchRequest request = DefaultRequest();
    request.Space.Airfoils = {4, 11};
    return request;
}

void DesignsPerSecond(benchmark::State& state)
{
    const SearchRequest request = SliceRequest();
    SearchOptions options;
    options.Threads = static_cast<unsigned>(state.range(0));
    std::uint64_t designs = 0;
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const SearchResult result = SearchDesigns(request, options);
        designs += result.Done;
        benchmark::DoNotOptimize(result.Front.data());
    }
    // On a machine shared with other work the wall clock counts their time too; the process's
    // processor time shows what one core gives the search.
    const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    state.counters["designs_per_second"] =
        benchmark::Counter(static_cast<double>(designs), benchmark::Counter::kIsRate);
    state.counters["designs_per_cpu_second"] = static_cast<double>(designs) / cpuSeconds;
}
BENCHMARK(DesignsPerSecond)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The search as the window and tarvex-explore run it, scatter included; with argument 1 also
/// the static thrust of the candidates and their front, as both ran it before the analysis
/// stage; with 2 the analysis stage, strength checks included, as both run it by default.
void FullDefaultSearch(benchmark::State& state)
{
    const SearchRequest request = DefaultRequest();
    SearchOptions options;
    options.Threads = static_cast<unsigned>(state.range(0));
    options.ScatterColumns = 400;
    options.ScatterRows = 400;
    if (state.range(1) == 1)
        options.StaticThrust = analysis::DesignStaticThrustPounds;
    if (state.range(1) == 2) {
        UseAnalysisStage(options, request.Constraints);
    }
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        const SearchResult result = SearchDesigns(request, options);
        benchmark::DoNotOptimize(result.Front.data());
        state.counters["designs"] = static_cast<double>(result.Done);
        state.counters["feasible"] = static_cast<double>(result.Feasible);
        state.counters["front"] = static_cast<double>(result.Front.size());
        state.counters["candidates"] = static_cast<double>(result.StaticThrustCandidates.size());
        state.counters["static_front"] = static_cast<double>(result.StaticThrustFront.size());
        state.counters["analysed_front"] = static_cast<double>(result.AnalysedFront.size());
        state.counters["checked"] = static_cast<double>(result.Analysis.Checked);
        state.counters["low_safety_factor"] = static_cast<double>(result.Analysis.LowSafetyFactor);
    }
    state.counters["cpu_seconds_each"] =
        static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / static_cast<double>(state.iterations());
}
BENCHMARK(FullDefaultSearch)
    ->ArgsProduct({{1, 2}, {0, 1, 2}})
    ->ArgNames({"threads", "static_thrust"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

/// The part static thrust adds to the default search: the default candidates' designs and
/// run-ups on one thread, per candidate.
void StaticThrustOfCandidates(benchmark::State& state)
{
    const SearchRequest request = DefaultRequest();
    SearchOptions options;
    options.StaticThrust = analysis::DesignStaticThrustPounds;
    const SearchResult result = SearchDesigns(request, options);
    const DesignGrid grid(request.Fixed, request.Space);
    for (auto _ : state) {
        DesignResults r;
        for (const DesignPoint& p : result.StaticThrustCandidates) {
            const DesignInputs in = grid.Inputs(p.Index);
            ComputeDesign(in, r);
            benchmark::DoNotOptimize(analysis::DesignStaticThrustPounds(in, r));
        }
    }
    state.counters["candidates"] = static_cast<double>(result.StaticThrustCandidates.size());
    state.counters["per_candidate"] = benchmark::Counter(static_cast<double>(result.StaticThrustCandidates.size()) *
                                                             static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StaticThrustOfCandidates)->Unit(benchmark::kMillisecond)->Iterations(3);

/// What the analysis stage costs per candidate on one thread: its design, run-up and cruise
/// balance (argument 0), or the strength check of one on the unchecked front (argument 1; most
/// fail at brake release, as most the search checks do).
void AnalysisOfCandidates(benchmark::State& state)
{
    const SearchRequest request = DefaultRequest();
    SearchOptions options;
    UseAnalysisStage(options, request.Constraints);
    options.Check = nullptr;
    const SearchResult result = SearchDesigns(request, options);
    const DesignGrid grid(request.Fixed, request.Space);
    const bool strength = state.range(0) != 0;
    const std::vector<DesignPoint>& points = strength ? result.AnalysedFront : result.StaticThrustCandidates;
    for (auto _ : state) {
        DesignResults r;
        for (DesignPoint p : points) {
            const DesignInputs in = grid.Inputs(p.Index);
            ComputeDesign(in, r);
            if (strength)
                CheckCandidate(in, r, request.Constraints, p);
            else
                AnalyseCandidate(in, r, p);
            benchmark::DoNotOptimize(p);
        }
    }
    state.counters["candidates"] = static_cast<double>(points.size());
    state.counters["per_candidate"] =
        benchmark::Counter(static_cast<double>(points.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AnalysisOfCandidates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

/// From the stop request to SearchDesigns returning, the search having run for 30 ms.
void CancelLatency(benchmark::State& state)
{
    const SearchRequest request = DefaultRequest();
    SearchOptions options;
    options.Threads = 2;
    for (auto _ : state) {
        std::stop_source source;
        std::chrono::steady_clock::time_point returned;
        std::jthread search([&] {
            benchmark::DoNotOptimize(SearchDesigns(request, options, source.get_token()).Done);
            returned = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const auto requested = std::chrono::steady_clock::now();
        source.request_stop();
        search.join();
        state.SetIterationTime(std::chrono::duration<double>(returned - requested).count());
    }
}
BENCHMARK(CancelLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
