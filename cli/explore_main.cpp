#include "DesignCommand.h"
#include "ExploreCommand.h"
#include "InterruptCleanup.h"
#include "StaticThrust.h"

#include <unistd.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    // The first SIGINT or SIGTERM stops the search, which then writes what it has; a second
    // one ends the program at once.
    tarvex::InstallInterruptCleanup();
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
