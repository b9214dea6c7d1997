#include "SmallFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace tarvex {

std::string ReadSmallFile(const std::filesystem::path& path, std::size_t limit)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status))
        throw SmallFileError("cannot be read (it is a folder)");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw SmallFileError("cannot be read (it is not a regular file)");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SmallFileError(std::string("cannot be read (") + std::strerror(errno) + ")");
    std::string text;
    std::array<char, 64 * 1024> buffer{};
    while (text.size() <= limit) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    if (in.bad())
        throw SmallFileError(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (text.size() > limit)
        throw SmallFileError("is larger than " + std::to_string(limit >> 20) + " MB");
    return text;
}

}  // namespace tarvex
