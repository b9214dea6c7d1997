#pragma once

#include <iosfwd>

namespace tarvex::cli {

/// Runs tarvex-analyze with the given arguments (argv[0] is the program name): the designed
/// propeller, or a QPROP propeller file, analysed off its design point. Output goes to `out`,
/// messages to `err`; returns the exit status: 0, 2 for bad input, 3 when some point has no
/// solution or a file cannot be written.
int RunAnalyzeCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tarvex::cli
