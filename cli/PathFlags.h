#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace tarvex::cli {

/// Check of every flag that names a file: an empty name (a variable that was never set, say)
/// is refused like any other bad value, never taken as "no file".
inline CLI::Validator FileNameGiven()
{
    return CLI::Validator(
        [](const std::string& text) { return text.empty() ? std::string("the file name is empty") : std::string(); },
        "FILE");
}

/// Check of a flag whose empty text would otherwise read as "not given" and leave its default:
/// an empty value is refused instead.
inline CLI::Validator TextGiven()
{
    return CLI::Validator(
        [](const std::string& text) { return text.empty() ? std::string("the value is empty") : std::string(); },
        "TEXT");
}

/// A file a run writes, and the flag that names it.
struct OutputFile {
    const char* Flag;
    std::string Path;
};

/// Two flags of one run naming one file, by the same name or by two (a link, "..", a hard
/// link): only what was written last would be left, and the run would still report success.
/// Returns the message naming both flags and the file, or an empty text. Empty paths are files
/// not asked for.
std::string SameOutputFile(const std::vector<OutputFile>& outputs);

}  // namespace tarvex::cli
