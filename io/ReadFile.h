#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tarvex {

/// Reads the whole of `path` into `text` when it is a regular file of at most `maxBytes` bytes.
/// Returns an empty string on success, or why not in words for a message ("it is a folder",
/// "it is larger than 8 MB", "No such file or directory").
///
/// Every file a user names goes through here: a folder, a FIFO or a device is refused before a
/// byte is read (a FIFO is opened without waiting for a writer), and the size is checked before
/// reading and again while reading, so no file can make the program wait for ever or fill its
/// memory.
std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text);

/// The limit of the program's small input files (engine tables, propeller and polar files): a
/// few kilobytes each, so anything near this is not one.
inline constexpr std::size_t SmallFileLimit = 8u << 20;

/// "8 MB", "64 KB" or "100 bytes": a limit as a message states it.
std::string ByteLimitText(std::size_t bytes);

}  // namespace tarvex
