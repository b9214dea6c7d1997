// One entry point for the benchmarks of the windows: a headless application object set up as the
// program sets it up, and message boxes that never wait for a click.

#include "Application.h"
#include "MessageSeam.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    SetUpApplication(application);
    application.setQuitOnLastWindowClosed(false);
    SetMessageHandler([](QWidget*, const QString&, const QString&, MessageIcon) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
