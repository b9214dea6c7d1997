#include "ReportProgram.h"

#include <cerrno>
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

    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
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
