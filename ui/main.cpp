#include "Application.h"
#include "InterruptCleanup.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr char Usage[] =
    "Usage: tarvex [Qt options] [DESIGN.tarvex]\n"
    "Designs a fixed-pitch aircraft propeller for one cruise condition, in a window.\n"
    "A design file given is opened at start-up. The Qt options (-platform NAME, -style NAME, ...)\n"
    "are Qt's own. The designer without windows is tarvex-design; see also tarvex-analyze,\n"
    "tarvex-explore and tarvex-report, and man tarvex.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the version and exit\n";

// Answered before Qt starts, so asking needs no display; anything else is Qt's or a file name.
int AnswerAndExit(const char* text)
{
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "tarvex: write error\n");
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return AnswerAndExit(Usage);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return AnswerAndExit("tarvex " TARVEX_VERSION "\n");
    // Every event handler shows its own errors; this is the last catch for whatever escapes the
    // start-up or the end (no memory for the application object, say): a message, never an abort.
    // A window killed by SIGINT or SIGTERM while it saves leaves no temporary file behind.
    tarvex::InstallInterruptCleanup();
    try {
        return RunApplication(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvex: unexpected error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "tarvex: unexpected error: unknown exception\n");
    }
    return 3;
}
