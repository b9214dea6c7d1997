// The performance window's refresh after a new design, headless: both sweeps, the numbers and
// the five charts redrawn. Target: under 30 ms.

#include "Application.h"
#include "DesignSession.h"
#include "PerformanceForm.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PerformanceRefreshAfterDesign(benchmark::State& state)
{
    DesignSession session;
    TPerformanceForm form(session, "./Tarvex.ini");
    session.Calculate(".");
    for (auto _ : state) {
        // What a new design does: the session announces it and the window follows.
        session.SetResults(session.Inputs(), session.Results());
        benchmark::DoNotOptimize(form.Sweep().data());
    }
    if (form.Sweep().size() != 41)
        state.SkipWithError("no sweep");
}
BENCHMARK(BM_PerformanceRefreshAfterDesign)->Unit(benchmark::kMillisecond);

}  // namespace
