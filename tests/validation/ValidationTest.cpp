// The analysis against measured propellers: every case of validation/data, its sections computed
// by XFOIL here, its RMS errors held to the goal (10 % on CT and CP) or, where a case misses it,
// to today's figure with a margin; validation/README.md says why each misses.
#include "ValidationCase.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace tarvex::validation {
namespace {

namespace fs = std::filesystem;

class MeasuredPropellers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cases_ = new std::map<std::string, ValidationCase>;
        const XfoilCommand xfoil = ParseXfoilCommand("LD_PRELOAD=" XFOIL_NO_FPE " " XFOIL_PROGRAM);
        for (const fs::directory_entry& e : fs::directory_iterator(VALIDATION_DATA)) {
            if (e.path().extension() != ".case")
                continue;
            const ValidationCase c = LoadCase(e.path());
            for (const XfoilJob& job : XfoilJobs(c))
                ASSERT_EQ(RunXfoil(job, VALIDATION_DATA, VALIDATION_POLARS, xfoil), "") << job.PolarFile;
            (*cases_)[e.path().stem().string()] = c;
        }
    }
    static void TearDownTestSuite()
    {
        delete cases_;
        cases_ = nullptr;
    }
    static std::map<std::string, ValidationCase>* cases_;
};

std::map<std::string, ValidationCase>* MeasuredPropellers::cases_ = nullptr;

struct Expected {
    const char* Case;
    int Counted;          ///< measured points with CT > 0.02
    double CT, CP;        ///< upper limits of the RMS relative errors, the model switches off
    double CTNew, CPNew;  ///< the same with the new default models
};

// The goal is 0.10. The limits above it are today's figures plus about a tenth of them: a change
// that makes a case worse fails here, one that makes it better should lower its limit.
constexpr std::array<Expected, 13> Cases = {{
    // QPROP holds the lift at its limits past the stall; the new default, Viterna-Corrigan, moves
    // this case off QPROP's own numbers by about 1 %.
    {"qprop-cam6x3", 2, 0.01, 0.01, 0.015, 0.015},
    {"naca-tr658-5868-9-15deg", 7, 0.30, 0.21, 0.30, 0.21},
    {"naca-tr658-5868-9-25deg", 12, 0.25, 0.23, 0.25, 0.23},
    {"naca-tr658-5868-9-35deg", 14, 0.37, 0.36, 0.38, 0.37},
    {"naca-tr658-5868-9-55deg", 24, 0.77, 0.42, 0.78, 0.45},
    // The UIUC measurement of the 10x7's blade angles lies under the maker's outboard of 0.4 R,
    // by 2.2 degrees at 0.75 R and 4.2 at the tip; with the maker's geometry the same runs meet
    // the goal at 5003 and 6006 RPM. At 3008 RPM (Reynolds numbers under 55 000) XFOIL's section
    // loses its lift far sooner than the blade does, with either geometry.
    {"uiuc-apcsf-10x7-3008", 12, 0.85, 0.57, 0.85, 0.57},
    {"uiuc-apcsf-10x7-5003", 17, 0.35, 0.35, 0.35, 0.35},
    {"uiuc-apcsf-10x7-6006", 17, 0.29, 0.34, 0.29, 0.34},
    {"apc-10x7sf-3008", 12, 0.40, 0.24, 0.40, 0.24},
    {"apc-10x7sf-5003", 17, 0.10, 0.10, 0.10, 0.10},
    {"apc-10x7sf-6006", 17, 0.10, 0.10, 0.10, 0.10},
    {"uiuc-apcff-4.2x4-10042", 19, 0.26, 0.21, 0.27, 0.20},
    {"apc-4.2x4ff-10042", 19, 0.26, 0.25, 0.27, 0.25},
}};

