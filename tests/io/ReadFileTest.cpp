#include "ReadFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using tarvex::ReadRegularFile;

namespace {

constexpr std::size_t Limit = 8u << 20;

class ReadFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tarvex-read-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ReadFileTest, ReadsARegularFileWithinTheLimit)
{
    const std::string content(Limit, 'x');
    std::ofstream(dir_ / "full") << content;
    std::string text;
    EXPECT_EQ(ReadRegularFile(dir_ / "full", Limit, text), "");
    EXPECT_EQ(text, content);
    EXPECT_EQ(ReadRegularFile(dir_ / "full", Limit - 1, text), "it is larger than " + tarvex::ByteLimitText(Limit - 1));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(ReadRegularFile(dir_ / "missing", Limit, text), "No such file or directory");
    EXPECT_EQ(ReadRegularFile("", Limit, text), "no file name");
}

// Each of these would hang the reader (a FIFO without writer) or fill its memory (/dev/zero, a
// gigabyte of holes) if a byte of it were read.
TEST_F(ReadFileTest, RefusesWhatIsNotASmallRegularFileAtOnce)
{
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path sparse = dir_ / "sparse";
    {
        std::ofstream(sparse) << "";
    }
    fs::resize_file(sparse, std::uintmax_t{1} << 30);

    struct Case {
        fs::path path;
        std::string error;
    };
    const Case cases[] = {
        {dir_, "it is a folder"},
        {fifo, "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {sparse, "it is larger than 8 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string text;
        EXPECT_EQ(ReadRegularFile(c.path, Limit, text), c.error);
        EXPECT_TRUE(text.empty());
    }
}

TEST(ByteLimitText, SaysTheLimitInItsLargestWholeUnit)
{
    EXPECT_EQ(tarvex::ByteLimitText(8u << 20), "8 MB");
    EXPECT_EQ(tarvex::ByteLimitText(64u << 10), "64 KB");
    EXPECT_EQ(tarvex::ByteLimitText(100), "100 bytes");
}

}  // namespace
