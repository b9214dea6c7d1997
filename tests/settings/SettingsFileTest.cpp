#include "SettingsFile.h"
#include "WindowPlace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using tarvex::SettingsWriteError;
using tarvex::WindowPlace;
using tarvex::WindowPlaces;

namespace {

// The file a first run writes when there was none, all windows at their default places.
constexpr char FreshFile[] = "[Version]\n"
                             "Note1:=Automatically created settings file for Tarvex.\n"
                             "Note2:=(You may delete it but it will be recreated next time it runs.)\n"
                             "Version=1.01\n"
                             "\n"
                             "[Main]\n"
                             "Top=10\n"
                             "Left=10\n"
                             "\n"
                             "[Graph]\n"
                             "Top=30\n"
                             "Left=30\n"
                             "Height=300\n"
                             "Width=437\n"
                             "\n"
                             "[Table]\n"
                             "Top=50\n"
                             "Left=50\n";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool Chattr(const fs::path& path, const char* flag)
{
    const std::string command = std::string("chattr ") + flag + " '" + path.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// A fresh directory per test, removed afterwards even when a test made something in it
// immutable or read-only.
class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tarvex-settings-") + std::to_string(::getpid()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir_ = fs::temp_directory_path() / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ini_ = (dir_ / "Tarvex.ini").string();
    }

    void TearDown() override
    {
        for (const fs::path& path : immutable_)
            Chattr(path, "-i");
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }

    bool MakeImmutable(const fs::path& path)
    {
        if (!Chattr(path, "+i"))
            return false;
        immutable_.push_back(path);
        return true;
    }

    std::vector<std::string> DirectoryEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string ini_;
    std::vector<fs::path> immutable_;
};

WindowPlaces DefaultPlaces() { return {}; }

// --- Values --------------------------------------------------------------------------------

struct IntCase {
    const char* text;
    std::optional<int> expected;
};

