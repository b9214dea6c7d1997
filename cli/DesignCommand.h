#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "BuildSheetOutput.h"
#include "DesignInputTexts.h"
#include "DesignModel.h"
#include "DesignSummary.h"

namespace tarvex::cli {

/// Exit statuses of tarvex-design.
inline constexpr int ExitDesigned = 0;
inline constexpr int ExitBadInput = 2;
inline constexpr int ExitCalculationFailed = 3;

/// Everything a successful run knows, for writers that add output formats of their own.
struct DesignRun {
    DesignInputTexts Texts;
    DesignInputs Inputs;
    DesignResults Results;
    DesignSummary Summary;
    UnitSystem Units = UnitSystem::US;  ///< of Texts and Summary; Inputs and Results are US
};

/// Writes the printed report of a design to a file. False after its message has gone to `err`.
using ReportWriter = std::function<bool(const std::string& path, const DesignRun& run, std::ostream& err)>;

/// Runs tarvex-design with the given arguments (argv[0] is the program name). Output goes to
/// `out`, messages to `err`; returns the exit status. `reportWriter`, when set, serves --report;
/// `stepWriter`, when set, serves --step.
int RunDesignCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     const ReportWriter& reportWriter = {}, const StepWriter& stepWriter = {});

}  // namespace tarvex::cli
