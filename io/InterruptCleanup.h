#pragma once

#include <atomic>
#include <sys/types.h>

namespace tarvex {

/// What a command-line program leaves behind when SIGINT or SIGTERM ends it: nothing of its
/// own. Once InstallInterruptCleanup() has run, the handler removes every temporary file that
/// AtomicFile has open (the target keeps its old content), stops every child process that was
/// registered here, and then ends the program by the same signal, so its parent sees why.
///
/// Everything the handler does is async-signal-safe: the paths are copied into fixed slots
/// while the program runs, and the handler only calls unlink(), kill() and raise().
///
/// A program that wants to stop gracefully (the explorer keeps what its search has found)
/// passes a flag: the first signal only sets it; a second one cleans up and ends at once.
void InstallInterruptCleanup(std::atomic<bool>* stopRequested = nullptr);

/// Sets or clears the flag that a first SIGINT or SIGTERM sets instead of ending the program.
void SetInterruptStopFlag(std::atomic<bool>* stopRequested);

/// The signal that set the stop flag, 0 when none did.
int InterruptSignal();

/// Registers a temporary file for removal by the handler; returns its slot, or -1 when all
/// slots are taken (the file is then only removed by the next write to its target).
int RegisterTemporaryFile(const char* path);
/// Forgets a temporary file once it was renamed or removed.
void ForgetTemporaryFile(int slot);

/// Registers a child process to be sent SIGTERM by the handler; returns its slot or -1.
int RegisterChildProcess(pid_t child);
void ForgetChildProcess(int slot);

}  // namespace tarvex
