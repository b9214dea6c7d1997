#include "DesignCommand.h"
#include "InterruptCleanup.h"
#include "ProgramGuard.h"

#include <iostream>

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

int main(int argc, char** argv)
{
    tarvex::InstallInterruptCleanup();
    return tarvex::cli::RunGuarded("tarvex-design", std::cout, std::cerr, [&] {
#ifdef TARVEX_WITH_REPORT
        return tarvex::cli::RunDesignCommand(argc, argv, std::cout, std::cerr, ReportBySibling(argc, argv));
#else
        return tarvex::cli::RunDesignCommand(argc, argv, std::cout, std::cerr);
#endif
    });
}
