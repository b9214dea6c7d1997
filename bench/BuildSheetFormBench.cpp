// The build sheet window's refresh after a new design, headless: the sheet worked out again,
// the table filled, and the two drawings painted once as the screen would.

#include "BuildSheetForm.h"
#include "DesignSession.h"

#include <QPixmap>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_BuildSheetRefreshAfterDesign(benchmark::State& state)
{
    DesignSession session;
    TBuildSheetForm form(session, "./Tarvex.ini");
    form.resize(1000, 680);
    session.Calculate(".");
    QPixmap canvas(form.size());
    for (auto _ : state) {
        // What a new design does: the session announces it and the window follows.
        session.SetResults(session.Inputs(), session.Results());
        form.render(&canvas);
        benchmark::DoNotOptimize(form.Sheet().Stations.data());
    }
    if (form.Table()->rowCount() != 9)
        state.SkipWithError("no table");
}
BENCHMARK(BM_BuildSheetRefreshAfterDesign)->Unit(benchmark::kMillisecond);

}  // namespace
