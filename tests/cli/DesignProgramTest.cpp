// The real tarvex-design program run as a script or a terminal user runs it: its own standard
// output and error, a full disk, a file-size limit. Each row is a failure found by trying to
// break the program; the checks that hold for every row are at the end of the test body.
#include "DesignCommand.h"
#include "ProgramGuard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvex::cli {
namespace {

enum class Stdout { Captured, DevFull, Null };

/// What a row finds in its directory before the run; "@DIR@" in its arguments names it.
enum class Setup {
    None,
    OldReport,    ///< report.pdf holding OldReportText
    DevFullLink,  ///< report.pdf a symbolic link to /dev/full
};

const std::string OldReportText = "the report of an earlier run\n";

struct ProgramCase {
    const char* Name;
    std::vector<std::string> Args;
    int Status;
    std::string ErrContains;
    std::string OutContains = {};
    Stdout To = Stdout::Captured;
    rlim_t FileSizeLimit = RLIM_INFINITY;  // bytes
    /// For --format json: the aircraft name that the document must hold.
    std::string JsonName = {};
    Setup Before = Setup::None;
};

std::ostream& operator<<(std::ostream& os, const ProgramCase& c) { return os << c.Name; }

struct ProgramRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ProgramRun RunProgram(const ProgramCase& c)
{
    char dir[] = "/tmp/tarvex-design-test-XXXXXX";
    if (::mkdtemp(dir) == nullptr)
        throw std::runtime_error("no temporary directory");
    const std::string work = std::string(dir) + "/work";
    std::filesystem::create_directory(work);
    const std::string outPath = std::string(dir) + "/out";
    const std::string errPath = std::string(dir) + "/err";
    const std::string report = work + "/report.pdf";
    if (c.Before == Setup::OldReport)
        std::ofstream(report) << OldReportText;
    if (c.Before == Setup::DevFullLink)
        std::filesystem::create_symlink("/dev/full", report);

