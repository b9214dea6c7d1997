#include "SettingsFile.h"

#include "AtomicFile.h"
#include "WindowPlace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// Only the char interface is used; without SI_NO_CONVERSION the header pulls in a UTF
// conversion library. Debian's header keeps the template bodies behind SI_IMPLEMENTATION (its
// libsimpleini instantiates them for ICU builds); this is the one file that includes it, so the
// bodies are compiled here and nothing else needs linking.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

// Reading goes through SimpleIni. Writing does not use SimpleIni's Save: that rebuilds the file
// from its parsed form, which drops blank lines, lines it cannot parse, comments after the last
// entry and every duplicate of a key, merges repeated sections and rewrites line endings. A
// write here changes one line or adds lines and leaves every other byte as it was. The edit is
// then checked by parsing the result with SimpleIni again: the key must read back as written
// and every other key as before.

namespace tarvex {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

// The name comparison SimpleIni's CSimpleIniA uses: ASCII letters only, so a byte of a UTF-8
// sequence never matches another one.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string WithoutNuls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != '\0'; });
    return out;
}

// One line of the text: [begin, contentEnd) is its content, [contentEnd, end) its line break
// ("\n", "\r\n" or a lone "\r", as SimpleIni accepts; empty on an unterminated last line).
struct Line {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n' || text[i] == '\r') {
            const std::size_t end = (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? i + 2 : i + 1;
            lines.push_back({begin, i, end});
            i = begin = end;
        } else {
            ++i;
        }
    }
    if (begin < text.size())
        lines.push_back({begin, text.size(), text.size()});
    return lines;
}

enum class LineKind { Other, Section, Key };

struct LineMeaning {
    LineKind kind = LineKind::Other;
    std::string name;
    std::size_t keyEnd = 0;  // for a key: offset in the line of the end of the key's text
};

// What SimpleIni makes of one line: a comment (";" or "#" first), a section ("[" ... "]",
// anything after the "]" ignored), a key (text before the first "="; blanks around it do not
// count), or nothing (no "=", an empty key, a "[" without "]").
// A line's text as SimpleIni sees it: without NULs, the byte-order mark or leading blanks.
std::string LineContent(std::string_view raw, bool firstLine)
{
    std::string content = WithoutNuls(raw);
    if (firstLine && content.starts_with("\xEF\xBB\xBF"))
        content.erase(0, 3);
    content.erase(0, std::min(content.size(), content.find_first_not_of(" \t")));
    return content;
}

bool IsBrokenSectionLine(std::string_view raw, bool firstLine)
{
    const std::string content = LineContent(raw, firstLine);
    return content.starts_with('[') && content.find(']') == std::string::npos;
}

LineMeaning MeaningOf(std::string_view raw, bool firstLine)
{
    const std::string logical = LineContent(raw, firstLine);
    const std::string_view content = logical;
    if (content.empty() || content.front() == ';' || content.front() == '#')
        return {};

    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close == std::string_view::npos)
            return {};
        return {LineKind::Section, std::string(TrimBlanks(content.substr(1, close - 1))), 0};
    }

    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return {};
    const std::string_view key = TrimBlanks(content.substr(0, equals));
    if (key.empty())
        return {};

    // The first "=" of the raw line is the one found above: neither NULs nor the byte-order
    // mark are "=". The key's text ends before the blanks and NULs in front of it.
    std::size_t keyEnd = raw.find('=');
    while (keyEnd > 0 && (IsBlank(raw[keyEnd - 1]) || raw[keyEnd - 1] == '\0'))
        --keyEnd;
    return {LineKind::Key, std::string(key), keyEnd};
}

using ValueMap = std::map<std::pair<std::string, std::string>, std::string>;

// What SimpleIni is given to parse. It stops at the first NUL byte, so NULs are dropped and
// a stray one does not hide the rest of the file. A "[" line without "]" it means to skip, but
// it takes the text from there to the next key's end as the name of the section the following
// keys fall into (and a "[" alone runs on into the next line); such a line is blanked, so the
// keys after it stay in the section before it, as MeaningOf sees them.
std::string ForSimpleIni(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool first = true;
    for (const Line& line : SplitLines(text)) {
        const std::string_view raw = text.substr(line.begin, line.contentEnd - line.begin);
        if (!IsBrokenSectionLine(raw, first))
            out.append(WithoutNuls(raw));
        out.append(text.substr(line.contentEnd, line.end - line.contentEnd));
        first = false;
    }
    return out;
}