TEST(ParseSettingInt, DecimalAndHexadecimalTexts)
{
    const IntCase cases[] = {
        {"0", 0},
        {"-8", -8},
        {"+8", 8},
        {"-0", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0x20", 32},
        {"0X1f", 31},
        {"0x7FFFFFFF", INT_MAX},
        {"0x80000000", INT_MIN},  // a 32-bit pattern, as the old profile readers took it
        {"0xFFFFFFFF", -1},
        {"0x0000000020", 32},
        {"0x100000000", std::nullopt},
        {"0x", std::nullopt},
        {"0X", std::nullopt},
        {"0x-1", std::nullopt},
        {"0xg", std::nullopt},
        {"-0x20", std::nullopt},
        {"$20", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1e3", std::nullopt},
        {"1.5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1 2", std::nullopt},
        {"- 8", std::nullopt},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(tarvex::ParseSettingInt(c.text), c.expected);
    }
}

// --- Reading text ----------------------------------------------------------------------------

struct ReadCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(ReadSettingText, FindsKeysAsTheFileShowsThem)
{
    using namespace std::string_literals;
    const ReadCase cases[] = {
        {"plain", "[Main]\nTop=5\n", "Main", "Top", "5"},
        {"names in capitals", "[MAIN]\nTOP=5\n", "Main", "Top", "5"},
        {"names in mixed case asked in capitals", "[mAiN]\ntOp=5\n", "MAIN", "TOP", "5"},
        {"first of duplicate keys", "[Main]\nTop=1\nTop=2\n", "Main", "Top", "1"},
        {"first of duplicate keys across a repeated section", "[Main]\nTop=1\n[Graph]\nTop=7\n[main]\nTop=2\n", "Main",
         "Top", "1"},
        {"key only in a repeated section", "[Main]\nLeft=1\n[Graph]\n[Main]\nTop=2\n", "Main", "Top", "2"},
        {"blanks around the equals sign and value", "[Main]\n  Top \t=  12  \n", "Main", "Top", "12"},
        {"blanks inside the section brackets", "[ Main ]\nTop=3\n", "Main", "Top", "3"},
        {"colon is part of the key", "[Version]\nNote1:=hello\n", "Version", "Note1:", "hello"},
        {"key without its colon is another key", "[Version]\nNote1:=hello\n", "Version", "Note1", std::nullopt},
        {"CRLF line ends", "[Main]\r\nTop=4\r\nLeft=6\r\n", "Main", "Left", "6"},
        {"lone CR line ends", "[Main]\rTop=4\rLeft=6\r", "Main", "Left", "6"},
        {"byte-order mark", "\xEF\xBB\xBF[Main]\nTop=9\n", "Main", "Top", "9"},
        {"NUL bytes do not hide the rest", "[Main]\nX=\0\0\nTop=8\n"s, "Main", "Top", "8"},
        {"comment lines skipped", "; [Main]\n[Main]\n# Top=1\nTop=2\n", "Main", "Top", "2"},
        {"commented-out section", ";[Main]\nTop=1\n", "Main", "Top", std::nullopt},
        {"key before any section", "Top=1\n[Main]\nLeft=2\n", "Main", "Top", std::nullopt},
        {"key of another section", "[Graph]\nTop=1\n", "Main", "Top", std::nullopt},
        {"line without equals sign", "[Main]\nTop\n", "Main", "Top", std::nullopt},
        {"keys after a \"[\" line without \"]\" stay in the section before", "[Main]\n[Graph\nTop=5\n", "Main", "Top",
         "5"},
        {"a \"[\" alone does not run on into the next line", "[Other]\n[\nMain]\nTop=1\n", "Other", "Top", "1"},
        {"value with an equals sign", "[Version]\nVersion=a=b\n", "Version", "Version", "a=b"},
        {"empty value", "[Main]\nTop=\n", "Main", "Top", ""},
        {"no trailing line break", "[Main]\nTop=5", "Main", "Top", "5"},
        {"empty text", "", "Main", "Top", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tarvex::ReadSettingText(c.text, c.section, c.key), c.expected);
    }
}

// --- Writing text ----------------------------------------------------------------------------

struct WriteCase {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(WriteSettingText, ChangesOneLineOrAddsLinesAndKeepsTheRest)
{
    using namespace std::string_literals;
    const WriteCase cases[] = {
        {"empty text", "", "Main", "Top", "5", "[Main]\nTop=5\n"},
        {"key with a colon", "", "Version", "Note1:", "x", "[Version]\nNote1:=x\n"},
        {"existing key replaced in place", "[Main]\nTop=1\nLeft=2\n", "Main", "Top", "5", "[Main]\nTop=5\nLeft=2\n"},
        {"capitalised names updated, spelling kept", "[MAIN]\nTOP=1\n", "Main", "Top", "5", "[MAIN]\nTOP=5\n"},
        {"blanks around the equals sign dropped, indent kept", "[Main]\n  Top = 1\n", "Main", "Top", "5",
         "[Main]\n  Top=5\n"},
        {"only the first duplicate replaced", "[Main]\nTop=1\nTop=2\n", "Main", "Top", "5", "[Main]\nTop=5\nTop=2\n"},
        {"key found in a repeated section", "[Main]\nLeft=1\n[Graph]\n[Main]\nTop=2\n", "Main", "Top", "5",
         "[Main]\nLeft=1\n[Graph]\n[Main]\nTop=5\n"},
        {"missing key added after the section's last entry", "[Main]\nTop=1\n\n; graph next\n[Graph]\nTop=3\n", "Main",
         "Left", "7", "[Main]\nTop=1\nLeft=7\n\n; graph next\n[Graph]\nTop=3\n"},
        {"missing key in an empty section", "[Main]\n[Graph]\n", "Main", "Top", "5", "[Main]\nTop=5\n[Graph]\n"},
        {"missing key after an unterminated last line", "[Main]\nTop=1", "Main", "Left", "2",
         "[Main]\nTop=1\nLeft=2\n"},
        {"missing section added at the end after a blank line", "[Other]\na=b\n", "Main", "Top", "5",
         "[Other]\na=b\n\n[Main]\nTop=5\n"},
        {"no second blank line", "[Other]\na=b\n\n", "Main", "Top", "5", "[Other]\na=b\n\n[Main]\nTop=5\n"},
        {"unterminated last line ended first", "; just a comment", "Main", "Top", "5",
         "; just a comment\n\n[Main]\nTop=5\n"},
        {"CRLF file keeps CRLF", "[Other]\r\na=b\r\n", "Main", "Top", "5", "[Other]\r\na=b\r\n\r\n[Main]\r\nTop=5\r\n"},
        {"unknown sections, comments and odd lines untouched",
         "# top comment\n[Other]\n weird line\n x = y ; not a comment\n[Main]\nTop=1\n; trailing comment\n", "Main",
         "Top", "9",
         "# top comment\n[Other]\n weird line\n x = y ; not a comment\n[Main]\nTop=9\n; trailing comment\n"},
        {"NUL bytes elsewhere kept", "[Main]\nX=\0\nTop=1\n"s, "Main", "Top", "2", "[Main]\nX=\0\nTop=2\n"s},
        {"line with \"[\" but no \"]\" is not a section", "[Main]\n[Graph\nTop=1\n", "Main", "Top", "2",
         "[Main]\n[Graph\nTop=2\n"},
        {"a \"[\" alone before the new section", "[Other]\nb=1\n[\n", "Main", "Top", "5",
         "[Other]\nb=1\n[\n\n[Main]\nTop=5\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[Main]\nTop=1\n", "Main", "Top", "2", "\xEF\xBB\xBF[Main]\nTop=2\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tarvex::WriteSettingText(c.before, c.section, c.key, c.value), c.after);
    }
}

TEST(WriteSettingText, RejectsNamesAndValuesThatDoNotFitOnOneLine)
{
    using namespace std::string_literals;
    const std::array<std::array<std::string, 3>, 11> cases{{
        {"", "Top", "1"},
        {"Ma]in", "Top", "1"},
        {" Main", "Top", "1"},
        {"Main", "", "1"},
        {"Main", "To=p", "1"},
        {"Main", "[Top", "1"},
        {"Main", ";Top", "1"},
        {"Main", "Top ", "1"},
        {"Main", "Top", "1\n[Evil]"},
        {"Main", "Top", "1\r2"},
        {"Main", "Top", "1\0"s},
    }};
    for (const auto& [section, key, value] : cases) {
        SCOPED_TRACE("section \"" + section + "\" key \"" + key + "\"");
        EXPECT_THROW(tarvex::WriteSettingText("", section, key, value), std::invalid_argument);
    }
}

// --- The file ----------------------------------------------------------------------------------

TEST_F(SettingsFileTest, NoFileGivesDefaultsAndClosingCreatesTheWholeFile)
{
    const WindowPlace main = tarvex::ReadWindowPlace(ini_, tarvex::MainWindow);
    EXPECT_EQ(main.Top, 10);
    EXPECT_EQ(main.Left, 10);
    const WindowPlace graph = tarvex::ReadWindowPlace(ini_, tarvex::GraphWindow);
    EXPECT_EQ(graph.Top, 30);
    EXPECT_EQ(graph.Left, 30);
    EXPECT_EQ(graph.Height, 300);
    EXPECT_EQ(graph.Width, 437);
    const WindowPlace table = tarvex::ReadWindowPlace(ini_, tarvex::TableWindow);
    EXPECT_EQ(table.Top, 50);
    EXPECT_EQ(table.Left, 50);
    EXPECT_FALSE(fs::exists(ini_)) << "reading must not create the file";

    tarvex::WriteAllSettings(ini_, DefaultPlaces(), "1.01");
    EXPECT_EQ(ReadBytes(ini_), FreshFile);
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"Tarvex.ini"}) << "no temporary file left behind";
}

TEST_F(SettingsFileTest, SecondRunReadsWhatTheFirstWrote)
{
    WindowPlaces places;
    places.Main = {-8, 1200};
    places.Graph = {15, 25, 480, 640};
    places.Table = {0, 2};
    tarvex::WriteAllSettings(ini_, places, "1.01");

    const WindowPlace main = tarvex::ReadWindowPlace(ini_, tarvex::MainWindow);
    EXPECT_EQ(main.Top, -8);
    EXPECT_EQ(main.Left, 1200);
    const WindowPlace graph = tarvex::ReadWindowPlace(ini_, tarvex::GraphWindow);
    EXPECT_EQ(graph.Top, 15);
    EXPECT_EQ(graph.Left, 25);
    EXPECT_EQ(graph.Height, 480);
    EXPECT_EQ(graph.Width, 640);
    const WindowPlace table = tarvex::ReadWindowPlace(ini_, tarvex::TableWindow);
    EXPECT_EQ(table.Top, 0);
    EXPECT_EQ(table.Left, 2);

    // A second close rewrites values in place: the file keeps its shape.
    tarvex::WriteAllSettings(ini_, DefaultPlaces(), "1.01");
    EXPECT_EQ(ReadBytes(ini_), FreshFile);
}

/// The explorer's section sits beside the eleven keys: each writer leaves the other's alone.
TEST_F(SettingsFileTest, ExplorePlaceKeepsItsOwnSection)
{
    const WindowPlace defaults = tarvex::ReadWindowPlace(ini_, tarvex::ExploreWindow);
    EXPECT_EQ(defaults.Top, 40);
    EXPECT_EQ(defaults.Width, 1150);
    tarvex::WriteAllSettings(ini_, DefaultPlaces(), "1.01");
    tarvex::WriteWindowPlace(ini_, tarvex::ExploreWindow, {5, -6, 700, 1000});
    EXPECT_EQ(ReadBytes(ini_), std::string(FreshFile) + "\n[Explore]\nTop=5\nLeft=-6\nHeight=700\nWidth=1000\n");
    tarvex::WriteAllSettings(ini_, DefaultPlaces(), "1.01");
    const WindowPlace place = tarvex::ReadWindowPlace(ini_, tarvex::ExploreWindow);
    EXPECT_EQ(place.Top, 5);
    EXPECT_EQ(place.Left, -6);
    EXPECT_EQ(place.Height, 700);
    EXPECT_EQ(place.Width, 1000);
}

struct PlaceCase {
    const char* what;
    std::string file;
    int top;
    int left;
};

TEST_F(SettingsFileTest, EachKeyFallsBackToItsOwnDefault)
{
    const PlaceCase cases[] = {
        {"letters in Top, Left still read", "[Main]\nTop=abc\nLeft=77\n", 10, 77},
        {"hexadecimal", "[Main]\nTop=0x20\nLeft=0X10\n", 32, 16},
        {"negative", "[Main]\nTop=-8\nLeft=-1\n", -8, -1},
        {"capitalised names", "[MAIN]\nTOP=5\nleft=6\n", 5, 6},
        {"0x alone, out of range", "[Main]\nTop=0x\nLeft=4294967296\n", 10, 10},
        {"other section only", "[Graph]\nTop=1\nLeft=2\n", 10, 10},
        {"empty file", "", 10, 10},
        {"binary",
         std::string("\x7f"
                     "ELF\0\x01\x02[Main\xff\n=\r\0",
                     17),
         10, 10},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(ini_, c.file);
        const WindowPlace main = tarvex::ReadWindowPlace(ini_, tarvex::MainWindow);
        EXPECT_EQ(main.Top, c.top);
        EXPECT_EQ(main.Left, c.left);
        EXPECT_EQ(tarvex::ReadSettingInt(ini_, "Main", "Top", 10), c.top);
    }
}

TEST_F(SettingsFileTest, ClosingKeepsUnknownSectionsAndCommentsAndUpdatesCapitalisedKeys)
{
    WriteBytes(ini_, "; my notes about this file\n"
                     "[Plugins]\n"
                     "Colour=red\n"
                     "\n"
                     "[MAIN]\n"
                     "TOP=100\n"
                     "; the left edge\n"
                     "LEFT=200\n");
    WindowPlaces places;
    places.Main = {11, 22};
    tarvex::WriteAllSettings(ini_, places, "1.01");
    EXPECT_EQ(ReadBytes(ini_), "; my notes about this file\n"
                               "[Plugins]\n"
                               "Colour=red\n"
                               "\n"
                               "[MAIN]\n"
                               "TOP=11\n"
                               "; the left edge\n"
                               "LEFT=22\n"
                               "\n"
                               "[Version]\n"
                               "Note1:=Automatically created settings file for Tarvex.\n"
                               "Note2:=(You may delete it but it will be recreated next time it runs.)\n"
                               "Version=1.01\n"
                               "\n"
                               "[Graph]\n"
                               "Top=30\n"
                               "Left=30\n"
                               "Height=300\n"
                               "Width=437\n"
                               "\n"
                               "[Table]\n"
                               "Top=50\n"
                               "Left=50\n");
}

TEST_F(SettingsFileTest, OversizedFileReadsAsEmptyAndIsNotWritten)
{
    const std::string big = "[Main]\nTop=5\n;" + std::string(tarvex::SettingsFileSizeLimit, 'x') + "\n";
    WriteBytes(ini_, big);
    EXPECT_EQ(tarvex::ReadWindowPlace(ini_, tarvex::MainWindow).Top, 10);
    EXPECT_THROW(tarvex::WriteSettingString(ini_, "Main", "Top", "6"), SettingsWriteError);
    EXPECT_EQ(ReadBytes(ini_), big);
}

// A FIFO under the settings name would block a plain open until some writer came along.
TEST_F(SettingsFileTest, FifoIsNeitherWaitedOnNorReplaced)
{
    ASSERT_EQ(::mkfifo(ini_.c_str(), 0644), 0);
    EXPECT_EQ(tarvex::ReadWindowPlace(ini_, tarvex::MainWindow).Top, 10);
    EXPECT_THROW(tarvex::WriteSettingString(ini_, "Main", "Top", "6"), SettingsWriteError);
    EXPECT_TRUE(fs::is_fifo(ini_));
}

// Replacing the file by renaming a new one over it must not lose what the old one had beyond
// its bytes: its permissions, and the link when the settings name is a symbolic link.
TEST_F(SettingsFileTest, RewriteKeepsPermissionsAndSymbolicLinks)
{
    const fs::path real = dir_ / "real.ini";
    WriteBytes(real, "[Main]\nTop=1\n");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, ini_);

    tarvex::WriteSettingString(ini_, "Main", "Top", "2");
    EXPECT_TRUE(fs::is_symlink(ini_));
    EXPECT_EQ(ReadBytes(real), "[Main]\nTop=2\n");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(DirectoryEntries(), (std::vector<std::string>{"Tarvex.ini", "real.ini"}));
}

// Writes 1 to 3 fit under the size limit, write 4 would not: a refusal part way through a
// close, with everything before it on disk and nothing after it.
TEST_F(SettingsFileTest, RefusalPartWayKeepsTheEarlierWrites)
{
    const std::string versionSection = "\n"
                                       "[Version]\n"
                                       "Note1:=Automatically created settings file for Tarvex.\n"
                                       "Note2:=(You may delete it but it will be recreated next time it runs.)\n"
                                       "Version=1.01\n";
    const std::size_t room = 10;  // less than "\n[Main]\nTop=10\n" needs
    const std::size_t fillerSize = tarvex::SettingsFileSizeLimit - versionSection.size() - room;
    const std::string filler = ";" + std::string(fillerSize - 2, 'x') + "\n";
    WriteBytes(ini_, filler);

    try {
        tarvex::WriteAllSettings(ini_, DefaultPlaces(), "1.01");
        FAIL() << "the fourth write should have been refused";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), ("Unable to write to " + ini_).c_str());
    }
    EXPECT_EQ(ReadBytes(ini_), filler + versionSection);
}

