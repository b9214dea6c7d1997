// tarvex-design as a script meets it: a whole process, from start to exit, for a design printed
// as JSON, beside a C++ program that only prints a line. Target: within twice the yardstick.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

/// Runs `arguments` with its standard output thrown away; false when it did not exit with 0.
bool RunQuietly(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::vector<std::string> PrintLine = {PRINT_LINE_PROGRAM};
const std::vector<std::string> DesignJson = {TARVEX_DESIGN_PROGRAM, "--format", "json"};

void RunEach(benchmark::State& state, const std::vector<std::string>& command)
{
    for (auto _ : state) {
        if (!RunQuietly(command)) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_PrintLine(benchmark::State& state) { RunEach(state, PrintLine); }
BENCHMARK(BM_PrintLine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DesignJson(benchmark::State& state) { RunEach(state, DesignJson); }
BENCHMARK(BM_DesignJson)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Both in turn, so that a busy machine slows them alike: the ratio is the figure to read.
void BM_SideBySide(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration line{};
    Clock::duration design{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool lineOk = RunQuietly(PrintLine);
        const auto t1 = Clock::now();
        const bool designOk = RunQuietly(DesignJson);
        const auto t2 = Clock::now();
        if (!lineOk || !designOk) {
            state.SkipWithError("a program failed");
            return;
        }
        line += t1 - t0;
        design += t2 - t1;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["print_line_ms"] = ms(line);
    state.counters["design_json_ms"] = ms(design);
    state.counters["ratio"] = ms(design) / ms(line);
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
