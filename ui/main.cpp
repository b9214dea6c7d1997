#include "Application.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // Every event handler shows its own errors; this is the last catch for whatever escapes the
    // start-up or the end (no memory for the application object, say): a message, never an abort.
    try {
        return RunApplication(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvex: unexpected error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "tarvex: unexpected error: unknown exception\n");
    }
    return 3;
}
