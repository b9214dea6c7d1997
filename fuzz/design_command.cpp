// tarvex-design's argument handling: arguments are the input split at NUL bytes. Whatever they
// are, the command ends with one of its exit statuses and never crashes.
#include "DesignCommand.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args{"tarvex-design"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 40; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty())
        args.push_back(current);
    // Design files are fuzzed through their own target; here they would read devices and write
    // files wherever the fuzzer points them.
    std::erase_if(args, [](const std::string& a) { return a.starts_with("--input") || a.starts_with("--save"); });
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());

    std::ostringstream out;
    std::ostringstream err;
    const int status = tarvex::cli::RunDesignCommand(static_cast<int>(argv.size()), argv.data(), out, err);
    if (status != 0 && status != 2 && status != 3)
        std::abort();
    if (status != 0 && err.str().empty())
        std::abort();
    return 0;
}
