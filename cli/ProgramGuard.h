#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

namespace tarvex::cli {

/// Exit status of a command-line program whose output could not be written, or that was ended
/// by an error nothing else caught.
inline constexpr int ExitWriteOrInternalError = 3;

/// Runs the body of a command-line program's main() and returns its exit status, so that the
/// program ends with a message and a status rather than an abort:
/// - an exception that leaves `body` is reported on `err` as "PROGRAM: unexpected error: ..."
///   and gives ExitWriteOrInternalError;
/// - once `body` has returned, `out` is flushed and checked, as other command-line tools do: a
///   failed write (a full disk, a closed pipe, a file-size limit) is reported as
///   "PROGRAM: write error: REASON" and turns a success into ExitWriteOrInternalError.
/// SIGXFSZ is ignored for the rest of the process, so that a file-size limit (ulimit -f) makes
/// a write fail with EFBIG instead of killing the program without a word.
int RunGuarded(std::string_view program, std::ostream& out, std::ostream& err, const std::function<int()>& body);

}  // namespace tarvex::cli