// Each row makes the settings file unwritable in its own way. Tests run as root, whom the
// permission bits of a directory do not stop, so a read-only directory is made immutable
// instead (chattr +i, skipped where the file system has no such flag).
class SettingsRefusalTest;

struct Refusal {
    const char* what;
    // Prepares dir; returns the path to write, or nothing to skip the row.
    std::optional<std::string> (*prepare)(SettingsRefusalTest& test, const fs::path& dir);
};

class SettingsRefusalTest : public SettingsFileTest, public testing::WithParamInterface<Refusal> {
public:
    using SettingsFileTest::MakeImmutable;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.what; }

constexpr char OldContent[] = "[Main]\nTop=123\nLeft=456\n; keep me\n";

const Refusal Refusals[] = {
    {"directory does not exist",
     [](SettingsRefusalTest&, const fs::path& dir) -> std::optional<std::string> {
         return (dir / "missing" / "Tarvex.ini").string();
     }},
    {"settings name is a directory",
     [](SettingsRefusalTest&, const fs::path& dir) -> std::optional<std::string> {
         fs::create_directory(dir / "Tarvex.ini");
         WriteBytes(dir / "Tarvex.ini" / "inside", OldContent);
         return (dir / "Tarvex.ini").string();
     }},
    {"file has no write permission",
     [](SettingsRefusalTest&, const fs::path& dir) -> std::optional<std::string> {
         WriteBytes(dir / "Tarvex.ini", OldContent);
         ::chmod((dir / "Tarvex.ini").c_str(), 0444);
         return (dir / "Tarvex.ini").string();
     }},
    {"file is immutable",
     [](SettingsRefusalTest& test, const fs::path& dir) -> std::optional<std::string> {
         WriteBytes(dir / "Tarvex.ini", OldContent);
         if (!test.MakeImmutable(dir / "Tarvex.ini"))
             return std::nullopt;
         return (dir / "Tarvex.ini").string();
     }},
    {"directory is read-only",
     [](SettingsRefusalTest& test, const fs::path& dir) -> std::optional<std::string> {
         const fs::path sub = dir / "locked";
         fs::create_directory(sub);
         WriteBytes(sub / "Tarvex.ini", OldContent);
         if (::geteuid() != 0) {
             ::chmod(sub.c_str(), 0555);
         } else if (!test.MakeImmutable(sub)) {
             return std::nullopt;
         }
         return (sub / "Tarvex.ini").string();
     }},
};

