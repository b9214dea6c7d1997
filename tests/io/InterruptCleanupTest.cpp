#include "AtomicFile.h"
#include "InterruptCleanup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

extern char** environ;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Running(pid_t pid) { return ::kill(pid, 0) == 0; }

// A child that is half-way through writing `target` and runs a child of its own, as
// tarvex-design does while tarvex-report draws; it tells the test the grandchild's id once both
// are under way, then waits to be stopped.
pid_t StartWriter(const fs::path& target, pid_t& grandchild)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(ready[0]);
        tarvex::InstallInterruptCleanup();
        tarvex::AtomicFile file(target);
        (void)file.Write(std::string(1 << 20, 'n'));
        pid_t sleeper = 0;
        const char* argv[] = {"sleep", "30", nullptr};
        if (::posix_spawnp(&sleeper, "sleep", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            ::_exit(10);
        tarvex::RegisterChildProcess(sleeper);
        (void)!::write(ready[1], &sleeper, sizeof sleeper);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    grandchild = 0;
    if (::read(ready[0], &grandchild, sizeof grandchild) != sizeof grandchild)
        grandchild = 0;
    ::close(ready[0]);
    return writer;
}

TEST(InterruptCleanup, ASignalLeavesNoTemporaryNoChildAndTheOldFile)
{
    const fs::path dir = fs::temp_directory_path() / ("tarvex-interrupt-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "templates.pdf";
    ASSERT_EQ(tarvex::WriteFileAtomically(target, "old"), "");

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        pid_t grandchild = 0;
        const pid_t writer = StartWriter(target, grandchild);
        ASSERT_GT(writer, 0);
        ASSERT_GT(grandchild, 0);
        ASSERT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

        ASSERT_EQ(::kill(writer, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        EXPECT_EQ(ReadBytes(target), "old");
        // The grandchild was the writer's, so it is reaped by init; it must be gone soon.
        bool stopped = false;
        for (int i = 0; i < 200 && !stopped; ++i) {
            stopped = !Running(grandchild);
            if (!stopped)
                ::usleep(10000);
        }
        EXPECT_TRUE(stopped);
    }
    fs::remove_all(dir);
}

TEST(InterruptCleanup, AStopFlagTakesTheFirstSignalOnly)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::atomic<bool> stop{false};
        tarvex::InstallInterruptCleanup(&stop);
        ::raise(SIGINT);
        if (!stop.load() || tarvex::InterruptSignal() != SIGINT)
            ::_exit(1);
        ::raise(SIGINT);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

}  // namespace