    std::vector<std::string> args = c.Args;
    for (std::string& a : args) {
        if (const std::size_t at = a.find("@DIR@"); at != std::string::npos)
            a.replace(at, 5, work);
    }
    args.insert(args.begin(), TARVEX_DESIGN_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int out = c.To == Stdout::DevFull ? ::open("/dev/full", O_WRONLY)
                        : c.To == Stdout::Null  ? ::open("/dev/null", O_WRONLY)
                                                : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        const rlimit limit{c.FileSizeLimit, c.FileSizeLimit};
        if (c.FileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.Out = ReadWhole(outPath);
    run.Err = ReadWhole(errPath);
    // A report that could not be written leaves what was there as it was, and nothing else.
    if (c.Before == Setup::OldReport && run.Status != 0) {
        EXPECT_EQ(ReadWhole(report), OldReportText);
        EXPECT_EQ(Entries(work), std::vector<std::string>{"report.pdf"});
    }
    if (c.Before == Setup::DevFullLink) {
        EXPECT_TRUE(std::filesystem::is_symlink(report));
        EXPECT_EQ(Entries(work), std::vector<std::string>{"report.pdf"});
    }
    std::filesystem::remove_all(dir);
    return run;
}

// U+FFFD in UTF-8.
const std::string Replacement = "\xEF\xBF\xBD";

std::string Replacements(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Replacement;
    return text;
}

class DesignProgramFailure : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(DesignProgramFailure, StatusMessageAndOutput)
{
    const ProgramCase& c = GetParam();
    const ProgramRun run = RunProgram(c);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    EXPECT_NE(run.Err.find(c.ErrContains), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find(c.OutContains), std::string::npos) << run.Out;
    if (!c.JsonName.empty()) {
        // nlohmann refuses to parse text that is not UTF-8, so parsing is itself a check.
        const auto doc = nlohmann::json::parse(run.Out);
        EXPECT_EQ(doc["inputs"]["AircraftName"], c.JsonName);
    }
    // Whatever the arguments held, the messages carry no control character but line breaks,
    // and no C1 control (U+0080 to U+009F, as UTF-8 C2 80 to C2 9F).
    for (std::size_t i = 0; i < run.Err.size(); ++i) {
        const auto b = static_cast<unsigned char>(run.Err[i]);
        EXPECT_FALSE((b < 0x20 && b != '\n') || b == 0x7F) << "control byte " << int(b) << " in: " << run.Err;
        if (b == 0xC2 && i + 1 < run.Err.size()) {
            EXPECT_GE(static_cast<unsigned char>(run.Err[i + 1]), 0xA0) << run.Err;
        }
    }
}

const std::string NotUtf8 = "caf\xE9";
// Python's bytes.decode("utf-8", "replace") gives the expected names: one U+FFFD per maximal
// ill-formed part, as the Unicode standard recommends.
const std::string IllFormed = "\x80"
                              "a\xED\xA0\x80"
                              "b\xC0\xAF"
                              "c\xE2\x82|\xF4\x90\x80\x80|\xFF";
const std::string IllFormedReplaced = Replacement + "a" + Replacements(3) + "b" + Replacements(2) + "c" + Replacement +
                                      "|" + Replacements(4) + "|" + Replacement;
const std::string WriteError = "tarvex-design: write error: No space left on device\n";
#ifdef TARVEX_WITH_REPORT
const std::string EmptyReportMessage = "--report needs the name of the PDF file to write.\n";
#else
const std::string EmptyReportMessage = "--report";  // no such option without the report
#endif

std::vector<ProgramCase> ProgramCases()
{
    std::vector<ProgramCase> rows = {
        // A name that is not UTF-8 is shown with U+FFFD for the bytes that are not, in every format.
        ProgramCase{"NameNotUtf8Text",
                    {"--name", NotUtf8},
                    0,
                    "",
                    "Aircraft or Propeller Type or Name: caf" + Replacement + "\n"},
        ProgramCase{"NameNotUtf8Json",
                    {"--name", NotUtf8, "--format", "json"},
                    0,
                    "",
                    "",
                    Stdout::Captured,
                    RLIM_INFINITY,
                    "caf" + Replacement},
        ProgramCase{"NameNotUtf8Csv", {"--name", NotUtf8, "--format", "csv"}, 0, "", "Station,RadiusPercent,"},
        ProgramCase{"NameNotUtf8FailedCalculation",
                    {"--name", NotUtf8, "--tip-speed", "300", "--format", "json"},
                    3,
                    "Max Tip Speed is so low",
                    "TipSpeedTooLow",
                    Stdout::Captured,
                    RLIM_INFINITY,
                    "caf" + Replacement},
        ProgramCase{"NameIllFormedEveryWay",
                    {"--name", IllFormed, "--format", "json"},
                    0,
                    "",
                    "",
                    Stdout::Captured,
                    RLIM_INFINITY,
                    IllFormedReplaced},
        // Standard output that cannot be written is an error, as in other tools.
        ProgramCase{"DevFullText", {}, 3, WriteError, "", Stdout::DevFull},
        ProgramCase{"DevFullJson", {"--format", "json"}, 3, WriteError, "", Stdout::DevFull},
        ProgramCase{"DevFullCsv", {"--format", "csv"}, 3, WriteError, "", Stdout::DevFull},
        ProgramCase{"DevFullHelp", {"--help"}, 3, WriteError, "", Stdout::DevFull},
        ProgramCase{"DevFullVersion", {"--version"}, 3, WriteError, "", Stdout::DevFull},
        // ulimit -f: the write fails with EFBIG instead of SIGXFSZ killing the program.
        ProgramCase{"FileSizeLimit",
                    {},
                    3,
                    "tarvex-design: write error: File too large\n",
                    "Aircraft or Propeller",
                    Stdout::Captured,
                    1024},
        ProgramCase{"FileSizeLimitJsonOfAFailedCalculation",
                    {"--tip-speed", "300", "--format", "json"},
                    3,
                    "tarvex-design: write error: File too large\n",
                    "",
                    Stdout::Captured,
                    1024},
        ProgramCase{"EmptyReportPath", {"--report", ""}, 2, EmptyReportMessage},
        // Escape sequences from the arguments are shown, not sent to the terminal.
        ProgramCase{"EscapesInANumber",
                    {"--altitude", "\x1b[2J\x1b[31mX"},
                    2,
                    "'\\x1b[2J\\x1b[31mX' is not a valid floating point value.\n"},
        ProgramCase{"EscapesInAParserMessage", {"--format", "\x1b]0;title\x07"}, 2, "\\x1b]0;title\\x07"},
        ProgramCase{"C1ControlInANumber",
                    {"--rpm", "\xC2\x9B"
                              "2J"},
                    2,
                    "'\\xc2\\x9b2J' is not a valid"},
        // The design's texts are made UTF-8 as they are read, like the name; the parser's own
        // messages quote the raw argument, escaped.
        ProgramCase{
            "NotUtf8InANumber", {"--power", "1\xE9"}, 2, "'1" + Replacement + "' is not a valid floating point value."},
        ProgramCase{"NotUtf8InAParserMessage", {"--format", "\xE9"}, 2, "--format: \\xe9 not in"},
        ProgramCase{"EscapesInTheName", {"--name", "\x1b[2J"}, 0, "", "Name: \\x1b[2J\n"},
        // A subnormal is the number it is; the range check decides.
        ProgramCase{"SubnormalAlpha", {"--alpha", "4.9e-324"}, 0, "", "Alpha (degrees): 4.9e-324\n"},
        ProgramCase{"SubnormalPower", {"--power", "4.9e-324"}, 2, "You have entered an invalid value for Cruise Power"},
        ProgramCase{"NearerZeroThanAnyDouble",
                    {"--alpha", "1e-400"},
                    2,
                    "'1e-400' is too close to zero: the smallest floating point value is 4.9E-324.\n"},
    };
#ifdef TARVEX_WITH_REPORT
    const std::vector<ProgramCase> reportRows = {
        // The report is written whole or not at all: a failed write says why, exits 3 and leaves
        // the old file (or the link and its device) as it was.
        ProgramCase{"ReportToALinkToDevFull",
                    {"--report", "@DIR@/report.pdf"},
                    3,
                    "it is not a regular file",
                    "Aircraft or Propeller",
                    Stdout::Captured,
                    RLIM_INFINITY,
                    "",
                    Setup::DevFullLink},
        ProgramCase{"ReportUnderAFileSizeLimit",
                    {"--report", "@DIR@/report.pdf"},
                    3,
                    "File too large",
                    "",
                    Stdout::Null,
                    8192,
                    "",
                    Setup::OldReport},
        ProgramCase{"ReportIntoAMissingDirectory",
                    {"--report", "@DIR@/missing/report.pdf"},
                    3,
                    "Cannot write the report to '",
                    "",
                    Stdout::Null,
                    RLIM_INFINITY,
                    "",
                    Setup::OldReport},
        // The report and the templates into one file: refused, the old report kept.
        ProgramCase{"ReportAndTemplatesIntoOneFile",
                    {"--report", "@DIR@/report.pdf", "--templates", "@DIR@/../work/report.pdf"},
                    2,
                    "--report and --templates name one file",
                    "",
                    Stdout::Null,
                    RLIM_INFINITY,
                    "",
                    Setup::OldReport},
        ProgramCase{"ReportPathNotUtf8",
                    {"--report", "@DIR@/caf\xE9.pdf"},
                    2,
                    "is not UTF-8 text",
                    "",
                    Stdout::Null,
                    RLIM_INFINITY,
                    "",
                    Setup::OldReport},
    };
    rows.insert(rows.end(), reportRows.begin(), reportRows.end());
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, DesignProgramFailure, ::testing::ValuesIn(ProgramCases()),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             return std::string(info.param.Name);
                         });

// The last catch and the stream check, on their own.
TEST(RunGuarded, AnExceptionEndsWithAMessageAndStatus3)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGuarded("prog", out, err, []() -> int { throw std::runtime_error("broken"); }), 3);
    EXPECT_EQ(err.str(), "prog: unexpected error: broken\n");
    err.str("");
    EXPECT_EQ(RunGuarded("prog", out, err, []() -> int { throw 42; }), 3);
    EXPECT_EQ(err.str(), "prog: unexpected error: unknown exception\n");
}

TEST(RunGuarded, AFailedStreamTurnsSuccessIntoStatus3AndKeepsAFailure)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunGuarded("prog", out, err, [] { return 0; }), 0);
    EXPECT_TRUE(err.str().empty());
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunGuarded("prog", out, err, [] { return 0; }), 3);
    EXPECT_EQ(err.str().rfind("prog: write error", 0), 0u) << err.str();
    EXPECT_EQ(RunGuarded("prog", out, err, [] { return 2; }), 2);
}

}  // namespace
}  // namespace tarvex::cli
