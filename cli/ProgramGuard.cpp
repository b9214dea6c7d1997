#include "ProgramGuard.h"

#include "CliText.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <ostream>
#include <string>

namespace tarvex::cli {

namespace {

void Report(std::ostream& err, std::string_view program, std::string_view what, std::string_view detail)
{
    std::string line(program);
    line += ": ";
    line += what;
    if (!detail.empty()) {
        line += ": ";
        line += detail;
    }
    err << TerminalText(line) << '\n' << std::flush;
}

}  // namespace

int RunGuarded(std::string_view program, std::ostream& out, std::ostream& err, const std::function<int()>& body)
{
    std::signal(SIGXFSZ, SIG_IGN);
    int status = ExitWriteOrInternalError;
    try {
        status = body();
    } catch (const std::exception& error) {
        Report(err, program, "unexpected error", error.what());
    } catch (...) {
        Report(err, program, "unexpected error", "unknown exception");
    }

    // A stream that failed during the run keeps the errno of that write unless something
    // failed since; one that is still good fails, if at all, in this flush.
    if (out.good())
        errno = 0;
    const int writeError = out.flush().good() ? 0 : errno;
    if (!out.good()) {
        Report(err, program, "write error", writeError != 0 ? std::strerror(writeError) : "");
        if (status == 0)
            status = ExitWriteOrInternalError;
    }
    return status;
}

}  // namespace tarvex::cli