// Settings text as SimpleIni reads it, names matched without regard to case, every value of a
// repeated key kept.
class ParsedText {
public:
    explicit ParsedText(std::string_view text) : ini_(false, /*multiKey=*/true, /*multiLine=*/false)
    {
        if (ini_.LoadData(ForSimpleIni(text)) < 0)
            ini_.Reset();
    }

    // With several values for one key SimpleIni keeps them all; the one loaded first is the
    // one the file shows first.
    std::optional<std::string> Value(const std::string& section, const std::string& key) const
    {
        CSimpleIniA::TNamesDepend values;
        if (!ini_.GetAllValues(section.c_str(), key.c_str(), values) || values.empty())
            return std::nullopt;
        const auto first = std::min_element(values.begin(), values.end(),
                                            [](const auto& a, const auto& b) { return a.nOrder < b.nOrder; });
        return std::string(first->pItem);
    }

    ValueMap AllValues() const
    {
        ValueMap all;
        CSimpleIniA::TNamesDepend sections;
        ini_.GetAllSections(sections);
        for (const auto& section : sections) {
            CSimpleIniA::TNamesDepend keys;
            ini_.GetAllKeys(section.pItem, keys);
            for (const auto& key : keys) {
                all[{LowerAscii(section.pItem), LowerAscii(key.pItem)}] = Value(section.pItem, key.pItem).value_or("");
            }
        }
        return all;
    }

private:
    CSimpleIniA ini_;
};

bool IsBlankLine(std::string_view raw)
{
    return std::all_of(raw.begin(), raw.end(), [](char c) { return IsBlank(c) || c == '\0'; });
}

// The one-line edit described at WriteSettingText. A new line takes the file's own line break.
std::string EditLines(std::string_view text, std::string_view section, std::string_view key, std::string_view value)
{
    const std::vector<Line> lines = SplitLines(text);
    std::string_view eol = "\n";
    for (const Line& line : lines) {
        if (line.end > line.contentEnd) {
            eol = text.substr(line.contentEnd, line.end - line.contentEnd);
            break;
        }
    }

    const Line* keyLine = nullptr;
    std::size_t keyEnd = 0;
    const Line* sectionLine = nullptr;
    const Line* lastEntryOfSection = nullptr;  // in the section's first occurrence
    bool inSection = false;
    bool inFirstOccurrence = false;
    for (std::size_t i = 0; i < lines.size() && keyLine == nullptr; ++i) {
        const Line& line = lines[i];
        const LineMeaning meaning = MeaningOf(text.substr(line.begin, line.contentEnd - line.begin), i == 0);
        if (meaning.kind == LineKind::Section) {
            inSection = SameName(meaning.name, section);
            inFirstOccurrence = inSection && sectionLine == nullptr;
            if (inFirstOccurrence)
                sectionLine = lastEntryOfSection = &line;
        } else if (meaning.kind == LineKind::Key && inSection) {
            if (SameName(meaning.name, key)) {
                keyLine = &line;
                keyEnd = line.begin + meaning.keyEnd;
            } else if (inFirstOccurrence) {
                lastEntryOfSection = &line;
            }
        }
    }

    const std::string entry = std::string(key) + "=" + std::string(value);
    std::string result;
    if (keyLine != nullptr) {
        result.append(text.substr(0, keyEnd)).append("=").append(value);
        result.append(text.substr(keyLine->contentEnd));
    } else if (sectionLine != nullptr) {
        result.append(text.substr(0, lastEntryOfSection->end));
        if (lastEntryOfSection->end == lastEntryOfSection->contentEnd)
            result.append(eol);
        result.append(entry).append(eol);
        result.append(text.substr(lastEntryOfSection->end));
    } else {
        result.append(text);
        if (!lines.empty()) {
            if (lines.back().end == lines.back().contentEnd)
                result.append(eol);
            const Line& last = lines.back();
            if (!IsBlankLine(text.substr(last.begin, last.contentEnd - last.begin)))
                result.append(eol);
        }
        result.append("[").append(section).append("]").append(eol);
        result.append(entry).append(eol);
    }
    return result;
}

