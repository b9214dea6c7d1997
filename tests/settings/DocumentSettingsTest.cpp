#include "DocumentSettings.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace tarvex {
namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::string>;

TEST(RecentFiles, NewestFirstNoneTwiceAtMostFive)
{
    Files files;
    for (const char* f : {"/a.tarvex", "/b.tarvex", "/c.tarvex", "/d.tarvex", "/e.tarvex", "/f.tarvex"})
        files = WithRecentFile(files, f);
    EXPECT_EQ(files, (Files{"/f.tarvex", "/e.tarvex", "/d.tarvex", "/c.tarvex", "/b.tarvex"}));
    files = WithRecentFile(files, "/c.tarvex");
    EXPECT_EQ(files, (Files{"/c.tarvex", "/f.tarvex", "/e.tarvex", "/d.tarvex", "/b.tarvex"}));
    // Names the settings file could not give back as they are.
    for (const std::string& odd : {std::string("/x\n.tarvex"), std::string(" /lead.tarvex"), std::string("/trail "),
                                   std::string("/nul\0.tarvex", 12), std::string()})
        EXPECT_EQ(WithRecentFile(files, odd), files) << odd;
}

// The recent files and the units go into sections of their own: the window places written at
// close, before or after them, stay as they are, and so do they.
TEST(RecentFiles, SectionsOfTheirOwnBesideTheWindowPlaces)
{
    const fs::path dir = fs::temp_directory_path() / ("tarvex-docset-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string ini = (dir / "Tarvex.ini").string();

    EXPECT_EQ(ReadDocumentSettings(ini).RecentFiles, Files{});
    EXPECT_EQ(ReadDocumentSettings(ini).Units, "us");

    WindowPlaces places;
    places.Main = {123, 45};
    WriteAllSettings(ini, places, "1.01");
    const Files files = {"/home/u/one.tarvex", "/home/u/Wing; two=3 [x].tarvex", "/tmp/ü.tarvex"};
    WriteRecentFiles(ini, files, "/home/u");
    WriteUnits(ini, "si");
    places.Graph.Width = 500;
    WriteAllSettings(ini, places, "1.01");

    const DocumentSettings read = ReadDocumentSettings(ini);
    EXPECT_EQ(read.RecentFiles, files);
    EXPECT_EQ(read.LastFolder, "/home/u");
    EXPECT_EQ(read.Units, "si");
    EXPECT_EQ(ReadWindowPlace(ini, tarvex::MainWindow).Top, 123);
    EXPECT_EQ(ReadWindowPlace(ini, tarvex::GraphWindow).Width, 500);

    std::stringstream text;
    text << std::ifstream(ini).rdbuf();
    EXPECT_NE(text.str().find("[Recent Files]\nFile1=/home/u/one.tarvex\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("[Units]\nSystem=si\n"), std::string::npos) << text.str();

    // A shorter list clears the keys after it.
    WriteRecentFiles(ini, {"/only.tarvex"}, "");
    EXPECT_EQ(ReadDocumentSettings(ini).RecentFiles, Files{"/only.tarvex"});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvex
