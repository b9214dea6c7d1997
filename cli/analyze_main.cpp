#include "AnalyzeCommand.h"
#include "InterruptCleanup.h"

#include <csignal>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    tarvex::InstallInterruptCleanup();
    // A file-size limit (ulimit -f) makes a write fail with EFBIG, which is reported and exits 3,
    // instead of killing the program by SIGXFSZ without a word and with its temporary left.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return tarvex::cli::RunAnalyzeCommand(argc, argv, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Nothing should get here; if something does, say so and fail rather than abort.
        std::cerr << "tarvex-analyze: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "tarvex-analyze: unexpected error\n";
    }
    return 3;
}
