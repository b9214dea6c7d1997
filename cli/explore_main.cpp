#include "DesignCommand.h"
#include "ExploreCommand.h"
#include "InterruptCleanup.h"
#include "StaticThrust.h"

#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    // The first SIGINT or SIGTERM stops the search, which then writes what it has; a second
    // one ends the program at once.
    tarvex::InstallInterruptCleanup();
    // A file-size limit (ulimit -f) makes a write fail with EFBIG, which is reported and exits 3,
    // instead of killing the program by SIGXFSZ without a word and with its temporary left.
    std::signal(SIGXFSZ, SIG_IGN);
    // Nothing thrown gets past here: a script sees an exit status and a message, never an abort.
    try {
        // The candidates near the front are analysed off their design point: static thrust,
        // cruise at full throttle, strength.
        return tarvex::cli::RunExploreCommand(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) == 1,
                                              tarvex::analysis::DesignStaticThrustPounds, true);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
    } catch (...) {
        std::cerr << "unexpected error\n";
    }
    return tarvex::cli::ExitCalculationFailed;
}
