#pragma once

#include "DesignSearch.h"

#include <iosfwd>

namespace tarvex::cli {

/// Runs tarvex-explore with the given arguments (argv[0] is the program name): the search of
/// every design over the ranges given, the Pareto front written to `out` as text, JSON or
/// CSV. `showProgress` draws a progress line on `err` (the caller passes whether it is a
/// terminal); `staticThrust`, when given, fills the front's static thrust. Returns the exit
/// status: ExitDesigned, ExitBadInput, or ExitCalculationFailed when no design meets the
/// constraints or `out` cannot be written.
int RunExploreCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool showProgress,
                      const explore::StaticThrustFunction& staticThrust = {});

}  // namespace tarvex::cli
