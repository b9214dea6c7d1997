#include "ReadFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tarvex {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::string TooLarge(std::size_t maxBytes) { return "it is larger than " + ByteLimitText(maxBytes); }

}  // namespace

std::string ByteLimitText(std::size_t bytes)
{
    constexpr std::size_t kb = 1024;
    if (bytes >= kb * kb && bytes % (kb * kb) == 0)
        return std::to_string(bytes / (kb * kb)) + " MB";
    if (bytes >= kb && bytes % kb == 0)
        return std::to_string(bytes / kb) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& text)
{
    text.clear();
    if (path.empty())
        return "no file name";
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0)
        return std::strerror(errno);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return TooLarge(maxBytes);

    // Read to the end rather than st_size bytes: the file may have grown since fstat.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            text.clear();
            return std::strerror(error);
        }
        if (got == 0)
            break;
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            text.clear();
            return TooLarge(maxBytes);
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return {};
}

}  // namespace tarvex
