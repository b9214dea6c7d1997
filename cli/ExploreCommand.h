#pragma once

#include "DesignSearch.h"

#include <cstddef>
#include <iosfwd>

namespace tarvex::cli {

/// Most designs --static-candidates may give a static thrust: each takes an off-design analysis
/// of some milliseconds, and a hundred thousand of them take minutes already.
inline constexpr std::size_t MaxStaticCandidates = 100000;
/// Most threads --threads may ask for.
inline constexpr unsigned MaxSearchThreads = 1024;

/// Runs tarvex-explore with the given arguments (argv[0] is the program name): the search of
/// every design over the ranges given, the Pareto front written to `out` as text, JSON or
/// CSV. `showProgress` draws a progress line on `err` (the caller passes whether it is a
/// terminal); `staticThrust`, when given, fills the front's static thrust. `analysisStage`
/// analyses the candidates near the front at cruise (explore::UseAnalysisStage) and writes
/// their front by the analysis, with its constraints' flags. Returns the exit
/// status: ExitDesigned, ExitBadInput, or ExitCalculationFailed when no design meets the
/// constraints, `out` cannot be written or the search failed (threads that cannot be started,
/// memory that ran out). A SIGINT or SIGTERM caught by InterruptCleanup stops the search: what
/// it found so far is written, marked as partial, and the status is 128 plus the signal's
/// number, as a shell gives for a program the signal ended.
int RunExploreCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool showProgress,
                      const explore::StaticThrustFunction& staticThrust = {}, bool analysisStage = false);

}  // namespace tarvex::cli
