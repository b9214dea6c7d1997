// The performance window's refresh after a new design, headless: the full-throttle sweep, the
// numbers and the four charts against airspeed redrawn; with the advance-ratio tab in front, that
// sweep and its chart as well. Target: under 30 ms.

#include "Application.h"
#include "DesignSession.h"
#include "PerformanceForm.h"

#include <QTabWidget>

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

void BM_PerformanceRefreshOnTheAdvanceRatioTab(benchmark::State& state)
{
    DesignSession session;
    TPerformanceForm form(session, "./Tarvex.ini");
    form.Tabs()->setCurrentIndex(1);
    session.Calculate(".");
    for (auto _ : state) {
        session.SetResults(session.Inputs(), session.Results());
        benchmark::DoNotOptimize(form.AdvanceSweep().data());
    }
    if (form.AdvanceSweep().size() != 41)
        state.SkipWithError("no sweep against advance ratio");
}
BENCHMARK(BM_PerformanceRefreshOnTheAdvanceRatioTab)->Unit(benchmark::kMillisecond);

}  // namespace
