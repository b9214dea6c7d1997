#include "DesignCommand.h"
#include "InterruptCleanup.h"
#include "ProgramGuard.h"
#include "ReportProgram.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include <unistd.h>

#ifdef TARVEX_STEP_PROGRAM
#include "BladeStep.h"
#endif

#ifdef TARVEX_WITH_REPORT
#include "CliText.h"
#include "ReportProgram.h"

#include <string>
#include <vector>

namespace {

/// The report comes from tarvex-report, run with this program's own arguments: the designer
/// itself links no Qt, so a design printed as text, JSON or CSV starts as fast as any small
/// program, and only --report pays for loading Qt.
tarvex::cli::ReportWriter ReportBySibling(int argc, char** argv)
{
    return [argc, argv](const std::string&, const tarvex::cli::DesignRun&, std::ostream& err) {
        const std::string program = tarvex::cli::ReportProgramPath();
        std::vector<std::string> arguments{program};
        for (int k = 1; k < argc; ++k)
            arguments.emplace_back(argv[k]);
        std::string problem;
        const int status = program.empty() ? -1 : tarvex::cli::RunProgram(program, arguments, problem);
        if (status == -1) {
            err << tarvex::cli::ErrorDisplayText(problem.empty() ? "Cannot find the report program" : problem) << '\n';
            return false;
        }
        // The report program has said what went wrong itself.
        return status == 0;
    };
}

}  // namespace
#endif

namespace {

#ifdef TARVEX_STEP_PROGRAM
std::string StepFile(const tarvex::geometry::BuildSheet& sheet, const tarvex::geometry::BladeMeshOptions& options,
                     std::string& bytes)
{
    return tarvex::cad::BladeStep(sheet, options, bytes);
}
#else
bool AsksForStep(int argc, char** argv)
{
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        if (argument == "--step" || argument.starts_with("--step="))
            return true;
    }
    return false;
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    tarvex::InstallInterruptCleanup();
#ifdef TARVEX_STEP_PROGRAM
    const tarvex::cli::StepWriter stepWriter = StepFile;
#else
    // OpenCASCADE is some twenty large libraries that take ten times as long to load as the whole
    // design: only a run that writes STEP loads them, by becoming tarvex-design-step, the same
    // program with the STEP writer, installed beside this one.
    tarvex::cli::StepWriter stepWriter;
    if (AsksForStep(argc, argv)) {
        const std::string program = tarvex::cli::SiblingProgramPath(tarvex::cli::StepProgramName);
        if (!program.empty())
            ::execv(program.c_str(), argv);
        const std::string problem = "cannot run " +
                                    (program.empty() ? std::string(tarvex::cli::StepProgramName) : program) + ": " +
                                    std::strerror(errno);
        stepWriter = [problem](const auto&, const auto&, std::string&) { return problem; };
    }
#endif
    return tarvex::cli::RunGuarded("tarvex-design", std::cout, std::cerr, [&] {
#ifdef TARVEX_WITH_REPORT
        return tarvex::cli::RunDesignCommand(argc, argv, std::cout, std::cerr, ReportBySibling(argc, argv), stepWriter);
#else
        return tarvex::cli::RunDesignCommand(argc, argv, std::cout, std::cerr, {}, stepWriter);
#endif
    });
}
