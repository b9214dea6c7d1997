/*
 * Finds two output flags that lead to one file: each path is resolved once, then every pair is
 * compared, by resolved name first and by the file system's own identity second.
 */
#include "PathFlags.h"

#include <filesystem>
#include <system_error>

namespace tarvex::cli {

namespace {

namespace fs = std::filesystem;

/// The file a write to `path` lands in: links followed as far as they lead, as AtomicFile
/// follows them.
fs::path Landing(const std::string& path)
{
    std::error_code ec;
    // Works for a file not yet written: the existing part is resolved and the rest appended, so
    // "./x" and "x" agree.
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path(path).lexically_normal() : p;
}

bool SameFile(const fs::path& a, const fs::path& b)
{
    if (a == b)
        return true;
    std::error_code ec;
    // Catches hard links, whose resolved names differ; an error, as when neither file exists,
    // counts as different.
    return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string SameOutputFile(const std::vector<OutputFile>& outputs)
{
    std::vector<fs::path> landings;
    landings.reserve(outputs.size());
    for (const OutputFile& o : outputs)
        landings.push_back(o.Path.empty() ? fs::path() : Landing(o.Path));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (outputs[i].Path.empty() || outputs[j].Path.empty() || !SameFile(landings[i], landings[j]))
                continue;
            return std::string(outputs[i].Flag) + " and " + outputs[j].Flag + " name one file, '" + outputs[j].Path +
                   "': give each its own";
        }
    }
    return {};
}

}  // namespace tarvex::cli
