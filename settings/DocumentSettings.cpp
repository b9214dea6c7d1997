#include "DocumentSettings.h"

#include "SettingsFile.h"

#include <algorithm>

namespace tarvex {

namespace {

std::string FileKey(int index) { return "File" + std::to_string(index + 1); }

bool Storable(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !text.empty() && text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos && !blank(text.front()) &&
           !blank(text.back());
}

}  // namespace

DocumentSettings ReadDocumentSettings(const std::string& path)
{
    DocumentSettings settings;
    for (int i = 0; i < RecentFileCount; ++i) {
        const auto file = ReadSettingString(path, RecentFilesSection, FileKey(i));
        if (file && !file->empty())
            settings.RecentFiles = WithRecentFile(std::move(settings.RecentFiles), *file);
    }
    // WithRecentFile put each one first; the file lists the newest first.
    std::reverse(settings.RecentFiles.begin(), settings.RecentFiles.end());
    if (const auto folder = ReadSettingString(path, RecentFilesSection, "Folder"))
        settings.LastFolder = *folder;
    if (const auto units = ReadSettingString(path, UnitsSection, "System"); units && (*units == "si" || *units == "SI"))
        settings.Units = "si";
    return settings;
}

std::vector<std::string> WithRecentFile(std::vector<std::string> files, const std::string& file)
{
    if (!Storable(file))
        return files;
    std::erase(files, file);
    files.insert(files.begin(), file);
    if (files.size() > static_cast<std::size_t>(RecentFileCount))
        files.resize(static_cast<std::size_t>(RecentFileCount));
    return files;
}

void WriteRecentFiles(const std::string& path, const std::vector<std::string>& files, const std::string& folder)
{
    for (int i = 0; i < RecentFileCount; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        WriteSettingString(path, RecentFilesSection, FileKey(i),
                           index < files.size() && Storable(files[index]) ? files[index] : std::string());
    }
    WriteSettingString(path, RecentFilesSection, "Folder", Storable(folder) ? folder : std::string());
}

void WriteUnits(const std::string& path, const std::string& units)
{
    WriteSettingString(path, UnitsSection, "System", units == "si" ? "si" : "us");
}

}  // namespace tarvex
