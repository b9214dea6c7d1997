#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvex {

/// A file written whole or not at all. The data goes to a new file beside the target, created
/// with the target's permission bits (or 0666 less the umask for a new file) so it is never more
/// readable than the file it replaces; Commit() flushes it to the disk, closes it and renames it
/// over the target in one step. Until then, and whenever a step fails, the old target stays as
/// it was; the destructor removes an uncommitted temporary file.
///
/// A symbolic link as target is followed, so the file it points to is replaced and the link
/// kept. A target that exists but is not a regular file (a device, a FIFO, a directory) is
/// refused: renaming over it would replace the node itself.
///
/// A target the user may not write (or one without any write bit, even for root) is refused,
/// as cp refuses it. Temporary files of this pattern left beside the target by a process that
/// is gone are removed first; while the temporary file exists, InterruptCleanup removes it on
/// SIGINT or SIGTERM.
///
/// Writers that need a path of their own (a PDF writer, say) write to TempPath() and then call
/// Commit(); the rest call Write().
class AtomicFile {
public:
    explicit AtomicFile(const std::filesystem::path& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// False once any step has failed; Error() then says why.
    bool Ok() const { return error_.empty(); }
    /// Why the write failed, in words for a message ("No space left on device").
    const std::string& Error() const { return error_; }
    /// The temporary file's path; empty when it could not be created.
    const std::string& TempPath() const { return tempPath_; }
    /// The file that Commit() replaces (the target with its links followed).
    const std::filesystem::path& FinalPath() const { return finalPath_; }

    /// Appends data to the temporary file; false (and Error()) when it cannot.
    bool Write(std::string_view data);
    /// Flushes, closes and renames the temporary file over the target.
    bool Commit();

private:
    void Fail(std::string why);

    std::filesystem::path finalPath_;
    std::string tempPath_;
    std::string error_;
    int fd_ = -1;
    int interruptSlot_ = -1;
    bool committed_ = false;
};

/// Writes `data` as the whole new content of `path`. Returns an empty string on success, or why
/// it failed; on failure the old file is left as it was.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view data);

/// Removes this program's temporary files beside `target` (".NAME.tmp<pid>-<n>") whose process
/// is gone or that are older than `maxAgeSeconds`: left behind by a process that was killed
/// while it wrote.
void RemoveStaleTemporaries(const std::filesystem::path& target, int maxAgeSeconds = 60);

}  // namespace tarvex
