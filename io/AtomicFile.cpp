#include "AtomicFile.h"

#include "InterruptCleanup.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tarvex {

namespace {

// A name in a folder is at most 255 bytes on every file system Tarvex runs on; the temporary
// adds a dot, ".tmp", a process ID and a counter. Room for all of that is kept by shortening the
// target's name in the temporary's, so that a target of any legal name can be written.
constexpr std::size_t NameMax = 255;
constexpr std::size_t TempTailMax = 4 + 10 + 1 + 10;  // ".tmp", pid, '-', counter

std::string TempPrefix(const std::filesystem::path& target)
{
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
    std::string name(1, '.');
    const std::string file = target.filename().string();
    name.append(file, 0, std::min(file.size(), NameMax - 1 - TempTailMax));
    name += ".tmp";
    return name;
}

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target)
{
    if (target.empty()) {
        Fail("no file name");
        return;
    }
    std::error_code ec;
    finalPath_ = target;
    // Follow a chain of links by hand: weakly_canonical would also resolve the directories,
    // which is harmless, but a dangling link must still name the file it would create.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(finalPath_, ec); ++hops) {
        std::filesystem::path next = std::filesystem::read_symlink(finalPath_, ec);
        if (ec)
            break;
        finalPath_ = next.is_absolute() ? next : finalPath_.parent_path() / next;
    }

    struct stat old {};
    const bool exists = ::stat(finalPath_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        Fail(S_ISDIR(old.st_mode) ? "it is a directory" : "it is not a regular file");
        return;
    }
    if (!exists && errno != ENOENT) {
        Fail(ErrnoText(errno));
        return;
    }
    // As cp does: a file the user may not write is not replaced, though renaming over it
    // would succeed. A file without any write bit counts as protected even for root, who may
    // write anything: its owner took the bits away to keep it.
    if (exists && (old.st_mode & 0222) == 0) {
        Fail("it is write-protected");
        return;
    }
    if (exists && ::access(finalPath_.c_str(), W_OK) != 0) {
        Fail(errno == EACCES ? std::string("it is write-protected") : ErrnoText(errno));
        return;
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
    // A live writer's temporary is left alone for a day: a long PDF takes minutes.
    RemoveStaleTemporaries(finalPath_, 24 * 60 * 60);

    static unsigned counter = 0;
    const std::filesystem::path dir =
        finalPath_.has_parent_path() ? finalPath_.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        std::string name = TempPrefix(finalPath_);
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(++counter);
        tempPath_ = (dir / name).string();
        // Created with the final mode from the start (less the umask): the data is never
        // readable by anyone the old file kept out.
        fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int error = errno;
        tempPath_.clear();
        Fail(ErrnoText(error));
        return;
    }
    interruptSlot_ = RegisterTemporaryFile(tempPath_.c_str());
    if (exists) {
        // The umask may have taken bits the old file had; put them back, and keep its owner
        // where this user may.
        (void)::fchmod(fd_, mode);
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
            // Only the owner differs then: the file stays this user's.
        }
    }
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !tempPath_.empty())
        ::unlink(tempPath_.c_str());
    ForgetTemporaryFile(interruptSlot_);
}

void AtomicFile::Fail(std::string why)
{
    if (error_.empty())
        error_ = why.empty() ? std::string("unknown error") : std::move(why);
}

bool AtomicFile::Write(std::string_view data)
{
    if (!Ok() || fd_ < 0) {
        Fail("the file is not open");
        return false;
    }
    while (!data.empty()) {
        const ssize_t put = ::write(fd_, data.data(), data.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            Fail(put < 0 ? ErrnoText(errno) : std::string("nothing could be written"));
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool AtomicFile::Commit()
{
    if (!Ok())
        return false;
    if (committed_)
        return true;
    if (::fsync(fd_) != 0)
        Fail(ErrnoText(errno));
    // close() reports the last write errors of some file systems, so it is checked too.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0)
        Fail(ErrnoText(errno));
    if (!Ok())
        return false;
    if (std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
        Fail(ErrnoText(errno));
        return false;
    }
    committed_ = true;
    ForgetTemporaryFile(std::exchange(interruptSlot_, -1));
    return true;
}

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view data)
{
    AtomicFile file(path);
    file.Write(data);
    file.Commit();
    return file.Error();
}

void RemoveStaleTemporaries(const std::filesystem::path& target, int maxAgeSeconds)
{
    std::error_code ec;
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string prefix = TempPrefix(target);
    const std::time_t now = std::time(nullptr);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Only names of our own pattern: digits, a dash, digits.
        const std::string tail = name.substr(prefix.size());
        const std::size_t dash = tail.find('-');
        if (dash == std::string::npos || dash == 0 || dash + 1 == tail.size() ||
            tail.find_first_not_of("0123456789-") != std::string::npos || tail.find('-', dash + 1) != std::string::npos)
            continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A writer that is gone left it for good; a live one may be writing it still, unless
        // it is older than any write takes.
        const long pid = std::strtol(tail.c_str(), nullptr, 10);
        const bool writerGone =
            pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (writerGone || now - info.st_mtime > maxAgeSeconds)
            ::unlink(it->path().c_str());
    }
}

}  // namespace tarvex
