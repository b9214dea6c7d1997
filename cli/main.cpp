#include "DesignCommand.h"
#include "ProgramGuard.h"

#include <iostream>

#ifdef TARVEX_WITH_REPORT
#include "DesignReport.h"

#include <QApplication>

namespace {

/// The command reports its own errors. Qt's notes on the session it finds (no runtime folder
/// and the like) say nothing about the report, so only its errors get through.
void ReportQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << '\n';
}

std::string WriteReport(const std::string& path, const tarvex::cli::DesignRun& run)
{
    // Fonts and the graph picture need an application object, but the command never opens a
    // window: without a platform named, it needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(ReportQtErrors);
    int argc = 1;
    char name[] = "tarvex-design";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    return tarvex::report::WriteDesignReport(path, run.Inputs.AircraftName, run.Texts, run.Summary, run.Results);
}

}  // namespace
#endif

int main(int argc, char** argv)
{
    return tarvex::cli::RunGuarded("tarvex-design", std::cout, std::cerr, [&] {
#ifdef TARVEX_WITH_REPORT
        return tarvex::cli::RunDesignCommand(argc, argv, std::cout, std::cerr, WriteReport);
#else
        return tarvex::cli::RunDesignCommand(argc, argv, std::cout, std::cerr);
#endif
    });
}
