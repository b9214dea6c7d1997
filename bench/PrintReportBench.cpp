// The printed report written as a PDF file, as tarvex-design --report writes it: how long it
// takes and how large the file is.

#include "DesignCalculation.h"
#include "DesignReport.h"
#include "GraphPicture.h"
#include "PrintReport.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct StartUpDesign {
    tarvex::DesignInputTexts Texts;
    tarvex::DesignInputs Inputs;
    tarvex::DesignResults Results;
    tarvex::DesignSummary Summary;
    bool Designed = false;

    StartUpDesign()
    {
        tarvex::ReadDesignInputs(Texts, Inputs);
        Designed = tarvex::ComputeDesign(Inputs, Results) == tarvex::DesignOutcome::Success;
        Summary = tarvex::SummarizeDesign(Results);
    }
};

/// The whole --report step: the graph picture drawn, the pages laid out and the file written.
void BM_WriteReportPdf(benchmark::State& state)
{
    const StartUpDesign design;
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("report.pdf")).toStdString();
    if (!design.Designed || !dir.isValid()) {
        state.SkipWithError("no design or no temporary folder");
        return;
    }
    for (auto _ : state) {
        const std::string problem = tarvex::report::WriteDesignReport(path, design.Inputs.AircraftName, design.Texts,
                                                                      design.Summary, design.Results);
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
    state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
}
// The first report of the process pays for loading and embedding the fonts.
BENCHMARK(BM_WriteReportPdf)->Name("BM_WriteReportPdf/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteReportPdf)->Unit(benchmark::kMillisecond);

/// The graph picture alone.
void BM_RenderGraphPicture(benchmark::State& state)
{
    const StartUpDesign design;
    for (auto _ : state)
        benchmark::DoNotOptimize(tarvex::report::GraphPicture(design.Results));
}
BENCHMARK(BM_RenderGraphPicture)->Unit(benchmark::kMillisecond);

}  // namespace