bool HasLineBreakOrNul(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void CheckStorable(std::string_view section, std::string_view key, std::string_view value)
{
    const auto badName = [](std::string_view name) {
        return name.empty() || HasLineBreakOrNul(name) || IsBlank(name.front()) || IsBlank(name.back());
    };
    if (badName(section) || section.find(']') != std::string_view::npos)
        throw std::invalid_argument("settings section name cannot be stored: " + std::string(section));
    if (badName(key) || key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        key.front() == '#')
        throw std::invalid_argument("settings key name cannot be stored: " + std::string(key));
    if (HasLineBreakOrNul(value))
        throw std::invalid_argument("settings value cannot be stored on one line");
}

// --- The file --------------------------------------------------------------------------------

enum class FileState { Missing, Readable, TooLarge, Unreadable };

struct FileContent {
    FileState state = FileState::Missing;
    std::string bytes;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closing reports the last write errors of some file systems, so a writer checks it.
    bool Close()
    {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// O_NONBLOCK: a FIFO or device under the settings name must not hang the program at start-up.
FileContent LoadFile(const std::string& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0)
        return {(errno == ENOENT || errno == ENOTDIR) ? FileState::Missing : FileState::Unreadable, {}};
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {FileState::Unreadable, {}};
    if (static_cast<std::uintmax_t>(info.st_size) > SettingsFileSizeLimit)
        return {FileState::TooLarge, {}};

    // Read to the end rather than st_size bytes: the file may have grown since fstat.
    FileContent content{FileState::Readable, {}};
    content.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {FileState::Unreadable, {}};
        if (got == 0)
            break;
        content.bytes.append(chunk, static_cast<std::size_t>(got));
        if (content.bytes.size() > SettingsFileSizeLimit)
            return {FileState::TooLarge, {}};
    }
    return content;
}

std::string LoadForReading(const std::string& path)
{
    FileContent content = LoadFile(path);
    return content.state == FileState::Readable ? std::move(content.bytes) : std::string();
}

// Held around a whole close write, so that two instances closing together cannot interleave
// their read-edit-rename steps: without it, a slower instance can put back a value the other
// has just written, and the file ends with keys from both. The lock is flock on the directory
// that holds the settings file, not on the file (each write replaces the file, so a lock on it
// would be a lock on a file that is no longer there) and not on a lock file beside it (which
// would stay behind in the user's directory for good). flock locks of two open descriptions
// exclude each other even inside one process, and die with the process that held them.
class SettingsLock {
public:
    explicit SettingsLock(const std::filesystem::path& settingsFile)
    {
        const std::filesystem::path dir =
            settingsFile.has_parent_path() ? settingsFile.parent_path() : std::filesystem::path(".");
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A directory that cannot be opened for reading cannot be locked; whether the write
        // itself can go ahead there is for the write to find out.
        if (fd_ < 0)
            return;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(SettingsLockWaitMilliseconds);
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break;
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fd_);
        fd_ = -1;
        refused_ = true;
    }
    ~SettingsLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // closing the last descriptor releases the lock
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;
    /// True when another holder kept the lock for the whole wait.
    bool Refused() const { return refused_; }

private:
    int fd_ = -1;
    bool refused_ = false;
};

// The file the settings name stands for: through a symbolic link the file it names is
// rewritten (and locked), not the link.
std::filesystem::path ResolvedTarget(const std::string& path)
{
    std::filesystem::path target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(target, error)) {
        target = std::filesystem::canonical(target, error);
        if (error)
            return {};
    }
    return target;
}

void WriteResolved(const std::string& path, const std::filesystem::path& target, const std::string& section,
                   const std::string& key, const std::string& value)
{
    const auto refuse = [&path]() { throw SettingsWriteError("Unable to write to " + path); };
    if (target.filename().empty())
        refuse();

    FileContent content = LoadFile(target.string());
    if (content.state == FileState::TooLarge || content.state == FileState::Unreadable)
        refuse();

    if (content.state == FileState::Readable) {
        // Renaming a new file into place would go around a write-protected file; honour the
        // protection instead. No write bit at all counts even for root, whom the bits do not stop.
        struct stat old {};
        if (::stat(target.c_str(), &old) != 0 || (old.st_mode & 0222) == 0)
            refuse();
        FileDescriptor probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (probe.Get() < 0)
            refuse();
    }

    const std::optional<std::string> updated = WriteSettingText(content.bytes, section, key, value);
    if (!updated || updated->size() > SettingsFileSizeLimit)
        refuse();
    // A write killed part way leaves its temporary file; the next write clears those that are
    // old enough to belong to no write still going on.
    RemoveStaleTemporaries(target, 60);
    // The temporary file beside the target is created with the target's mode, so the values
    // are never readable by anyone the old file kept out, and renamed over it once on disk.
    AtomicFile file(target);
    file.Write(*updated);
    if (!file.Commit())
        refuse();
}

