#include "AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using tarvex::AtomicFile;
using tarvex::WriteFileAtomically;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int EntryCount(const fs::path& dir)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++n;
    return n;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tarvex-atomic-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileAndLeavesNothingElse)
{
    const fs::path target = dir_ / "report.txt";
    ASSERT_EQ(WriteFileAtomically(target, "first version, longer than the second\n"), "");
    ASSERT_EQ(WriteFileAtomically(target, "second\n"), "");
    EXPECT_EQ(ReadBytes(target), "second\n");
    EXPECT_EQ(EntryCount(dir_), 1);
}

TEST_F(AtomicFileTest, AFailedOrAbandonedWriteKeepsTheOldFile)
{
    const fs::path target = dir_ / "design.tarvex";
    ASSERT_EQ(WriteFileAtomically(target, "old"), "");
    {
        AtomicFile file(target);
        ASSERT_TRUE(file.Write("half of the new"));
        // Destroyed without Commit, as when the writer meets an error of its own.
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(EntryCount(dir_), 1);

    // A device behind a link is refused, not written and not replaced by a regular file.
    const fs::path link = dir_ / "full.pdf";
    fs::create_symlink("/dev/full", link);
    const std::string error = WriteFileAtomically(link, "data");
    EXPECT_EQ(error, "it is not a regular file");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    EXPECT_EQ(WriteFileAtomically(dir_, "data"), "it is a directory");
    EXPECT_EQ(WriteFileAtomically(dir_ / "missing-dir" / "x", "data"), "No such file or directory");
    EXPECT_EQ(WriteFileAtomically("", "data"), "no file name");
}

TEST_F(AtomicFileTest, KeepsTheModeAndFollowsLinks)
{
    const fs::path target = dir_ / "private.ini";
    ASSERT_EQ(WriteFileAtomically(target, "a"), "");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    {
        AtomicFile file(target);
        struct stat temp {};
        ASSERT_EQ(::stat(file.TempPath().c_str(), &temp), 0);
        // Private from the moment it exists, not only after the rename.
        EXPECT_EQ(temp.st_mode & 0777, 0600u);
        ASSERT_TRUE(file.Write("b"));
        ASSERT_TRUE(file.Commit());
    }
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0600u);

    const fs::path link = dir_ / "link.ini";
    fs::create_symlink("private.ini", link);
    ASSERT_EQ(WriteFileAtomically(link, "through the link"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "through the link");
}

TEST_F(AtomicFileTest, RemovesOnlyItsOwnStaleTemporaries)
{
    const fs::path target = dir_ / "Tarvex.ini";
    const auto make = [&](const std::string& name, bool old) {
        std::ofstream(dir_ / name) << "x";
        if (old) {
            const struct timeval times[2] = {{1000, 0}, {1000, 0}};
            ASSERT_EQ(::utimes((dir_ / name).c_str(), times), 0);
        }
    };
    make(".Tarvex.ini.tmp123-4", true);  // stale: goes
    const std::string live = ".Tarvex.ini.tmp" + std::to_string(::getppid()) + "-1";
    make(live, false);                          // a running writer's, still fresh: stays
    make(".Tarvex.ini.tmp999999999-1", false);  // its writer is gone: goes, fresh or not
    make(".Tarvex.ini.tmpnotes", true);         // not our pattern: stays
    make(".Other.ini.tmp123-4", true);          // another file's: stays
    tarvex::RemoveStaleTemporaries(target);
    EXPECT_FALSE(fs::exists(dir_ / ".Tarvex.ini.tmp123-4"));
    EXPECT_TRUE(fs::exists(dir_ / live));
    EXPECT_FALSE(fs::exists(dir_ / ".Tarvex.ini.tmp999999999-1"));
    EXPECT_TRUE(fs::exists(dir_ / ".Tarvex.ini.tmpnotes"));
    EXPECT_TRUE(fs::exists(dir_ / ".Other.ini.tmp123-4"));
}

TEST_F(AtomicFileTest, TheNextWriteRemovesAKilledWritersTemporary)
{
    const fs::path target = dir_ / "blade.stl";
    ASSERT_EQ(WriteFileAtomically(target, "old"), "");
    std::ofstream(dir_ / ".blade.stl.tmp999999999-3") << "half a blade";
    ASSERT_EQ(WriteFileAtomically(target, "new"), "");
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(EntryCount(dir_), 1);
}

// As cp: a file its owner made read-only is not replaced, by anyone.
TEST_F(AtomicFileTest, RefusesAWriteProtectedTarget)
{
    const fs::path target = dir_ / "kept.tarvex";
    ASSERT_EQ(WriteFileAtomically(target, "old"), "");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(WriteFileAtomically(target, "new"), "it is write-protected");
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(EntryCount(dir_), 1);
}

}  // namespace

TEST_F(AtomicFileTest, EveryLegalNameCanBeWritten)
{
    // Names of 241 to 255 bytes are legal; their temporary must still fit in a name.
    for (const std::size_t length : {241u, 250u, 255u}) {
        const fs::path target = dir_ / std::string(length, 'n');
        std::ofstream(target) << "old";
        EXPECT_EQ(WriteFileAtomically(target, "new"), "") << length;
        EXPECT_EQ(ReadBytes(target), "new");
        fs::remove(target);
    }
    EXPECT_EQ(EntryCount(dir_), 0);
}
