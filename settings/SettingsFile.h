#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The settings file keeps the places of the windows from one run to the next, and the sections
// of their own that some windows keep (recent files, units, folders). Every call opens the file, reads or writes, and
// lets it go again: nothing is cached, so each read sees what is on disk at that moment and each write is on disk when
// it returns.

namespace tarvex {

/// The settings file as the program addresses it: "Tarvex.ini" in the current directory.
inline constexpr char SettingsFilePath[] = "./Tarvex.ini";

/// Largest settings file, in bytes, that is read or written. A larger file is read as if it
/// were empty (every key gives its default) and a write to it is refused, so the program never
/// parses an arbitrarily large file and never writes one that it would then not read back.
inline constexpr std::size_t SettingsFileSizeLimit = 1024 * 1024;

/// How long a write waits for another instance's close write to finish before it is refused.
inline constexpr int SettingsLockWaitMilliseconds = 1000;

/// A write that the system refused. what() is "Unable to write to " followed by the path
/// exactly as the caller gave it, e.g. "Unable to write to ./Tarvex.ini".
class SettingsWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A window's place in screen pixels: outer top-left corner and outer size. A window whose size
/// is not kept (the main and table windows) has 0 for both.
struct WindowPlace {
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
    bool operator==(const WindowPlace&) const = default;
};

/// A window's section of the settings file and its place when the file has none.
struct WindowSection {
    const char* Name;
    WindowPlace Default;
};
inline constexpr WindowSection MainWindow{"Main", {10, 10, 0, 0}};
inline constexpr WindowSection GraphWindow{"Graph", {30, 30, 300, 437}};
inline constexpr WindowSection TableWindow{"Table", {50, 50, 0, 0}};
inline constexpr WindowSection ExploreWindow{"Explore", {40, 40, 680, 1150}};
inline constexpr WindowSection PerformanceWindow{"Performance", {70, 70, 620, 760}};
inline constexpr WindowSection BuildSheetWindow{"Build Sheet", {90, 90, 680, 1000}};

/// The places WriteAllSettings writes.
struct WindowPlaces {
    WindowPlace Main = MainWindow.Default;
    WindowPlace Graph = GraphWindow.Default;
    WindowPlace Table = TableWindow.Default;
};

/// Parses a stored integer. A text longer than two characters that begins with "0x" or "0X" is
/// hexadecimal: one to eight significant hex digits giving a 32-bit pattern, so "0xFFFFFFFF"
/// is -1. Anything else is decimal: an optional "+" or "-" and at least one digit, within the
/// range of a 32-bit int. No blanks are allowed inside the text (the file reader has already
/// trimmed those around a value). Returns nothing for any other text.
std::optional<int> ParseSettingInt(std::string_view text);

/// The value of `key` in `section` of settings-file text, trimmed of blanks, or nothing when
/// the section or key is missing. Names match without regard to ASCII case; when a key is
/// present more than once in a section, the first one in the file wins.
std::optional<std::string> ReadSettingText(std::string_view fileText, std::string_view section, std::string_view key);

/// `fileText` with `key` of `section` set to `value`: the first line holding the key (in any
/// case, keeping its spelling) is replaced, or the key is added after the section's last
/// entry, or the section is added at the end of the text. Every other line stays byte for
/// byte. The result is checked by reading it back: nothing is returned if the key would not
/// read as written or another key would read differently. Throws std::invalid_argument for a
/// section, key or value that cannot be stored on one line (see WriteSettingString).
std::optional<std::string> WriteSettingText(std::string_view fileText, std::string_view section, std::string_view key,
                                            std::string_view value);

/// Reads an integer from the settings file at `path`, or `defaultValue` when the file, the
/// section or the key is missing, the value is not an integer (ParseSettingInt), or the file
/// cannot be read or is larger than SettingsFileSizeLimit. Never fails.
int ReadSettingInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue);

/// The text of `key` in `section` of the settings file at `path`, as ReadSettingText gives it;
/// nothing when the file cannot be read or is larger than SettingsFileSizeLimit. Never fails.
std::optional<std::string> ReadSettingString(const std::string& path, const std::string& section,
                                             const std::string& key);

/// Writes one value into the settings file at `path`, creating the file if it does not exist.
/// The new content goes to a temporary file beside it, created with the old file's mode, that
/// then replaces the old one (AtomicFile), so the old file is never left half written; this
/// program's temporary files there that are more than a minute old (left by a killed write)
/// are removed first. The write holds the settings lock: an exclusive flock on the directory
/// that holds the file, shared by every instance; when another holds it for longer than
/// SettingsLockWaitMilliseconds, the write is refused. Throws SettingsWriteError when the file cannot be
/// written: its directory is missing or cannot be written, the file is write-protected (no
/// write permission bit at all, or the system refuses to open it for writing), it is not a
/// regular file, or the result would exceed SettingsFileSizeLimit; the file is then unchanged.
/// Throws std::invalid_argument for an empty section or key, a section holding "]", a key
/// holding "=" or beginning with "[", ";" or "#", blanks around a section or key name, or a
/// line break or NUL in any of the three.
void WriteSettingString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);

/// The place of `window` in its section (Top, Left, and Height and Width when its default has a
/// size), each key read as by ReadSettingInt with the default's value, then brought into the
/// range that a window system can hold (ClampWindowCoordinate, ClampWindowSize): a value copied
/// from elsewhere or edited by hand never overflows the window arithmetic. Opens the file once.
WindowPlace ReadWindowPlace(const std::string& path, const WindowSection& window);

/// Writes the keys of `window`'s section that ReadWindowPlace reads, in that order, as
/// WriteSettingString does.
void WriteWindowPlace(const std::string& path, const WindowSection& window, const WindowPlace& place);

/// Writes the whole file as the main window does when it closes: the two notes and
/// `versionText` in "Version", then "Main" Top, Left; "Graph" Top, Left, Height, Width;
/// "Table" Top, Left. Eleven writes in that order, each on disk before the next, all under one
/// hold of the settings lock, so that of two instances closing together the one that closes
/// last determines every stored value. The first refused write (or a lock not had within
/// SettingsLockWaitMilliseconds) throws SettingsWriteError and the writes after it are not made.
void WriteAllSettings(const std::string& path, const WindowPlaces& places, const std::string& versionText);

}  // namespace tarvex