TEST_F(MeasuredPropellers, RmsErrorsWithinTheirLimits)
{
    ASSERT_EQ(cases_->size(), Cases.size()) << "a case file without a row here, or the reverse";
    const std::vector<ModelVariant> variants = ModelVariants();
    ASSERT_EQ(variants.front().Name, "one-root rule alone");
    ASSERT_EQ(variants[NewDefaultsVariant].Name, "new defaults");
    for (const Expected& x : Cases) {
        SCOPED_TRACE(x.Case);
        ASSERT_EQ(cases_->count(x.Case), 1u);
        const ValidationCase& c = cases_->at(x.Case);
        const analysis::Blade blade = CaseBlade(c, VALIDATION_DATA, VALIDATION_POLARS);
        const CaseResult today = Compare(c, blade, variants.front().Options);
        const CaseResult now = Compare(c, blade, variants[NewDefaultsVariant].Options);
        for (const CaseResult* r : {&today, &now}) {
            EXPECT_EQ(r->Counted, x.Counted);
            EXPECT_EQ(r->Unsolved, 0);
            EXPECT_TRUE(std::isfinite(r->RmsCT) && std::isfinite(r->RmsCP));
        }
        EXPECT_LE(today.RmsCT, x.CT);
        EXPECT_LE(today.RmsCP, x.CP);
        EXPECT_LE(now.RmsCT, x.CTNew);
        EXPECT_LE(now.RmsCP, x.CPNew);
    }
}

TEST_F(MeasuredPropellers, PublishedForcesBecomeCoefficientsOnTheDiameter)
{
    // QPROP's run at 5 m/s and 14020 RPM on its 6-in propeller: J = V / (n D), by hand.
    const ValidationCase& c = cases_->at("qprop-cam6x3");
    ASSERT_EQ(c.Points.size(), 2u);
    const double n = 14020.0 / 60, d = 6 * 0.0254;
    EXPECT_NEAR(c.Points[0].J, 5.0 / (n * d), 1e-12);
    EXPECT_NEAR(c.Points[0].CT, 2.644 / (1.225 * n * n * std::pow(d, 4)), 1e-12);
    EXPECT_NEAR(c.Points[0].CP, 2 * 3.141592653589793 * 0.02880 / (1.225 * n * n * std::pow(d, 5)), 1e-12);
}

TEST(ValidationCase, ClarkYFaceFromItsOrdinates)
{
    // The Clark Y's flat lower face runs from (0.4, -0.0226341) to (0.8, -0.0079443) in the
    // coordinates, whose chord joins nose and trailing edge: 2.10 degrees between them.
    const std::string clarkY =
        "CLARK Y\n1 0.0006\n0.5 0.0859\n0 0\n0.1 -0.0293786\n0.3 -0.0263079\n0.4 -0.0226341\n0.5 -0.0189619\n"
        "0.6 -0.0152893\n0.7 -0.0116169\n0.8 -0.0079443\n0.9 -0.0042718\n1 -0.0005993\n";
    EXPECT_NEAR(FaceAngleRad(clarkY), std::atan((0.0226341 - 0.0079443) / 0.4), 2e-5);
}

TEST(ValidationCase, AHungXfoilIsEndedAndItsHalfPolarRemoved)
{
    // An "XFOIL" that writes part of its polar and then never returns, as XFOIL does once its
    // boundary layer has diverged.
    const ValidationCase c =
        ReadCase("name x\nblades 2\ndiameter 10 in\nsection s naca4412 0 chord\n"
                 "reynolds 50000\nstations\n0.2 0.1 30 s\n1 0.05 10 s\npoints\n0.3 0.1 0.05 5000\n");
    const std::vector<XfoilJob> jobs = XfoilJobs(c);
    ASSERT_EQ(jobs.size(), 1u);
    const fs::path dir = fs::temp_directory_path() / ("tarvex-hung-xfoil-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const XfoilCommand hangs{{"sh", "-c", "echo 0 0 > \"$0\"; sleep 600", jobs[0].PolarFile}, {}};
    EXPECT_NE(RunXfoil(jobs[0], dir, dir, hangs, 1).find("ended after 1 s"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / jobs[0].PolarFile));
    fs::remove_all(dir);
}