TEST_P(SettingsRefusalTest, WriteThrowsAndLeavesEverythingAsItWas)
{
    const std::optional<std::string> path = GetParam().prepare(*this, dir_);
    if (!path)
        GTEST_SKIP() << "this file system cannot make a file immutable";
    const fs::path parent = fs::path(*path).parent_path();
    const bool existed = fs::exists(*path);
    const std::string before = fs::is_regular_file(*path) ? ReadBytes(*path) : "";
    std::vector<std::string> entriesBefore;
    if (fs::exists(parent))
        for (const auto& entry : fs::directory_iterator(parent))
            entriesBefore.push_back(entry.path().string());

    try {
        tarvex::WriteAllSettings(*path, DefaultPlaces(), "1.01");
        FAIL() << "the write should have been refused";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), ("Unable to write to " + *path).c_str());
    }

    EXPECT_EQ(fs::exists(*path), existed);
    if (fs::is_regular_file(*path)) {
        EXPECT_EQ(ReadBytes(*path), before);
    }
    if (fs::is_directory(*path)) {
        EXPECT_EQ(ReadBytes(fs::path(*path) / "inside"), OldContent);
    }
    std::vector<std::string> entriesAfter;
    if (fs::exists(parent))
        for (const auto& entry : fs::directory_iterator(parent))
            entriesAfter.push_back(entry.path().string());
    EXPECT_EQ(entriesAfter, entriesBefore) << "no temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(Unwritable, SettingsRefusalTest, testing::ValuesIn(Refusals),
                         [](const testing::TestParamInfo<Refusal>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST_F(SettingsFileTest, ErrorNamesThePathAsGiven)
{
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    fs::create_directory("Tarvex.ini");
    try {
        tarvex::WriteSettingString(tarvex::SettingsFilePath, "Main", "Top", "1");
        ADD_FAILURE() << "the write should have been refused";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to ./Tarvex.ini");
    }
    fs::current_path(previous);
}

// --- Hardening: one table of the settings-file faults found by trying to break the program ----

// The mode that the program's own temporary file is created with, as the system saw it:
// strace's record of the open call that created ".Tarvex.ini.tmp<pid>-<n>" in a second run of
// this test program (the helper test below), or nothing when strace cannot run here.
std::optional<std::string> TemporaryFileCreationMode(const fs::path& dir)
{
    const fs::path log = dir / "strace.log";
    const std::string command = "TARVEX_SETTINGS_HELPER_DIR='" + dir.string() +
                                "' strace -f -qq -e trace=open,openat,creat -o '" + log.string() + "' /proc/" +
                                std::to_string(::getpid()) +
                                "/exe --gtest_also_run_disabled_tests"
                                " --gtest_filter=SettingsHelper.DISABLED_WriteOneValue >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("/.Tarvex.ini.tmp") == std::string::npos || line.find("O_CREAT") == std::string::npos)
            continue;
        const std::size_t close = line.rfind(')');
        const std::size_t comma = line.rfind(", ", close);
        if (close != std::string::npos && comma != std::string::npos)
            return line.substr(comma + 2, close - comma - 2);
    }
    return std::string("no creation of a temporary file in the strace log");
}

