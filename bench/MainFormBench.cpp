// The desktop program's start-up and its Calculate command, headless.

#include "Application.h"
#include "DesignSession.h"
#include "MainForm.h"
#include "MessageSeam.h"
#include "SettingsFile.h"

#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

namespace {

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

/// From creating the session and the eight windows to the main window shown and its first paint
/// done.
void BM_StartUp(benchmark::State& state)
{
    for (auto _ : state) {
        auto session = std::make_unique<DesignSession>();
        auto forms = std::make_unique<TForms>(*session, tarvex::SettingsFilePath);
        forms->MainForm.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(forms->MainForm.isVisible());
        state.PauseTiming();
        forms.reset();
        session.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
// The first start-up of the process pays for fonts, style and plugins, as the program does.
BENCHMARK(BM_StartUp)->Name("BM_StartUp/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

/// One click on Calculate with the start-up inputs, until the results are in their edits and the
/// (hidden) graph window has redrawn its picture.
void BM_Calculate(benchmark::State& state)
{
    DesignSession session;
    TForms forms(session, tarvex::SettingsFilePath);
    forms.MainForm.show();
    QCoreApplication::processEvents();
    auto* button = forms.MainForm.findChild<QPushButton*>(QStringLiteral("CalculateButton"));
    auto* pitch = forms.MainForm.findChild<QLineEdit*>(QStringLiteral("PitchEdit"));
    for (auto _ : state) {
        button->click();
        benchmark::DoNotOptimize(pitch->text());
    }
    if (pitch->text().isEmpty())
        state.SkipWithError("Calculate showed no results");
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMicrosecond);

}  // namespace
