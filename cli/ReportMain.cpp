// tarvex-report: the printed report of one design as a PDF file, from the same flags as
// tarvex-design. tarvex-design runs it for --report, so that the designer itself never loads Qt.

#include "BuildSheetOutput.h"
#include "CliText.h"
#include "DesignCalculation.h"
#include "DesignCommand.h"
#include "DesignFileFlags.h"
#include "DesignFlags.h"
#include "DesignReport.h"
#include "InterruptCleanup.h"
#include "ProgramGuard.h"
#include "StrengthOutput.h"
#include "TemplatePdf.h"

#include <CLI/CLI.hpp>

#include <QGuiApplication>

#include <csignal>
#include <iostream>
#include <sstream>

#include <sys/prctl.h>

namespace {

/// The program reports its own errors. Qt's notes on the session it finds (no runtime folder
/// and the like) say nothing about the report, so only its errors get through.
void ReportQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << '\n';
}

int RunReportProgram(int argc, char** argv)
{
    using namespace tarvex;
    using namespace tarvex::cli;

    DesignFlags flags;
    std::string reportPath;
    std::string format;
    CLI::App app{"Writes the printed report of a design as a PDF file. tarvex-design --report runs it.",
                 "tarvex-report"};
    BuildSheetFlags sheetFlags;
    AddDesignFlags(app, flags);
    // The design file and units as tarvex-design takes them; its --save is done by then.
    DesignFileFlags fileFlags;
    AddDesignFileFlags(app, fileFlags);
    app.add_option("--report", reportPath, "the PDF file to write");
    // The build-sheet flags of tarvex-design come along too: --stations and the templates are
    // drawn here, the other files are tarvex-design's.
    AddBuildSheetFlags(app, sheetFlags);
    AddTemplateFlags(app, sheetFlags);
    // The strength flags too: the report's strength page is worked out in the chosen wood.
    StrengthFlags strength;
    AddStrengthFlags(app, strength);
    // tarvex-design hands on its arguments as they are; the output format is its own business.
    app.add_option("--format", format, "accepted and ignored")->group("");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e, std::cout, std::cerr);
    } catch (const CLI::ParseError& e) {
        std::ostringstream message;
        app.exit(e, message, message);
        std::cerr << TerminalText(message.str());
        return ExitBadInput;
    }

    if (reportPath.empty() && sheetFlags.TemplatesPath.empty()) {
        std::cerr << "Nothing to write: give --report or --templates\n";
        return ExitBadInput;
    }

    if (!reportPath.empty() || app.count("--report") > 0) {
        if (const std::string problem = ReportPathProblem(reportPath); !problem.empty()) {
            std::cerr << TerminalText(problem) << '\n';
            return ExitBadInput;
        }
    }

    DesignInputTexts texts;
    DesignInputs inputs;
    if (!ApplyDesignFile(app, fileFlags, flags, std::cerr) || !ReadDesignFlags(flags, texts, inputs, std::cerr) ||
        !ApplyBuildSheetSettings(app, fileFlags, flags.Units, sheetFlags, std::cerr))
        return ExitBadInput;
    structure::Material material;
    if (!ChooseMaterial(strength, flags.Units, fileFlags.Loaded.BuildSheet, material, std::cerr))
        return ExitBadInput;
    if (const std::string problem = KeepThicknessSetting(sheetFlags, fileFlags.Loaded.BuildSheet); !problem.empty()) {
        std::cerr << TerminalText(ErrorDisplayText(problem)) << '\n';
        return ExitBadInput;
    }
    DesignResults results;
    const DesignOutcome outcome = ComputeDesign(inputs, results);
    if (outcome != DesignOutcome::Success) {
        std::cerr << TerminalText(OutcomeMessage(outcome)) << '\n';
        return ExitCalculationFailed;
    }

    // Fonts and the graph picture need an application object, but no window is ever opened:
    // without a platform named, no display is needed either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(ReportQtErrors);
    int qtArgc = 1;
    char name[] = "tarvex-report";
    char* qtArgv[] = {name, nullptr};
    const QGuiApplication application(qtArgc, qtArgv);
    if (!reportPath.empty()) {
        const DesignInputTexts shown = ShownInputTexts(flags, texts);
        const std::string problem = report::WriteDesignReport(reportPath, inputs.AircraftName, texts,
                                                              SummarizeDesign(results, Separator, flags.Units), results,
                                                              flags.Units, &shown, material);
        if (!problem.empty()) {
            std::cerr << TerminalText(ErrorDisplayText(problem)) << '\n';
            return ExitCalculationFailed;
        }
    }
    if (!sheetFlags.TemplatesPath.empty()) {
        geometry::BuildSheetOptions options;
        geometry::BuildSheet sheet;
        std::string problem = BuildSheetOptionsFromFlags(sheetFlags, flags.Units,
                                                         results.TipRadius * unit_definitions::InchesPerFoot, options);
        if (problem.empty())
            problem = geometry::MakeBuildSheet(inputs, results, options, sheet);
        if (!problem.empty()) {
            std::cerr << TerminalText(ErrorDisplayText(problem)) << '\n';
            return ExitBadInput;
        }
        report::Paper paper = report::Paper::Letter;
        report::ParsePaper(sheetFlags.Paper, paper);
        problem = report::WriteTemplatesPdf(sheetFlags.TemplatesPath, sheet, paper);
        if (!problem.empty()) {
            std::cerr << TerminalText(ErrorDisplayText(problem)) << '\n';
            return ExitCalculationFailed;
        }
    }
    return ExitDesigned;
}

}  // namespace

int main(int argc, char** argv)
{
    tarvex::InstallInterruptCleanup();
    // tarvex-design runs this for --report and --templates: a designer that is killed, even by
    // SIGKILL, takes its report along, which then leaves no temporary, as on any SIGTERM.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    return tarvex::cli::RunGuarded("tarvex-report", std::cout, std::cerr, [&] { return RunReportProgram(argc, argv); });
}