// Run by TemporaryFileCreationMode under strace, never on its own.
TEST(SettingsHelper, DISABLED_WriteOneValue)
{
    const char* dir = std::getenv("TARVEX_SETTINGS_HELPER_DIR");
    ASSERT_NE(dir, nullptr);
    ::umask(0);  // whatever the mode becomes, it is not the umask's doing
    tarvex::WriteSettingString((fs::path(dir) / "Tarvex.ini").string(), "Main", "Top", "2");
}

// Holds the settings lock as another instance in the middle of its close write would.
class LockHolder {
public:
    explicit LockHolder(const fs::path& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY))
    {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
            ADD_FAILURE() << "cannot take the lock";
    }
    ~LockHolder() { Release(); }
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

WindowPlaces NumberedPlaces(int base)
{
    WindowPlaces places;
    places.Main = {base + 1, base + 2};
    places.Graph = {base + 3, base + 4, base + 5, base + 6};
    places.Table = {base + 7, base + 8};
    return places;
}

// The eight place values of a file, in NumberedPlaces order; nothing where one is missing.
std::optional<std::vector<int>> StoredPlaces(const std::string& ini)
{
    const std::string text = ReadBytes(ini);
    std::vector<int> values;
    const std::pair<const char*, const char*> keys[] = {{"Main", "Top"},   {"Main", "Left"},    {"Graph", "Top"},
                                                        {"Graph", "Left"}, {"Graph", "Height"}, {"Graph", "Width"},
                                                        {"Table", "Top"},  {"Table", "Left"}};
    for (const auto& [section, key] : keys) {
        const std::optional<std::string> value = tarvex::ReadSettingText(text, section, key);
        if (!value)
            return std::nullopt;
        values.push_back(std::stoi(*value));
    }
    return values;
}

