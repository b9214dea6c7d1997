// The graph window's rebuild after a calculation and its read-out under a moving pointer,
// headless. Targets: a rebuild well under 1 ms, one read-out update under 0.2 ms.

#include "Application.h"
#include "DesignSession.h"
#include "GraphForm.h"
#include "MessageSeam.h"
#include "SettingsFile.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>

namespace {

/// The windows with the start-up design calculated, as after the user's first Calculate.
struct Calculated {
    DesignSession Session;
    TForms Forms{Session, tarvex::SettingsFilePath};
    TGraphForm* const GraphForm = &Forms.GraphForm;

    Calculated() { Forms.MainForm.CalculateButtonClick(); }
};

/// Clear the bitmap, replace the twelve graphs and draw them.
void BM_BuildGraphs(benchmark::State& state)
{
    Calculated calculated;
    TGraphForm* GraphForm = calculated.GraphForm;
    for (auto _ : state) {
        GraphForm->BuildGraphs();
        benchmark::DoNotOptimize(GraphForm->Bitmap().constBits());
    }
    if (!GraphForm->Graphs()[0])
        state.SkipWithError("no graphs were built");
}
BENCHMARK(BM_BuildGraphs)->Unit(benchmark::kMicrosecond);

/// One pointer movement over the image: hit test, station, text, the pop-up moved and refilled,
/// and the events that follow from it handled (its repaint included). Each movement lands on
/// another graph and station, so every one changes the text.
void BM_ReadoutUpdate(benchmark::State& state)
{
    Calculated calculated;
    TGraphForm* GraphForm = calculated.GraphForm;
    GraphForm->resize(GraphImageWidth, GraphImageHeight);
    GraphForm->show();
    QCoreApplication::processEvents();
    std::array<QPoint, 24> points{};
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int graph = static_cast<int>(k % 12);
        points[k] = QPoint(FirstGraphLeft + GraphColumnStep * (graph / 6) + 30 + 3 * static_cast<int>(k),
                           FirstGraphBottom + GraphRowStep * (graph % 6) - 20);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        GraphForm->ImageMouseMove(points[next].x(), points[next].y());
        QCoreApplication::processEvents();
        next = (next + 1) % points.size();
    }
    if (!GraphForm->ReadoutHint()->isVisible())
        state.SkipWithError("the read-out is not shown");
}
BENCHMARK(BM_ReadoutUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
