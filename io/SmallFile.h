#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tarvex {

/// A small input file that cannot be read; what() says why, without the file's name.
class SmallFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The whole of a small input file (an engine table, a propeller or polar file). Refuses a
/// folder, a device or a pipe (reading one could wait for ever or never end) and a file larger
/// than `limit` bytes, reading no more than `limit` + 1 bytes of it.
std::string ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

/// The limit of the program's small input files: a few kilobytes each, so anything near this
/// is not one.
inline constexpr std::size_t SmallFileLimit = 8u << 20;

}  // namespace tarvex