bool AllFrom(const std::vector<int>& values, int base)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != base + static_cast<int>(i) + 1)
            return false;
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct SettingsCase {
    const char* what;
    void (*check)(const fs::path& dir, const std::string& ini);
};

void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.what; }

class SettingsCaseTest : public SettingsFileTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsCaseTest, Holds) { GetParam().check(dir_, ini_); }

const SettingsCase SettingsCases[] = {
    {"lock held past the wait refuses the close write",
     [](const fs::path& dir, const std::string& ini) {
         WriteBytes(ini, OldContent);
         LockHolder other(dir);
         const auto start = std::chrono::steady_clock::now();
         EXPECT_THROW(tarvex::WriteAllSettings(ini, DefaultPlaces(), "1.01"), SettingsWriteError);
         const double waited = SecondsSince(start);
         EXPECT_GE(waited, tarvex::SettingsLockWaitMilliseconds / 1000.0 * 0.95);
         EXPECT_LT(waited, 10.0);
         EXPECT_EQ(ReadBytes(ini), OldContent);
     }},
    {"lock released within the wait lets the close write go on",
     [](const fs::path& dir, const std::string& ini) {
         LockHolder other(dir);
         std::thread release([&other] {
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
             other.Release();
         });
         const auto start = std::chrono::steady_clock::now();
         EXPECT_NO_THROW(tarvex::WriteAllSettings(ini, DefaultPlaces(), "1.01"));
         EXPECT_GE(SecondsSince(start), 0.25) << "the write went on while the lock was held";
         release.join();
         EXPECT_EQ(ReadBytes(ini), FreshFile);
     }},
    {"two instances closing together never mix their values",
     [](const fs::path& dir, const std::string& ini) {
         // Two processes close over and over; whenever the lock is free (no close under way),
         // every place in the file must come from one of them.
         std::vector<pid_t> children;
         for (const int base : {100, 200}) {
             const pid_t child = ::fork();
             if (child == 0) {
                 try {
                     for (int round = 0; round < 8; ++round)
                         tarvex::WriteAllSettings(ini, NumberedPlaces(base), "1.01");
                 } catch (...) {
                     ::_exit(1);
                 }
                 ::_exit(0);
             }
             children.push_back(child);
         }
         int snapshots = 0;
         bool mixed = false;
         for (bool running = true; running;) {
             running = false;
             for (const pid_t child : children)
                 running = running || ::waitpid(child, nullptr, WNOHANG) == 0;
             LockHolder between(dir);
             if (const auto values = StoredPlaces(ini)) {
                 ++snapshots;
                 mixed = mixed || !(AllFrom(*values, 100) || AllFrom(*values, 200));
             }
         }
         EXPECT_FALSE(mixed) << "a close write was interleaved with another";
         EXPECT_GT(snapshots, 0);
         const auto last = StoredPlaces(ini);
         ASSERT_TRUE(last.has_value());
         EXPECT_TRUE(AllFrom(*last, 100) || AllFrom(*last, 200));
     }},
    {"stale temporary files of our own pattern go at the next write",
     [](const fs::path& dir, const std::string& ini) {
         const auto make = [&](const std::string& name, int ageSeconds) {
             WriteBytes(dir / name, "[Main]\nTop=1\n");
             const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
             fs::last_write_time(dir / name, when);
         };
         make(".Tarvex.ini.tmp4242-7", 120);  // killed two minutes ago: goes
         // A young one of a live writer (this process stands in for it) may be a write under way:
         // it stays. A writer that is gone leaves its temporary for good, whatever its age.
         const std::string live = ".Tarvex.ini.tmp" + std::to_string(::getpid()) + "-8";
         make(live, 5);
         make(".Tarvex.ini.tmp4242-9x", 120);  // not our pattern: stays
         make(".Other.ini.tmp4242-1", 120);    // another file's: stays
         make("Tarvex.ini.tmp4242-1", 120);    // not hidden, not ours: stays
         tarvex::WriteAllSettings(ini, DefaultPlaces(), "1.01");
         std::vector<std::string> names;
         for (const auto& entry : fs::directory_iterator(dir))
             names.push_back(entry.path().filename().string());
         std::sort(names.begin(), names.end());
         std::vector<std::string> expected{".Other.ini.tmp4242-1", live, ".Tarvex.ini.tmp4242-9x", "Tarvex.ini",
                                           "Tarvex.ini.tmp4242-1"};
         std::sort(expected.begin(), expected.end());
         EXPECT_EQ(names, expected);
     }},
    {"temporary file is created with the settings file's mode",
     [](const fs::path& dir, const std::string& ini) {
         WriteBytes(ini, OldContent);
         ::chmod(ini.c_str(), 0600);
         const std::optional<std::string> mode = TemporaryFileCreationMode(dir);
         if (!mode)
             GTEST_SKIP() << "strace cannot trace a program here";
         EXPECT_EQ(*mode, "0600") << "a 0600 settings file must never be readable by others, not even briefly";
         struct stat info {};
         ASSERT_EQ(::stat(ini.c_str(), &info), 0);
         EXPECT_EQ(info.st_mode & 07777, 0600u);
         EXPECT_EQ(tarvex::ReadWindowPlace(ini, tarvex::MainWindow).Top, 2);
     }},
    {"huge places are brought into what a window system holds",
     [](const fs::path&, const std::string& ini) {
         WriteBytes(ini, "[Main]\nTop=2147483647\nLeft=-2147483648\n"
                         "[Graph]\nTop=0x7FFFFFFF\nLeft=0x80000000\nHeight=2147483647\nWidth=-5\n"
                         "[Table]\nTop=-32768\nLeft=32767\n");
         const WindowPlace main = tarvex::ReadWindowPlace(ini, tarvex::MainWindow);
         EXPECT_EQ(main.Top, 32767);
         EXPECT_EQ(main.Left, -32768);
         const WindowPlace graph = tarvex::ReadWindowPlace(ini, tarvex::GraphWindow);
         EXPECT_EQ(graph.Top, 32767);
         EXPECT_EQ(graph.Left, -32768);
         EXPECT_EQ(graph.Height, 32767);
         EXPECT_EQ(graph.Width, 1);
         const WindowPlace table = tarvex::ReadWindowPlace(ini, tarvex::TableWindow);  // at the limits: kept exactly
         EXPECT_EQ(table.Top, -32768);
         EXPECT_EQ(table.Left, 32767);
     }},
    {"places off every screen are told from places with a title bar on one",
     [](const fs::path&, const std::string& ini) {
         // A 400-pixel-wide window with a 20-pixel title bar; one 1920 x 1080 screen, and a
         // second one, shorter, to its right that may or may not be there any more.
         const tarvex::ScreenRect left{0, 0, 1920, 1080};
         const tarvex::ScreenRect right{1920, 0, 1280, 720};
         struct Place {
             int top;
             int left;
             bool withRight;
             bool reachable;
         };
         const Place places[] = {
             {10, 10, false, true},         {10, 1919, false, true},        {10, 1920, false, false},
             {10, -399, false, true},       {10, -400, false, false},       {1079, 10, false, true},
             {1080, 10, false, false},      {-19, 10, false, true},         {-20, 10, false, false},
             {100, 2500, false, false},     {100, 2500, true, true},        {900, 2000, true, false},
             {2147483647, 10, true, false}, {10, -2147483647, true, false},
         };
         for (const Place& p : places) {
             WriteBytes(ini, "[Main]\nTop=" + std::to_string(p.top) + "\nLeft=" + std::to_string(p.left) + "\n");
             const WindowPlace main = tarvex::ReadWindowPlace(ini, tarvex::MainWindow);
             std::vector<tarvex::ScreenRect> screens{left};
             if (p.withRight)
                 screens.push_back(right);
             EXPECT_EQ(tarvex::OnSomeScreen(tarvex::TitleBarRect(main.Left, main.Top, 400, 20), screens), p.reachable)
                 << "Top=" << p.top << " Left=" << p.left << (p.withRight ? " with" : " without")
                 << " the right screen";
         }
     }},
};

