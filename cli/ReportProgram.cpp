#include "ReportProgram.h"

#include "InterruptCleanup.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tarvex::cli {

std::string ReportProgramPath() { return SiblingProgramPath(ReportProgramName); }

std::string SiblingProgramPath(const char* name)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty())
        return {};
    return (self.parent_path() / name).string();
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& problem)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // SIGINT and SIGTERM wait until the child is registered, so a signal in between cannot leave
    // it running; the child starts with this program's own mask (exec resets the handlers).
    sigset_t interrupts;
    sigset_t old;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &interrupts, &old);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &old);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    const int slot = spawned == 0 ? RegisterChildProcess(child) : -1;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // The child is waited for and forgotten on every way out of here.
    struct Forget {
        int Slot;
        ~Forget() { ForgetChildProcess(Slot); }
    } forget{slot};
    if (spawned != 0) {
        problem = "Cannot run " + program + ": " + std::strerror(spawned);
        return -1;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            problem = "Cannot wait for " + program + ": " + std::strerror(errno);
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        problem = program + " ended abnormally";
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace tarvex::cli
