#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tarvex::cli {

/// Check of every flag that names a file: an empty name (a variable that was never set, say)
/// is refused like any other bad value, never taken as "no file".
inline CLI::Validator FileNameGiven()
{
    return CLI::Validator(
        [](const std::string& text) { return text.empty() ? std::string("the file name is empty") : std::string(); },
        "FILE");
}

}  // namespace tarvex::cli
