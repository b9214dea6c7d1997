#include "AnalyzeCommand.h"
#include "InterruptCleanup.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    tarvex::InstallInterruptCleanup();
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