TEST(ValidationCase, DamagedFilesNameTheirLine)
{
    const std::string head = "name x\nblades 2\ndiameter 10 in\nsection s naca4412 0 chord\nreynolds 50000\n";
    const std::string station = "stations\n0.2 0.1 30 s\n1 0.05 10 s\n";
    const std::string point = "points\n0.3 0.1 0.05 5000\n";
    struct Row {
        std::string Text, Line;
    };
    const std::array<Row, 21> rows = {{
        {"name x\nblades 2.5\n", "line 2"},
        {"diameter 10 yd\n", "line 1"},
        {head + "stations\n0.2 0.1 30 t\n", "line 7"},
        {head + "stations\n0.5 0.1 30 s\n0.4 0.1 30 s\n", "line 8"},
        {head + station + "points\n0.3 nan 0.05 5000\n", "line 10"},
        {head + station + "points\n0.3 0.1 0.05 0\n", "line 10"},
        {head + station + "points\n0.3 0.1\n", "line 10"},
        {head + "section t ../x.dat 0 chord\n", "line 6"},
        // Names become file names in the polar folder and words of XFOIL's input: none may
        // carry shell text, a way out of the folder, an option or a hidden file.
        {head + "section t x';touch${IFS}PWNED;'.dat 0 chord\n", "line 6"},
        {head + "section x';touch${IFS}PWNED;' naca4412 0 chord\n", "line 6"},
        {head + "section t -x.dat 0 chord\n", "line 6"},
        {head + "section t .x.dat 0 chord\n", "line 6"},
        {head + "section t " + std::string(33, 'a') + " 0 chord\n", "line 6"},
        {"name x\nqprop ../../../../etc/passwd\nruns\n5 14020 2.6 0.03\n", "line 2"},
        {"name x\nqprop /etc/passwd\nruns\n5 14020 2.6 0.03\n", "line 2"},
        {"name \x1b]0;title\x07\n", "line 1"},
        // The ranges the analysis holds every propeller and its air to.
        {"diameter 1e300 m\n", "line 1"},
        {"air 1e-300 1.8e-5 340\n", "line 1"},
        {"air 1.2 1.8e-5 1e9\n", "line 1"},
        {head + station + "points\n0.3 0.1 0.05 1e300\n", "line 10"},
        {"name x\nblades 2\nsection s naca4412 0 chord\nreynolds 50000\n" + station + point, "no diameter"},
    }};
    for (const Row& r : rows) {
        try {
            ReadCase(r.Text);
            ADD_FAILURE() << "read without complaint: " << r.Text;
        } catch (const analysis::FileFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(r.Line), std::string::npos) << e.what();
        }
    }
    EXPECT_NO_THROW(ReadCase(head + station + point));
}

/// A folder of its own under the temporary folder, removed with everything in it.
struct ScratchFolder {
    fs::path Path;
    explicit ScratchFolder(const std::string& name)
        : Path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~ScratchFolder() { fs::remove_all(Path); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path / name) << text; }
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ValidationCase, FilesTheCaseNamesStayInItsFolder)
{
    // A forces run of a QPROP case whose propeller file leads out of the folder by a link, and
    // one whose RPM makes J and CT of hundreds of digits: refused, naming the file or the line,
    // nothing of the outside file quoted.
    const ScratchFolder dir("tarvex-case-links");
    dir.Write("secret", "root:x:0:0:root:/root:/bin/bash\n");
    fs::create_symlink(dir.Path / "secret", dir.Path / "prop.txt");
    dir.Write("linked.case", "name x\nqprop prop.txt\nruns\n5 14020 2.6 0.03\n");
    try {
        LoadCase(dir.Path / "linked.case");
        ADD_FAILURE() << "a link was followed";
    } catch (const analysis::FileFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("prop.txt: a symbolic link"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("root:"), std::string::npos) << e.what();
    }
    dir.Write("prop.qprop", ReadText(fs::path(VALIDATION_DATA) / "cam6x3.prop"));
    dir.Write("slow.case", "name x\nqprop prop.qprop\nruns\n5 14020 2.6 0.03\n5 1e-300 2.6 0.03\n");
    try {
        LoadCase(dir.Path / "slow.case");
        ADD_FAILURE() << "a run at 1e-300 RPM was read";
    } catch (const analysis::FileFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("line 5: J lies from 0 to 10"), std::string::npos) << e.what();
    }
}

