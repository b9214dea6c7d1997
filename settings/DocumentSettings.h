#pragma once

#include <string>
#include <vector>

// What the settings file keeps for design files: the last files opened or saved, the folder
// the file dialogs start in, and the units the user works in. Each in a section of its own, so
// the window places and every other section stay as they are.

namespace tarvex {

inline constexpr char RecentFilesSection[] = "Recent Files";
inline constexpr char UnitsSection[] = "Units";
inline constexpr int RecentFileCount = 5;

struct DocumentSettings {
    /// Newest first, at most RecentFileCount, none twice.
    std::vector<std::string> RecentFiles;
    /// Where the Open and Save As dialogs start; empty for the program's choice.
    std::string LastFolder;
    /// "us" or "si"; anything else reads as "us".
    std::string Units = "us";
};

/// The settings at `path` (section "Recent Files": File1 to File5 and Folder; section
/// "Units": System). A missing or unreadable file, section or key gives the defaults.
DocumentSettings ReadDocumentSettings(const std::string& path);

/// `files` with `file` put first: an earlier place of it removed, the list cut to
/// RecentFileCount. A path that the settings file cannot give back as it was (a line break, a
/// NUL, blanks at either end) is not added.
std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& file);

/// Writes the recent files and the folder; throws SettingsWriteError as WriteSettingString does.
void WriteRecentFiles(const std::string& path, const std::vector<std::string>& files, const std::string& folder);

/// Writes the units ("us" or "si"); throws SettingsWriteError as WriteSettingString does.
void WriteUnits(const std::string& path, const std::string& units);

}  // namespace tarvex