int ReadInt(const ParsedText& file, const std::string& section, const std::string& key, int defaultValue)
{
    const std::optional<std::string> text = file.Value(section, key);
    return text ? ParseSettingInt(*text).value_or(defaultValue) : defaultValue;
}

constexpr std::string_view Note1 = "Automatically created settings file for Tarvex.";
constexpr std::string_view Note2 = "(You may delete it but it will be recreated next time it runs.)";

}  // namespace

std::optional<int> ParseSettingInt(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint64_t pattern = 0;
        for (const char c : text.substr(2)) {
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
            if (pattern > 0xFFFFFFFFu)
                return std::nullopt;
        }
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern)));
    }

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::optional<std::string> ReadSettingText(std::string_view fileText, std::string_view section, std::string_view key)
{
    return ParsedText(fileText).Value(std::string(section), std::string(key));
}

std::optional<std::string> WriteSettingText(std::string_view fileText, std::string_view section, std::string_view key,
                                            std::string_view value)
{
    CheckStorable(section, key, value);
    ValueMap expected = ParsedText(fileText).AllValues();
    expected[{LowerAscii(section), LowerAscii(key)}] = std::string(TrimBlanks(value));

    // The edit follows SimpleIni's reading line by line, so this check has not been seen to
    // fail; if some text ever fools it, the write is refused rather than risk the file.
    std::string edited = EditLines(fileText, section, key, value);
    if (ParsedText(edited).AllValues() != expected)
        return std::nullopt;
    return edited;
}

int ReadSettingInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue)
{
    return ReadInt(ParsedText(LoadForReading(path)), section, key, defaultValue);
}

std::optional<std::string> ReadSettingString(const std::string& path, const std::string& section,
                                             const std::string& key)
{
    return ReadSettingText(LoadForReading(path), section, key);
}

void WriteSettingString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value)
{
    CheckStorable(section, key, value);
    const std::filesystem::path target = ResolvedTarget(path);
    const SettingsLock lock(target);
    if (lock.Refused())
        throw SettingsWriteError("Unable to write to " + path);
    WriteResolved(path, target, section, key, value);
}

WindowPlace ReadWindowPlace(const std::string& path, const WindowSection& window)
{
    const ParsedText file(LoadForReading(path));
    WindowPlace place = window.Default;
    place.Top = ClampWindowCoordinate(ReadInt(file, window.Name, "Top", place.Top));
    place.Left = ClampWindowCoordinate(ReadInt(file, window.Name, "Left", place.Left));
    if (window.Default.Height > 0) {
        place.Height = ClampWindowSize(ReadInt(file, window.Name, "Height", place.Height));
        place.Width = ClampWindowSize(ReadInt(file, window.Name, "Width", place.Width));
    }
    return place;
}

void WriteWindowPlace(const std::string& path, const WindowSection& window, const WindowPlace& place)
{
    WriteSettingString(path, window.Name, "Top", std::to_string(place.Top));
    WriteSettingString(path, window.Name, "Left", std::to_string(place.Left));
    if (window.Default.Height > 0) {
        WriteSettingString(path, window.Name, "Height", std::to_string(place.Height));
        WriteSettingString(path, window.Name, "Width", std::to_string(place.Width));
    }
}

void WriteAllSettings(const std::string& path, const WindowPlaces& places, const std::string& versionText)
{
    // One lock over all eleven writes: the instance that closes last determines every value.
    const std::filesystem::path target = ResolvedTarget(path);
    const SettingsLock lock(target);
    if (lock.Refused())
        throw SettingsWriteError("Unable to write to " + path);
    // Each write reaches the disk on its own, so a refusal part way leaves the earlier ones.
    const auto write = [&](const char* section, const char* key, const std::string& value) {
        CheckStorable(section, key, value);
        WriteResolved(path, target, section, key, value);
    };
    write("Version", "Note1:", std::string(Note1));
    write("Version", "Note2:", std::string(Note2));
    write("Version", "Version", versionText);
    write("Main", "Top", std::to_string(places.Main.Top));
    write("Main", "Left", std::to_string(places.Main.Left));
    write("Graph", "Top", std::to_string(places.Graph.Top));
    write("Graph", "Left", std::to_string(places.Graph.Left));
    write("Graph", "Height", std::to_string(places.Graph.Height));
    write("Graph", "Width", std::to_string(places.Graph.Width));
    write("Table", "Top", std::to_string(places.Table.Top));
    write("Table", "Left", std::to_string(places.Table.Left));
}

}  // namespace tarvex