TEST(ValidationCase, NothingIsWrittenThroughALinkInThePolarFolder)
{
    // Every file RunXfoil writes in the polar folder, in turn a link to a file outside it (or a
    // FIFO): refused before XFOIL runs, the outside file as it was.
    const ValidationCase c =
        ReadCase("name x\nblades 2\ndiameter 10 in\nsection s clarky.dat 0 chord\n"
                 "reynolds 50000\nstations\n0.2 0.1 30 s\n1 0.05 10 s\npoints\n0.3 0.1 0.05 5000\n");
    const XfoilJob job = XfoilJobs(c).at(0);
    const std::string base = job.PolarFile.substr(0, job.PolarFile.size() - 4);
    for (const std::string& name : {std::string("clarky.dat"), base + ".in", base + ".log", job.PolarFile}) {
        SCOPED_TRACE(name);
        const ScratchFolder cases("tarvex-link-cases"), polars("tarvex-link-polars");
        cases.Write("clarky.dat", ReadText(fs::path(VALIDATION_DATA) / "clarky.dat"));
        cases.Write("outside", "kept\n");
        fs::create_symlink(cases.Path / "outside", polars.Path / name);
        const XfoilCommand xfoil{{"sh", "-c", "echo ran > ran"}, {}};
        const std::string problem = RunXfoil(job, cases.Path, polars.Path, xfoil);
        EXPECT_NE(problem.find(name + ": a symbolic link"), std::string::npos) << problem;
        EXPECT_EQ(ReadText(cases.Path / "outside"), "kept\n");
        EXPECT_FALSE(fs::exists(polars.Path / "ran"));
    }
    const ScratchFolder cases("tarvex-fifo-cases"), polars("tarvex-fifo-polars");
    ASSERT_EQ(::mkfifo((polars.Path / (base + ".log")).c_str(), 0600), 0);
    EXPECT_NE(RunXfoil(job, cases.Path, polars.Path, {{"true"}, {}}).find("not a regular file"), std::string::npos);
}

TEST(ValidationCase, XfoilCommandIsSplitAsEnvTakesIt)
{
    const XfoilCommand c = ParseXfoilCommand("LD_PRELOAD=/x/y.so  A=1 /usr/bin/xfoil -b  x';touch${IFS}P;'");
    EXPECT_EQ(c.Environment, (std::vector<std::string>{"LD_PRELOAD=/x/y.so", "A=1"}));
    EXPECT_EQ(c.Arguments, (std::vector<std::string>{"/usr/bin/xfoil", "-b", "x';touch${IFS}P;'"}));
    // The words reach the program as they are: a shell would have run the touch.
    const ScratchFolder dir("tarvex-xfoil-argv");
    const XfoilJob job{{"s", "naca4412", 0, false}, 50000, 9, "naca4412-t0-re50000-n9.pol", ""};
    const XfoilCommand echo{{"sh", "-c", "printf '%s\\n' \"$1\" > \"$0\"", job.PolarFile, "x';touch PWNED;'"}, {}};
    EXPECT_EQ(RunXfoil(job, dir.Path, dir.Path, echo), "");
    EXPECT_EQ(ReadText(dir.Path / job.PolarFile), "x';touch PWNED;'\n");
    EXPECT_FALSE(fs::exists(dir.Path / "PWNED"));
}

}  // namespace
}  // namespace tarvex::validation