INSTANTIATE_TEST_SUITE_P(Hardening, SettingsCaseTest, testing::ValuesIn(SettingsCases),
                         [](const testing::TestParamInfo<SettingsCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// --- Fuzzing -----------------------------------------------------------------------------------

// Random bytes, random runs of the pieces a settings line is made of, and random edits of a
// real file biased towards the bytes that mean something in it. Every read gives a one-line
// value or nothing; every write reads back as written and leaves the other keys as they were.
const std::vector<std::string> Pieces{
    "[Main]",
    "[main]",
    "[Other]",
    "[Version]",
    "[Graph]",
    "[ Main ]",
    "  [Main]  x",
    "[Main",
    "Main]",
    "[",
    "]",
    "Top=1",
    "TOP = 2",
    "Left=3",
    "x=4",
    "Note1:=q",
    "=5",
    "=",
    "<<<END",
    ";c",
    "#c",
    "\n",
    "\r",
    "\r\n",
    " ",
    "\t",
    std::string(1, '\0'),
    "\xEF\xBB\xBF",
};

TEST(SettingsFuzz, RandomTextsReadSafelyAndWritesReadBack)
{
    std::mt19937 random(20240607);
    const std::string interesting = std::string("[]=;#\r\n\t x0xX-+9Aa\xEF\xBB\xBF") + '\0';
    const auto randomByte = [&]() { return static_cast<char>(random() % 256); };
    const auto interestingByte = [&]() { return interesting[random() % interesting.size()]; };

    const std::array<std::array<const char*, 2>, 6> probes{{
        {"Main", "Top"},
        {"Main", "Left"},
        {"Graph", "Height"},
        {"Table", "Left"},
        {"Version", "Note1:"},
        {"Other", "x"},
    }};

    for (int round = 0; round < 6000; ++round) {
        std::string text;
        if (round % 3 == 0) {
            const std::size_t length = random() % 200;
            for (std::size_t i = 0; i < length; ++i)
                text += (random() % 2) ? randomByte() : interestingByte();
        } else if (round % 3 == 1) {
            for (std::size_t pieces = random() % 30; pieces > 0; --pieces)
                text += Pieces[random() % Pieces.size()];
        } else {
            text = FreshFile;
            for (int edits = 1 + static_cast<int>(random() % 8); edits > 0; --edits) {
                const std::size_t at = random() % (text.size() + 1);
                const char byte = (random() % 4) ? interestingByte() : randomByte();
                const int how = static_cast<int>(random() % 3);
                if (how == 0) {
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
                } else if (at < text.size()) {
                    if (how == 1)
                        text.erase(at, 1);
                    else
                        text[at] = byte;
                }
            }
        }
        SCOPED_TRACE(testing::PrintToString(text));

        for (const auto& [section, key] : probes) {
            const std::optional<std::string> value = tarvex::ReadSettingText(text, section, key);
            if (value) {
                EXPECT_EQ(value->find_first_of(std::string("\r\n\0", 3)), std::string::npos);
            }
        }

        const auto& [section, key] = probes[random() % probes.size()];
        const std::string value = std::to_string(static_cast<int>(random()));
        const std::optional<std::string> written = tarvex::WriteSettingText(text, section, key, value);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(tarvex::ReadSettingText(*written, section, key), value);
        for (const auto& [otherSection, otherKey] : probes) {
            if (otherSection == std::string(section) && otherKey == std::string(key))
                continue;
            EXPECT_EQ(tarvex::ReadSettingText(*written, otherSection, otherKey),
                      tarvex::ReadSettingText(text, otherSection, otherKey));
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

// The same kind of text through the file: each place is its default or the parsed value.
TEST_F(SettingsFileTest, RandomFilesReadAsDefaultsOrParsedValues)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string text = FreshFile;
        for (int edits = 1 + static_cast<int>(random() % 6); edits > 0; --edits)
            text[random() % text.size()] = static_cast<char>(random() % 256);
        WriteBytes(ini_, text);
        const WindowPlace graph = tarvex::ReadWindowPlace(ini_, tarvex::GraphWindow);
        const std::array<std::pair<const char*, int>, 4> keys{
            {{"Top", graph.Top}, {"Left", graph.Left}, {"Height", graph.Height}, {"Width", graph.Width}}};
        const WindowPlace defaults = tarvex::GraphWindow.Default;
        const std::array<int, 4> defaultValues{defaults.Top, defaults.Left, defaults.Height, defaults.Width};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::optional<std::string> stored = tarvex::ReadSettingText(text, "Graph", keys[i].first);
            const int expected =
                stored ? tarvex::ParseSettingInt(*stored).value_or(defaultValues[i]) : defaultValues[i];
            EXPECT_EQ(keys[i].second, expected) << keys[i].first << " in " << testing::PrintToString(text);
        }
    }
}

// A window larger than the screen (a 1600 x 1200 screen at 200 % is 800 x 600 less its panel)
// is made to fit it, then moved in; one that fits stays where it is.
TEST(WindowFit, FramesAreShrunkThenMovedIntoTheAvailableArea)
{
    const tarvex::ScreenRect available{0, 30, 800, 570};
    struct Case {
        const char* What;
        tarvex::ScreenRect Frame, Fit;
    };
    const Case cases[] = {
        {"inside", {70, 70, 620, 400}, {70, 70, 620, 400}},
        {"taller than the screen", {70, 70, 620, 760}, {70, 30, 620, 570}},
        {"wider and taller", {40, 40, 1150, 680}, {0, 30, 800, 570}},
        {"running off the bottom right", {500, 400, 400, 300}, {400, 300, 400, 300}},
        {"above and left of the area", {-50, 0, 300, 200}, {0, 30, 300, 200}},
        {"from the far end of an int", {2147483647, -2147483647 - 1, 100, 100}, {700, 30, 100, 100}},
    };
    for (const Case& c : cases) {
        const tarvex::ScreenRect fit = tarvex::FitWithin(c.Frame, available);
        EXPECT_EQ(fit.Left, c.Fit.Left) << c.What;
        EXPECT_EQ(fit.Top, c.Fit.Top) << c.What;
        EXPECT_EQ(fit.Width, c.Fit.Width) << c.What;
        EXPECT_EQ(fit.Height, c.Fit.Height) << c.What;
    }
    const tarvex::ScreenRect none = tarvex::FitWithin({10, 10, 300, 200}, {0, 0, 0, 0});
    EXPECT_EQ(none.Width, 300);
}

}  // namespace
