#pragma once

// Running a command-line program's entry point in the test's own process, with its output and
// its messages caught.

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tarvex::cli {

struct CommandRun {
    int Status;
    std::string Out;
    std::string Err;
};

/// Calls `entry(argc, argv, out, err)` with `program` as argv[0] followed by `args`.
template <class Entry>
CommandRun RunCommand(const char* program, std::vector<std::string> args, Entry entry)
{
    args.insert(args.begin(), program);
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int status = entry(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

}  // namespace tarvex::cli
